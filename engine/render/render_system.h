#pragma once
// The presentation of a running game: a window (or nothing, headless) that shows the object
// tree every frame, the sound device (or the recorder), the font metrics layout uses, and
// screenshots, which are drawn offscreen and so work headless too. The app starts it once;
// game code never calls SDL.

#include <functional>
#include <string>

#include "engine/render/bitmap.h"

union SDL_Event;

namespace engine::render {

class RenderSystem {
 public:
  struct Options {
    bool headless = false;
    int width = 1280;  ///< the window's size; headless runs use a 1920 x 1080 screen
    int height = 720;
    std::string title = "Bingo";
    bool sound = true;  ///< open the sound device (never when headless)
  };

  /// Opens the window and the sound device, or sets up a headless screen; installs the draw
  /// hook. A window that cannot open falls back to headless (the reason goes to `warning`).
  static void start(const Options& options, std::string* warning = nullptr);
  /// Closes the window and the sound device, removes the hooks and puts layout back on the
  /// estimated text metrics.
  static void stop();
  static bool running();
  static bool headless();

  /// Changes the screen's size: the window's, or the headless screen's (to check a layout on
  /// another shape, 4:3 or 21:9).
  static void setScreenSize(int width, int height);

  /// Draws the current tree once, offscreen at the screen's size.
  static Bitmap capture();
  /// capture() written to a PNG file; false with `error` set when it cannot be written.
  static bool screenshot(const std::string& path, std::string* error = nullptr);

  /// Reads the window's events (the engine's input hook while a window is open): closing the
  /// window asks the engine to quit, a resize changes the screen size, and pointer, wheel,
  /// text and key events go to the UI's event system, or to a handler set below instead.
  static void pumpEvents();
  using EventHandler = std::function<void(const SDL_Event&)>;
  static void setEventHandler(EventHandler handler);

  /// The share of the window the last frame repainted (0 when nothing changed, 1 for a whole
  /// repaint); 0 without a window.
  static double lastRepaintShare();

  /// The background drawn under every canvas.
  static constexpr Rgba kClearColor = Rgba::hex(0x2B0F4C);
};

}  // namespace engine::render
