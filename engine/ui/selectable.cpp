/*
 * Turns a control's interactable flag, press state and colour block into a tint on its target
 * graphic. Events and setters change the state, and refreshLook works the tint out afresh. It also
 * runs in every late update, which picks up setters that do not refresh and changes in the canvas
 * groups above.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// The pressed flag is not copied, so a copy made during a press starts released.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      _interactable(other._interactable),
      _transition(other._transition),
      _colors(other._colors),
      _targetGraphic(other._targetGraphic) {}

void Selectable::onCloned(const CloneMap& map) { _targetGraphic = map.map(_targetGraphic); }

void Selectable::awake() {
  if (!_targetGraphic) _targetGraphic = getComponent<Graphic>();
  refreshLook();
}

void Selectable::setInteractable(bool v) {
  _interactable = v;
  if (!v) _pressed = false;
  refreshLook();
}

bool Selectable::isInteractable() const {
  return _interactable && gameObject() && isActiveAndEnabled() && CanvasGroup::allowsInteraction(*gameObject());
}

void Selectable::OnPointerDown(input::PointerEventData&) {
  if (!isInteractable()) return;
  _pressed = true;
  refreshLook();
}

void Selectable::OnPointerUp(input::PointerEventData&) {
  _pressed = false;
  refreshLook();
}

void Selectable::onDisable() {
  _pressed = false;
  if (Graphic* g = _targetGraphic.get()) g->setTint(Color::white());
}

void Selectable::refreshLook() {
  Graphic* g = _targetGraphic.get();
  if (!g) return;
  if (_transition == Transition::None) {
    g->setTint(Color::white());
    return;
  }
  // Disabled outranks pressed: a held control whose canvas group starts blocking shows the
  // disabled colour while _pressed stays set.
  Color c = !isInteractable() ? _colors.disabledColor : _pressed ? _colors.pressedColor : _colors.normalColor;
  float m = _colors.colorMultiplier;
  g->setTint(Color{c.r * m, c.g * m, c.b * m, c.a * m});
}

}  // namespace engine::ui
