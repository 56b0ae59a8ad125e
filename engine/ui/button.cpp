/*
 * Passes a pointer click on to the onClick listeners, but only while the button is interactable.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnPointerClick(input::PointerEventData&) {
  if (isInteractable()) _onClick.invoke();
}

}  // namespace engine::ui
