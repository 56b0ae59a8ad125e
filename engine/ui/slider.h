#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle that grows with it
// and a handle that follows it; pressing or dragging along the slider sets the value.

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Slider : public Cloneable<Slider, Selectable>,
               public input::DragHandler,
               public input::InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& other);

  float minValue() const { return _min; }
  void setMinValue(float v);
  float maxValue() const { return _max; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return _wholeNumbers; }
  void setWholeNumbers(bool v);
  float value() const { return _value; }
  /// Clamped (and rounded for whole numbers); a change raises onValueChanged.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float v);
  Direction direction() const { return _direction; }
  void setDirection(Direction d);
  GameObject* fillRect() const { return _fillRect.get(); }
  void setFillRect(GameObject* o);
  GameObject* handleRect() const { return _handleRect.get(); }
  void setHandleRect(GameObject* o);

  UiEvent<float>& onValueChanged() { return _onValueChanged; }

  void OnPointerDown(input::PointerEventData& e) override;
  void OnDrag(input::PointerEventData& e) override;
  void onCloned(const CloneMap& map) override;
  void OnInitializePotentialDrag(input::PointerEventData& e) override { e.use(); }

 private:
  void set(float v, bool notify);
  void updateVisuals();
  void updateFromPointer(const input::PointerEventData& e);
  float clampValue(float v) const;

  float _min = 0.0f, _max = 1.0f;
  bool _wholeNumbers = false;
  float _value = 0.0f;
  Direction _direction = Direction::LeftToRight;
  Handle<GameObject> _fillRect;
  Handle<GameObject> _handleRect;
  UiEvent<float> _onValueChanged;
};

}  // namespace engine::ui
