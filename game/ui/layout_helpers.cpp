/*
 * Small independent components for screens: they scale a list of items by the screen's delta,
 * clone a template item, snap a slider to chosen points, look up sprite names by index and pass
 * frame and fixed steps on as events. The snapping and the step events work from update() every
 * frame, while resizing and cloning happen only when called.
 */
#include "game/ui/layout_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

void Resizer::resize() {
  const float d = Utils::scaleDelta();
  for (const auto& item : itemsToResize) {
    if (!item.itemTransform) continue;
    // With a delta of 0.8 and a percentage of 1.1 the factor is 0.88. From a delta of 0.98 up, the
    // percentage is left out and the delta is used unclamped.
    const float factor = d >= 0.98f ? d : std::clamp(d * item.scalePercentage, 0.0f, 1.0f);
    auto& rt = item.itemTransform->rectTransform();
    auto s = rt.localScale();
    // The present scale is multiplied, not replaced, so calls add up: two at a factor of 0.8 leave
    // 0.64 of the first scale.
    rt.setLocalScale({s.x * factor, s.y * factor, s.z * factor});
  }
  ResizeFinishedEvent.invoke();
}

void UIClonedButtonGrid::awake() {
  if (_baseItem) _baseItem->setActive(false);
}

engine::GameObject* UIClonedButtonGrid::cloneBaseItem() {
  if (!_baseItem) return nullptr;
  engine::GameObject* copy = engine::instantiate(_baseItem.get(), _baseItem->parent());
  // awake() switched the template off, so the copy is switched on explicitly.
  if (copy) copy->setActive(true);
  return copy;
}

void UISliderFillSnapped::awake() {
  if (!slider) slider = gameObject()->getComponent<engine::ui::Slider>();
}

float UISliderFillSnapped::getSliderSnapped(float value) const {
  // Half the threshold lies on each side: with 10 and a point at 50, values from 45 to 55 become
  // 50. The loop goes on with the snapped value, so a later point within reach of it wins.
  const float half = snapThreshold / 2.0f;
  for (float point : snapPoints)
    if (value >= point - half && value <= point + half) value = point;
  return value;
}

void UISliderFillSnapped::update() {
  if (!slider) return;
  const float snapped = getSliderSnapped(slider->value());
  // Written only on a difference, so a slider resting on a point is not set again every frame.
  if (snapped != slider->value()) slider->setValue(snapped);
}

const std::string& SpriteList::operator[](int index) const {
  // Static, because the operator returns a reference that must outlive the call for an index out
  // of range.
  static const std::string none;
  return index >= 0 && index < count() ? _sprites[static_cast<std::size_t>(index)] : none;
}

void UpdateComponent::update() {
  onUpdate.invoke();
  // The game has no physics clock of its own: fixed steps are counted out of frame time.
  _fixedCarry += engine::Time::deltaTime();
  // The remainder is carried over: 2.5 steps of time fire the event twice and leave half a step
  // for the next frame, while a short frame may fire none.
  while (_fixedCarry >= kFixedStepSeconds) {
    _fixedCarry -= kFixedStepSeconds;
    onFixedUpdate.invoke();
  }
}

}  // namespace com::ostrevan::ui
