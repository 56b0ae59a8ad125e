/*
 * Answers size and shape queries from the pixel size that ui::Canvas holds, and keeps one
 * process-wide custom safe area beside it.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine::render {
namespace {
ui::Rect& customSafeArea() {
  static ui::Rect r;
  return r;
}
}  // namespace

int Screen::width() { return static_cast<int>(std::lround(ui::Canvas::screenSize().x)); }
int Screen::height() { return static_cast<int>(std::lround(ui::Canvas::screenSize().y)); }

void Screen::setSize(int width, int height) {
  // Each side is held to at least 1, so 0 x 720 is stored as 1 x 720.
  ui::Canvas::setScreenSize(Vector2{static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))});
}

float Screen::longToShortRatio() {
  float w = static_cast<float>(width()), h = static_cast<float>(height());
  return std::max(w, h) / std::max(1.0f, std::min(w, h));
}

ui::Rect Screen::safeArea() {
  const ui::Rect& r = customSafeArea();
  // With either side at zero or less the area counts as unset, and the answer then follows later
  // resizes.
  if (r.width > 0 && r.height > 0) return r;
  return ui::Rect{0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

void Screen::setSafeArea(ui::Rect area) { customSafeArea() = area; }

}  // namespace engine::render
