#pragma once
// ToggleButton: a sliding on/off switch. Tapping it (toggle) flips the value, animates and
// raises onToggled with the new value; setting the value from code (setToggled) animates but
// raises nothing. While the knob slides (0.5 s) further taps are ignored.
//
// Build a ready-made switch with ToggleButton::create, or wire your own parts:
//
//   auto* sw = ToggleButton::create(row, "PushToggle", {300, 0});
//   sw->setToggled(settings.enabled);                 // shows the stored value, silently
//   sw->onToggled().add(sw, [](bool on) { ... });     // the player's taps only
//
// Parts (each optional): onText / offText (fade 1 / 0 over 0.1 s), onToggle / offToggle (the
// two knobs: fade with their children over 0.25 s, slide to x = +66 (on) / -66 (off) over
// 0.5 s). The end of the onToggle slide ends the busy time. Every change plays DAUB.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::ui {

/// The parts of a switch in the game's look before any behaviour is attached: a 220 x 88 pill
/// track that takes taps (its object gets the Button), "ON" / "OFF" labels and a green on-knob
/// over a grey off-knob, shown off. Every switch of the game is built on these, so they look
/// alike whatever they switch.
struct SwitchParts {
  engine::GameObject* root = nullptr;
  engine::GameObject* onText = nullptr;
  engine::GameObject* offText = nullptr;
  engine::GameObject* onToggle = nullptr;
  engine::GameObject* offToggle = nullptr;
};
SwitchParts buildSwitchParts(engine::GameObject* parent, const char* name, engine::Vector2 centre);

class ToggleButton : public engine::Component {
 public:
  using OnToggleEvent = engine::Event<bool>;

  static constexpr float kKnobX = 66.0f;
  static constexpr float kTextFadeSeconds = 0.1f;
  static constexpr float kKnobFadeSeconds = 0.25f;
  static constexpr float kSlideSeconds = 0.5f;

  /// A switch in the game's look (a 220 x 88 pill track, a green knob for on, a grey one for
  /// off, "ON" / "OFF" labels), tappable, under `parent` with its centre at `centre`. Shows
  /// off until told otherwise.
  static ToggleButton* create(engine::GameObject* parent, const char* name, engine::Vector2 centre);

  bool toggled() const { return _toggled; }
  /// Stores the value and animates to it; does not raise onToggled.
  void setToggled(bool value);
  /// The tap: ignored while busy; otherwise flips, animates and raises onToggled.
  void toggle();
  /// Shows the value at once, without animation, sound or event (for building a screen).
  void snapTo(bool value);
  bool animating() const { return _animating; }

  OnToggleEvent& onToggled() { return _onToggled; }

  engine::Handle<engine::GameObject> onText;
  engine::Handle<engine::GameObject> offText;
  engine::Handle<engine::GameObject> onToggle;
  engine::Handle<engine::GameObject> offToggle;

 private:
  void animate();

  OnToggleEvent _onToggled;
  bool _animating = false;
  bool _toggled = false;
};

}  // namespace com::ostrevan::ui
