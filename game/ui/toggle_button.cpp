/*
 * Builds the switch's track, labels and knobs, then drives them from a single stored value. A tap
 * goes from the button on the root to toggle(), which flips the value, starts the tweens and tells
 * the listeners; code that sets the value skips the listeners. The busy flag is raised when an
 * animation starts and lowered when the slide ends, and it holds back taps only.
 */
#include "game/ui/toggle_button.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "game/shell/screen_parts.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_fade.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::GameObject;
namespace screen = system::screen;

namespace {
constexpr engine::Color kOnGreen = engine::Color::rgb(0x2ECC71);
constexpr engine::Color kOffGrey = engine::Color::rgb(0xB8AECB);
constexpr engine::Color kTrack = engine::Color::rgb(0x3A2660);

// Only x changes; the knob keeps whatever height its layout gave it.
void knobAt(GameObject* knob, bool on) {
  if (!knob) return;
  auto p = knob->rectTransform().anchoredPosition();
  knob->rectTransform().setAnchoredPosition({on ? ToggleButton::kKnobX : -ToggleButton::kKnobX, p.y});
}
}  // namespace

SwitchParts buildSwitchParts(GameObject* parent, const char* name, engine::Vector2 centre) {
  SwitchParts p;
  p.root = screen::box(parent, name, centre, {220, 88});
  screen::image(p.root, "pill", true, kTrack)->setRaycastTarget(true);  // the whole track takes the tap
  p.onText = screen::box(p.root, "OnText", {-40, 0}, {110, 60});
  screen::text(p.onText, "ON", screen::kSmallPrint, true, screen::colors::white);
  p.offText = screen::box(p.root, "OffText", {40, 0}, {110, 60});
  screen::text(p.offText, "OFF", screen::kSmallPrint, true, kOffGrey);
  // Both knobs start at the same off position and later move together, so they look like one knob
  // changing colour. At 66 from the centre, a 72 wide knob reaches 66 + 36 = 102 of the track's
  // half width of 110, leaving 8 at the edge, the same margin as above and below it.
  p.offToggle = screen::box(p.root, "OffToggle", {-ToggleButton::kKnobX, 0}, {72, 72});
  screen::image(p.offToggle, "circle", false, kOffGrey);
  p.onToggle = screen::box(p.root, "OnToggle", {-ToggleButton::kKnobX, 0}, {72, 72});
  screen::image(p.onToggle, "circle", false, kOnGreen);
  // The knobs and labels must not swallow the tap meant for the track.
  for (GameObject* part : {p.onText, p.offText, p.onToggle, p.offToggle})
    if (auto* g = part->getComponent<engine::ui::Graphic>()) g->setRaycastTarget(false);
  fade::setTree(p.onText, 0.0f);
  fade::setTree(p.onToggle, 0.0f);
  return p;
}

ToggleButton* ToggleButton::create(GameObject* parent, const char* name, engine::Vector2 centre) {
  const SwitchParts parts = buildSwitchParts(parent, name, centre);
  auto* toggle = parts.root->addComponent<ToggleButton>();
  toggle->onText = parts.onText;
  toggle->offText = parts.offText;
  toggle->onToggle = parts.onToggle;
  toggle->offToggle = parts.offToggle;
  engine::Handle<ToggleButton> self = toggle;
  parts.root->addComponent<engine::ui::Button>()->onClick().addListener([self] {
    if (self) self->toggle();
  });
  // Must follow the assignment of the parts, since snapTo skips those that are not set.
  toggle->snapTo(false);
  return toggle;
}

// Does not wait for a running slide, and a value equal to the current one still goes through
// animate(), sound included.
void ToggleButton::setToggled(bool value) {
  _toggled = value;
  animate();
}

void ToggleButton::toggle() {
  if (_animating) return;
  _toggled = !_toggled;
  animate();
  // Raised last, so listeners already read the new value from toggled(), and a toggle() called
  // from inside one is ignored as busy. A listener can refuse the change with setToggled without
  // raising the event again.
  _onToggled.invoke(_toggled);
}

void ToggleButton::snapTo(bool value) {
  _toggled = value;
  // Running tweens would overwrite the values set below, so they are cancelled first. The busy
  // flag is then cleared by hand, without relying on the cancelled slide to report its end.
  for (GameObject* part : {onText.get(), offText.get(), onToggle.get(), offToggle.get()})
    if (part) engine::Tween::cancel(part);
  fade::setTree(onText.get(), value ? 1.0f : 0.0f);
  fade::setTree(offText.get(), value ? 0.0f : 1.0f);
  fade::setTree(onToggle.get(), value ? 1.0f : 0.0f);
  fade::setTree(offToggle.get(), value ? 0.0f : 1.0f);
  knobAt(onToggle.get(), value);
  knobAt(offToggle.get(), value);
  _animating = false;
}

void ToggleButton::animate() {
  _animating = true;
  const float on = _toggled ? 1.0f : 0.0f;
  const float x = _toggled ? kKnobX : -kKnobX;
  fade::graphic(onText.get(), on, kTextFadeSeconds);
  fade::graphic(offText.get(), 1.0f - on, kTextFadeSeconds);
  // The knobs cross-fade in 0.25 s, so the colour has changed halfway through the 0.5 s slide.
  fade::tree(onToggle.get(), on, kKnobFadeSeconds);
  fade::tree(offToggle.get(), 1.0f - on, kKnobFadeSeconds);
  engine::Handle<ToggleButton> self = this;
  auto done = [self] {
    if (self) self->_animating = false;
  };
  if (offToggle) engine::Tween::moveLocalX(offToggle.get(), x, kSlideSeconds);
  if (onToggle) {
    engine::Tween::moveLocalX(onToggle.get(), x, kSlideSeconds).setOnComplete(done);
  } else {
    // Without the knob that times the slide, the busy time still ends with the slide's length.
    Utils::leanSetTimeout(kSlideSeconds, done, gameObject());
  }
  SoundManager::playSound(SoundManager::Sound::DAUB);
}

}  // namespace com::ostrevan::ui
