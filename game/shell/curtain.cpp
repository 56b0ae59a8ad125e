/*
 * Slides seven panels apart or together on staggered tweens and switches the canvas group's alpha
 * around that movement. Opening hides the group once the last panel is out; closing shows it
 * before the first one moves. Both directions share _animating, which is set at the start and
 * cleared by the finish step just before the caller's callback.
 */
#include "game/shell/curtain.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

namespace {
Curtain* g_instance = nullptr;
constexpr engine::Ease kEase = engine::Ease::InOutQuad;
}  // namespace

Curtain* Curtain::instance() { return g_instance; }

void Curtain::awake() {
  if (g_instance && g_instance != this) {
    engine::destroy(gameObject());
    return;
  }
  g_instance = this;
  engine::dontDestroyOnLoad(gameObject());
}

void Curtain::onDestroy() {
  // A duplicate destroyed by awake also comes through here and must not clear the survivor's
  // pointer.
  if (g_instance == this) g_instance = nullptr;
}

void Curtain::show(bool shouldShow) {
  if (auto* group = _canvasGroup.get()) widgets::setAlpha(group, shouldShow ? 1.0f : 0.0f);
}

void Curtain::openCurtain(std::function<void()> onComplete) {
  if (_animating) return;
  _animating = true;
  auto moveX = [](engine::Handle<engine::GameObject>& panel, float x, float time, float delay) {
    if (panel) engine::Tween::moveLocalX(panel.get(), x, time).setDelay(delay).setEase(kEase);
  };
  moveX(curtainLeftCenter, -1400, 1.0f, 0.0f);
  moveX(curtainRightCenter, 1400, 1.0f, 0.0f);
  moveX(curtainLeftMiddle, -1064, 1.0f, 0.25f);
  moveX(curtainRightMiddle, 1064, 1.0f, 0.25f);
  moveX(curtainLeft, -900, 1.0f, 0.5f);
  moveX(curtainRight, 900, 1.0f, 0.5f);
  engine::Handle<Curtain> self(this);
  // The flag is cleared before the callback runs, so the callback can start the opposite movement
  // at once.
  auto finish = [self, cb = std::move(onComplete)] {
    if (Curtain* c = self.get()) {
      c->_animating = false;
      c->show(false);
    }
    if (cb) cb();
  };
  // The top panel ends last, at 0.75 + 1.0 = 1.75 s, so it carries the finish step; without that
  // panel a plain delay of the same length does.
  if (curtainTop)
    engine::Tween::moveLocalY(curtainTop.get(), 250, 1.0f).setDelay(0.75f).setEase(kEase).setOnComplete(finish);
  else
    engine::Tween::delayedCall(gameObject(), 1.75f, finish);
}

void Curtain::closeCurtain(std::function<void()> onComplete) {
  if (_animating) return;
  show(true);
  _animating = true;
  auto moveX = [](engine::Handle<engine::GameObject>& panel, float time, float delay) {
    if (panel) return engine::Tween::moveLocalX(panel.get(), 0.0f, time).setDelay(delay).setEase(kEase);
    return engine::TweenHandle{};
  };
  if (curtainTop) engine::Tween::moveLocalY(curtainTop.get(), 0.0f, 1.0f).setEase(kEase);
  moveX(curtainLeft, 1.0f, 0.25f);
  moveX(curtainRight, 1.0f, 0.25f);
  moveX(curtainLeftMiddle, 1.0f, 0.5f);
  moveX(curtainRightMiddle, 1.0f, 0.5f);
  moveX(curtainLeftCenter, 1.25f, 0.5f);
  engine::Handle<Curtain> self(this);
  auto finish = [self, cb = std::move(onComplete)] {
    if (Curtain* c = self.get()) c->_animating = false;
    if (cb) cb();
  };
  // The centre panels end last here, at 0.5 + 1.25 = 1.75 s, and the right one carries the finish
  // step.
  if (curtainRightCenter)
    moveX(curtainRightCenter, 1.25f, 0.5f).setOnComplete(finish);
  else
    engine::Tween::delayedCall(gameObject(), 1.75f, finish);
}

}  // namespace com::ostrevan::system
