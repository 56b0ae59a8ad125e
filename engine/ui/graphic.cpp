/*
 * Multiplies a graphic's own colour with its drawing-only factors.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/ui_tween_access.h"

namespace engine::ui {

Graphic::Graphic() { installUiTweenAccess(); }

// Alpha takes three factors: 0.5 colour, 1 tint and 0.5 renderer alpha give 0.25.
Color Graphic::drawColor() const {
  return Color{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * _rendererAlpha};
}

}  // namespace engine::ui
