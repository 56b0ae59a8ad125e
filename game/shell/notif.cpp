/*
 * Runs a timed notice bubble and a one-at-a-time icon pop, both driven by tweens. Showing the
 * bubble stores the id of a delayed call, and that id doubles as the "bubble is up" state that
 * hiding checks and clears. The per-frame update turns pointer state into a release event, which
 * counts only after the fade-in has finished. Tween callbacks hold handles, so one that outlives
 * its component does nothing.
 */
#include "game/shell/notif.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

using engine::GameObject;
using engine::Tween;

void Notif::show() {
  Tween::cancel(_timer);
  _startTime = engine::Time::time();
  GameObject* group = _canvasGroup ? _canvasGroup.get() : gameObject();
  widgets::setInteractable(group, true);
  Tween::scale(gameObject(), 1.0f, _time);
  engine::Handle<Notif> self(this);
  Tween::alphaCanvas(group, 1.0f, _time).setOnComplete([self] {
    if (self) self->_waitingForClick = true;
  });
  // The wait is a delayed call on the bubble: hiding the bubble's object ends it.
  _timer = Tween::delayedCall(gameObject(), _showSeconds, [self] {
    if (self) self->hide();
  }).id();
}

void Notif::update() {
  bool down = engine::input::EventSystem::isPointerDown(0);
  _releasedThisFrame = _wasDown && !down;
  _wasDown = down;
  if (_waitingForClick) onClickWaitUpdate();
}

void Notif::onClickWaitUpdate() {
  // With the bubble shown at 10.0 s, a release at 10.2 s is ignored and one at 10.3 s hides it.
  if (engine::Time::time() - _startTime < INITIAL_WAIT_CLICK_BUFFER_SECONDS) return;
  if (_releasedThisFrame) hide();
}

void Notif::hide() {
  // Timeout and tap both end here; the zero id makes the later of the two a no-op.
  if (_timer == 0) return;
  _waitingForClick = false;
  Tween::cancel(_timer);
  _timer = 0;
  GameObject* group = _canvasGroup ? _canvasGroup.get() : gameObject();
  widgets::setInteractable(group, false);
  Tween::scale(gameObject(), 0.0f, _time);
  Tween::alphaCanvas(group, 0.0f, _time).setFrom(1.0f);
}

void HudIconAttractorDisplay::onParticleCollision() {
  GameObject* icon = _icon.get();
  // A second hit during the pop would read the enlarged scale as the resting one, so a 1.0 icon
  // would grow to 1.69 and settle at 1.3.
  if (!icon || _iconScaled) return;
  _iconScaled = true;
  auto s = icon->rectTransform().localScale();
  Tween::scale(icon, engine::Vector3{s.x * 1.3f, s.y * 1.3f, s.z}, 0.25f);
  engine::Handle<HudIconAttractorDisplay> self(this);
  // The delay lets the 0.25 s growth finish first; the guard clears when this tween ends, about
  // 2.3 s after the hit.
  Tween::scale(icon, s, 1.3f).setDelay(1.0f).setEase(engine::Ease::OutQuad).setOnComplete([self] {
    if (self) self->_iconScaled = false;
  });
}

}  // namespace com::ostrevan::system
