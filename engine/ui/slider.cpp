/*
 * Keeps a value inside its limits and mirrors it in the anchors of a fill and a handle object.
 * Value changes, whether from code or from the pointer, pass through set, which clamps, stores,
 * redraws and then notifies. A pointer position becomes a fraction of the track's length, then a
 * value between the limits. Direction affects only the drawing and the pointer conversion, not the
 * stored value.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {

// Listeners of onValueChanged are not copied, so a clone starts without them.
Slider::Slider(const Slider& other)
    : Cloneable(other),
      _min(other._min),
      _max(other._max),
      _wholeNumbers(other._wholeNumbers),
      _value(other._value),
      _direction(other._direction),
      _fillRect(other._fillRect),
      _handleRect(other._handleRect) {}

void Slider::onCloned(const CloneMap& map) {
  Selectable::onCloned(map);
  _fillRect = map.map(_fillRect);
  _handleRect = map.map(_handleRect);
}

// The limits may be given in either order; they are sorted here before clamping.
float Slider::clampValue(float v) const {
  float lo = std::min(_min, _max), hi = std::max(_min, _max);
  v = v < lo ? lo : (v > hi ? hi : v);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
  _min = v;
  set(_value, true);
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  _max = v;
  set(_value, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool v) {
  _wholeNumbers = v;
  set(_value, true);
  updateVisuals();
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// An unchanged value still redraws, because its place in the range may have moved: 5 in 0..10 sits
// at 0.5, but at 0.25 once the maximum is 20. Listeners run last, so they see the new value and
// anchors.
void Slider::set(float v, bool notify) {
  float c = clampValue(v);
  if (c == _value) {
    updateVisuals();
    return;
  }
  _value = c;
  updateVisuals();
  if (notify) _onValueChanged.invoke(_value);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (_max == _min) return 0.0f;
  // Reversed limits work too: from 10 to 0, the value 2 gives (2 - 10) / (0 - 10) = 0.8.
  float t = (_value - _min) / (_max - _min);
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void Slider::setNormalizedValue(float v) { setValue(_min + (_max - _min) * v); }

void Slider::setDirection(Direction d) {
  _direction = d;
  updateVisuals();
}

void Slider::setFillRect(GameObject* o) {
  _fillRect = o;
  updateVisuals();
}

void Slider::setHandleRect(GameObject* o) {
  _handleRect = o;
  updateVisuals();
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
  bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
  auto along = [&](Vector2 v, float value) {
    if (vertical) {
      v.y = value;
    } else {
      v.x = value;
    }
    return v;
  };
  // The fill stretches from its start edge to the value; the handle's anchors sit on it.
  if (GameObject* fill = _fillRect.get()) {
    RectTransform& rt = fill->rectTransform();
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the anchors across the
    // slider's axis are kept.
    Vector2 amin = along(rt.anchorMin(), reverse ? 1.0f - t : 0.0f);
    Vector2 amax = along(rt.anchorMax(), reverse ? 1.0f : t);
    if (amin != rt.anchorMin()) rt.setAnchorMin(amin);
    if (amax != rt.anchorMax()) rt.setAnchorMax(amax);
  }
  if (GameObject* handle = _handleRect.get()) {
    RectTransform& rt = handle->rectTransform();
    float at = reverse ? 1.0f - t : t;
    Vector2 amin = along(rt.anchorMin(), at), amax = along(rt.anchorMax(), at);
    if (amin != rt.anchorMin()) rt.setAnchorMin(amin);
    if (amax != rt.anchorMax()) rt.setAnchorMax(amax);
  }
}

void Slider::updateFromPointer(const input::PointerEventData& e) {
  // The track is the parent of the fill (or of the handle): where along it the pointer is.
  GameObject* ref = _fillRect ? _fillRect->parent() : (_handleRect ? _handleRect->parent() : gameObject());
  if (!ref) return;
  auto local = RectMath::screenPointToLocal(*ref, e.position);
  if (!local) return;
  Rect r = RectMath::localRect(*ref);
  bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
  float extent = vertical ? r.height : r.width;
  if (extent <= 0.0f) return;
  // A track starting at x = -50 with width 200 and a pointer at 10 give 60 / 200 = 0.3, which
  // right-to-left turns into 0.7 below.
  float t = vertical ? (local->y - r.y) / extent : (local->x - r.x) / extent;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::OnPointerDown(input::PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (isInteractable()) updateFromPointer(e);
}

void Slider::OnDrag(input::PointerEventData& e) {
  // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
  if (isInteractable()) updateFromPointer(e);
}

}  // namespace engine::ui
