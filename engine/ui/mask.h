#pragma once
// Clipping: what lies below a Mask or a RectMask2D is drawn (and takes taps) only inside
// the masking object's rectangle. A Mask may hide its own graphic and keep only its shape;
// clipping follows the rectangle's screen bounds.

#include "engine/core/component.h"

namespace engine::ui {

class Mask : public Cloneable<Mask> {
 public:
  bool showMaskGraphic() const { return _showMaskGraphic; }
  void setShowMaskGraphic(bool v) { _showMaskGraphic = v; }

 private:
  bool _showMaskGraphic = true;
};

class RectMask2D : public Cloneable<RectMask2D> {};

}  // namespace engine::ui
