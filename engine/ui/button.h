#pragma once
// A pressable control: a click (a press and release on it without dragging away) raises
// onClick while it is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Cloneable<Button, Selectable>, public input::PointerClickHandler {
 public:
  Button() = default;
  /// A copy keeps its settings but none of the original's listeners (they point elsewhere).
  Button(const Button& other) : Cloneable(other) {}

  UiEvent<>& onClick() { return _onClick; }
  void OnPointerClick(input::PointerEventData& e) override;

 private:
  UiEvent<> _onClick;
};

}  // namespace engine::ui
