#pragma once
// Plays draw lists through SDL_Renderer, into a window or into a surface in memory (the
// software renderer, which needs no display: screenshots of headless runs use it). Textures
// are uploaded once per sprite or text id and kept until the id is dropped.
//
// A window keeps its last frame in a texture and repaints only where this frame's list
// differs from the last one: most of a screen stands still from frame to frame, and filling
// every pixel again is what costs most on a software GL driver. Inside a repainted region
// every command that touches it is played again in order, so the pixels come out as a full
// repaint would draw them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_list.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::render {

class SdlRenderer {
 public:
  /// A resizable window of the given size; nullptr with `error` set when there is no display.
  static std::unique_ptr<SdlRenderer> createWindow(int width, int height, const std::string& title,
                                                   std::string* error = nullptr);
  /// A surface in memory of the given size, drawn by SDL's software renderer.
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string* error = nullptr);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// The drawing area in pixels.
  int width() const;
  int height() const;
  bool hasWindow() const { return _window != nullptr; }
  SDL_Renderer* sdl() const { return _renderer; }
  SDL_Window* window() const { return _window; }

  /// Clears to a colour and plays the list (no present).
  void draw(const RenderList& list, Rgba clearColor = Rgba::hex(0x000000));
  /// The next draw repaints everything (after the driver lost its render targets).
  void invalidate() { _lastValid = false; }

  /// What the last draw repainted.
  struct FrameStats {
    bool full = true;        ///< everything, from a clear
    int regions = 0;         ///< rectangles repainted when not everything
    long long pixels = 0;    ///< pixels inside them (the whole area for a full repaint)
    std::size_t fromBase = 0;  ///< leading commands copied from the kept base instead of drawn
  };
  const FrameStats& lastFrame() const { return _stats; }
  /// Whether draws repaint only what changed (windows whose renderer can draw into textures).
  bool retained() const { return _retained; }
  /// Shows what was drawn (windows only).
  void present();
  /// What is on the drawing area now, top row first.
  Bitmap readPixels();
  /// Writes the drawing area as a PNG file; false with `error` set when it cannot.
  bool savePng(const std::string& path, std::string* error = nullptr);
  static bool savePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

  /// Frees textures of ids that will not be drawn again.
  void dropTextures(const std::vector<std::uint64_t>& ids);
  std::size_t textureCount() const { return _textures.size(); }
  /// The texture of an id, uploading `bitmap` on first use (nullptr when it cannot).
  SDL_Texture* texture(std::uint64_t id, const Bitmap* bitmap);

 private:
  SdlRenderer() = default;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unordered_map<std::uint64_t, SDL_Texture*> _textures;
  /// Plays commands [from, to) of `list` limited to `region` (nullptr: everywhere).
  void play(const RenderList& list, const ClipRect* region, std::size_t from = 0, std::size_t to = SIZE_MAX);
  /// Keeps the base up to date: the leading commands that stood still for a while, drawn once
  /// over the clear colour, so repainted regions start from a copy of it instead of drawing
  /// the backdrop and everything else that does not move again.
  void keepBase(const RenderList& list, Rgba clear, std::size_t common);
  /// Where the list differs from the last frame's, as a few rectangles; false when the
  /// whole area must be repainted.
  bool changedRegions(const RenderList& list, Rgba clear, std::vector<ClipRect>& regions) const;
  bool ensureFrameTexture();

  SDL_Texture* _white = nullptr;
  bool _batched = false;  // a window's GPU renderer: runs of one texture go as one batch
  std::vector<SDL_Vertex> _batchVertices;
  std::vector<int> _batchIndices;
  bool _clipLimited = false;  // the clip last given to SDL
  ClipRect _clipRect;
  bool _retained = false;
  SDL_Texture* _frame = nullptr;  // the last frame of a retained window
  int _frameW = 0, _frameH = 0;
  SDL_Texture* _base = nullptr;
  std::size_t _baseLength = 0;  // commands drawn in the base (0: none)
  std::size_t _steady = 0;      // the fewest leading commands unchanged over the frames counted
  int _baseFrames = 0;          // frames counted
  RenderList _last;
  std::vector<ClipRect> _bounds;  // of this frame's commands, while regions are repainted
  Rgba _lastClear;
  bool _lastValid = false;
  FrameStats _stats;
  bool _videoInit = false;
  bool _loggedUploadFailure = false;
};

}  // namespace engine::render
