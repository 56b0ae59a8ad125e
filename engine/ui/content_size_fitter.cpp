/*
 * Resizes an object's own rectangle, either to the size its content reports on each axis or to a
 * width-to-height ratio.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {

// Axis 0 is the width and 1 the height; an unconstrained axis is left untouched.
void ContentSizeFitter::fit(int axis) {
  GameObject* o = gameObject();
  if (!o || _fit[axis] == FitMode::Unconstrained) return;
  float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::minSize(*o, axis) : LayoutUtility::preferredSize(*o, axis);
  RectMath::setSizeWithCurrentAnchors(*o, axis, size);
}

void AspectRatioFitter::apply() {
  GameObject* o = gameObject();
  if (!o || _mode == AspectMode::None) return;
  RectTransform& rt = o->rectTransform();
  Vector2 size = RectMath::size(*o);
  Rect parent = RectMath::parentRect(*o);
  float w = size.x, h = size.y;
  aspectFit(_mode, _ratio, parent.width, parent.height, w, h);
  if (_mode == AspectMode::FitInParent || _mode == AspectMode::EnvelopeParent) {
    // Centred on the parent, stretched anchors, the size expressed as an offset.
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setAnchoredPosition({0, 0});
    // With anchors stretched over the parent, the size is the parent's plus this delta: a 200 x
    // 200 result in a 400 x 200 parent needs (-200, 0).
    rt.setSizeDelta({w - parent.width, h - parent.height});
    return;
  }
  RectMath::setSizeWithCurrentAnchors(*o, 0, w);
  RectMath::setSizeWithCurrentAnchors(*o, 1, h);
}

}  // namespace engine::ui
