#pragma once
// Turns what the canvases show into a frame's render commands: the UI's flattened list of
// visible graphics (in drawing order, with their transforms, canvas-group alpha and mask
// clips) becomes textured quads and triangles for images, nine-sliced, tiled and filled,
// and for texts piece by piece from the text cache. It reads the widgets and never changes
// them, so the same commands can be played on a window, an offscreen surface, or nowhere.

#include <cstddef>

#include "engine/render/render_list.h"
#include "engine/render/text_cache.h"
#include "engine/ui/rect_math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
class ParticleSystem;
}  // namespace engine::ui

namespace engine::render {

struct Sprite;

class CanvasRenderer {
 public:
  explicit CanvasRenderer(TextCache& texts) : _texts(texts) {}

  /// Writes the commands of every active canvas for a screen of the given pixel size.
  void build(RenderList& out, int screenWidth, int screenHeight);

 private:
  struct State {
    ui::Affine2 toScreen;
    ui::Rect rect;
    float alpha = 1.0f;
    int clip = -1;
  };
  void drawImage(const ui::Image& image, const State& s);
  void drawText(const ui::Text& text, const State& s);
  void drawParticles(const ui::ParticleSystem& system, const State& s);
  void drawSprite(const Sprite& sprite, const ui::Rect& r, const State& s, Rgba color, bool preserveAspect);
  /// One textured rectangle: `local` in the object's space, `src` in bitmap pixels.
  void quad(const ui::Rect& local, const float src[4], const Sprite* sprite, std::uint64_t texture,
            const Bitmap* bitmap, Rgba color, const State& s);
  int clipIndex(const ui::Rect& screenRect);

  TextCache& _texts;
  RenderList* _out = nullptr;
  float _screenH = 0.0f;
  float _screenW = 0.0f;
};

}  // namespace engine::render
