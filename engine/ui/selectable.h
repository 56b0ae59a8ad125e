#pragma once
// The base of the controls a player presses (buttons, toggles, sliders, input fields):
// whether it is interactable (its own flag and every canvas group above it), and the look
// of its target graphic as a colour tint for the normal, pressed and disabled states.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component, public input::PointerDownHandler, public input::PointerUpHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable() const { return _interactable; }
  void setInteractable(bool v);
  /// Interactable itself, enabled, and allowed by every canvas group above it.
  bool isInteractable() const;
  Transition transition() const { return _transition; }
  void setTransition(Transition t) { _transition = t; }
  const ColorBlock& colors() const { return _colors; }
  void setColors(const ColorBlock& c) { _colors = c; }
  /// The graphic that shows the state; the graphic on the same object unless set.
  Graphic* targetGraphic() const { return _targetGraphic.get(); }
  void setTargetGraphic(Graphic* g) { _targetGraphic = g; }
  /// Pressed and not yet released.
  bool isPressed() const { return _pressed; }

  void OnPointerDown(input::PointerEventData& e) override;
  void OnPointerUp(input::PointerEventData& e) override;
  void onCloned(const CloneMap& map) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  void awake() override;
  void onEnable() override { refreshLook(); }
  void onDisable() override;
  void lateUpdate() override { refreshLook(); }
  void refreshLook();

 private:
  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  ColorBlock _colors;
  Handle<Graphic> _targetGraphic;
  bool _pressed = false;
};

}  // namespace engine::ui
