#pragma once
// What the game may ask about the screen: its size in pixels, its shape (the long side over
// the short side) and the safe area that notches and rounded corners leave. The renderer
// keeps these current; headless runs answer for a 1920 x 1080 screen.

#include "engine/ui/rect_math.h"

namespace engine::render {

class Screen {
 public:
  static int width();
  static int height();
  /// Sets the screen's pixel size (the renderer does this on start and on every resize).
  static void setSize(int width, int height);
  /// The longer side over the shorter one (16:9 gives 1.7777778).
  static float longToShortRatio();
  /// The part of the screen free of notches, in pixels from the bottom left; the whole screen
  /// unless one was set.
  static ui::Rect safeArea();
  /// Sets a safe area (a simulated notch); an empty size restores the whole screen.
  static void setSafeArea(ui::Rect area);
};

}  // namespace engine::render
