/*
 * Drives timed messages, a scrolling text and a pop-up window through tweens and delayed calls.
 * Showing or closing a widget cancels the tween ids kept from the step before, so an old
 * animation's end cannot act on the new state. Delayed callbacks hold handles and do nothing once
 * the object behind them is gone. In the banner and the notice the caller's callback waits for the
 * end of the closing animation, while the window switches at once. The scrolling text moves frame
 * by frame, after a short pause in which its width can settle.
 */
#include "game/ui/message_widgets.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/text.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::GameObject;
using engine::Tween;

namespace {
// Changes the height and keeps the width. Tween callbacks pass a handle's pointer here, which may
// be null by then, hence the check.
void setHeight(GameObject* o, float h) {
  if (!o) return;
  auto size = o->rectTransform().sizeDelta();
  o->rectTransform().setSizeDelta({size.x, h});
}
// Switches taps on or off without touching alpha, which the fade tweens own.
void setGroupOpen(engine::ui::CanvasGroup* group, bool open) {
  if (!group) return;
  group->setInteractable(open);
  group->setBlocksRaycasts(open);
}
}  // namespace

// ---- AnimatedMessageDisplay ------------------------------------------------------------------

void AnimatedMessageDisplay::stopTweens() {
  // The auto-close timer is not among these: its id is kept apart, and showMessage and
  // closeMessage cancel it themselves.
  Tween::cancel(_fadeTweenId);
  Tween::cancel(_backingTweenId);
}

void AnimatedMessageDisplay::showMessage(const std::string& message, std::function<void()> onComplete,
                                         bool tapToClose, float closeSeconds, float height,
                                         std::optional<std::string> closingTimerText) {
  setGroupOpen(_canvasGroup.get(), true);
  if (_messageText) _messageText->setText(message);
  if (_backingRect) _backingRect->setActive(true);
  // The width follows the target height, not the animated one: a height of 300 gives a band 600
  // wide at once.
  if (_contrastDarknessRect) {
    auto size = _contrastDarknessRect->rectTransform().sizeDelta();
    _contrastDarknessRect->rectTransform().setSizeDelta({height * 2.0f, size.y});
  }
  // A close still under way must not finish over the new message.
  stopTweens();
  if (_canvasGroup)
    _fadeTweenId = Tween::alphaCanvas(gameObject(), 1.0f, SHOW_MESSAGE_ANIM_SECONDS).setEase(engine::Ease::OutQuad).id();
  // Growth starts from the present height, so a message shown in the middle of a close opens from
  // where that close had got to.
  if (_backingRect) {
    engine::Handle<GameObject> backing = _backingRect;
    _backingTweenId = Tween::value(_backingRect.get(), _backingRect->rectTransform().sizeDelta().y, height,
                                   SHOW_MESSAGE_ANIM_SECONDS, [backing](float h) { setHeight(backing.get(), h); })
                          .setEase(engine::Ease::OutQuad)
                          .id();
  }
  // The callback is kept for the tap as well as captured by the timer below. Whichever closes
  // first wins, because closeMessage hides the button and cancels the timer.
  if (tapToClose) {
    _tapToCloseStartSeconds = engine::Time::time();
    _tapToCloseOnComplete = onComplete;
    if (_closeMessageButton) _closeMessageButton->setActive(true);
  }
  // This must come before the STAY_OPEN return, or the timer of an earlier message would close one
  // that is meant to stay.
  Tween::cancel(_messageCloseTweenId);
  _messageCloseTweenId = 0;
  if (static_cast<int>(closeSeconds) == static_cast<int>(STAY_OPEN)) return;

  // refreshTimer rebuilds the whole text from these on each change, so the countdown line is
  // replaced rather than added again.
  _message = message;
  _timerText = std::move(closingTimerText);
  _closeSeconds = closeSeconds;
  engine::Handle<AnimatedMessageDisplay> self = this;
  auto call = Utils::leanSetTimeout(closeSeconds, [self, onComplete] {
    if (self) self->closeMessage(onComplete);
  }, gameObject());
  if (_timerText) {
    _closingTimerStartSeconds = engine::Time::time();
    // The forced refresh draws the first count immediately instead of waiting for the timer's
    // first update.
    _lastClosingTimerSecond = -1;
    refreshTimer(true);
    call.setOnUpdate([self](float) {
      if (self) self->refreshTimer(false);
    });
  }
  _messageCloseTweenId = call.id();
}

void AnimatedMessageDisplay::refreshTimer(bool force) {
  if (!_timerText || !_messageText) return;
  // Once per whole second since the start; the count is the seconds left at that second, so
  // a five-second message reads 5, 4, 3, 2, 1 and closes as the fifth second ends.
  const int second = static_cast<int>(std::floor(engine::Time::time() - _closingTimerStartSeconds));
  // The timer's updates come far more often than the count changes; the text is rewritten only
  // when a new second starts.
  if (!force && second == _lastClosingTimerSecond) return;
  _lastClosingTimerSecond = second;
  // The cast drops fractions: with 2.5 seconds the count reads 2, 1, 0. The lower bound keeps a
  // late update from showing a negative number.
  const int left = std::max(0, static_cast<int>(_closeSeconds - static_cast<float>(second)));
  std::string timer = *_timerText;
  if (auto at = timer.find("{0}"); at != std::string::npos) timer.replace(at, 3, Utils::groupThousands(left));
  _messageText->setText(_message + "<br><size=-60>" + timer + "</size>");
}

// The tap, the timer and outside callers all close through here. The fade takes 0.35 seconds but
// the backing takes a full second, and the close counts as finished only when the backing is done.
void AnimatedMessageDisplay::closeMessage(std::function<void()> onComplete) {
  if (_closeMessageButton) _closeMessageButton->setActive(false);
  Tween::cancel(_messageCloseTweenId);
  _messageCloseTweenId = 0;
  // Without a timer text refreshTimer returns at its first check, so the count can't be written
  // over a closing message.
  _timerText.reset();
  stopTweens();
  if (_canvasGroup)
    _fadeTweenId = Tween::alphaCanvas(gameObject(), 0.0f, SHOW_MESSAGE_ANIM_SECONDS).setEase(engine::Ease::OutQuad).id();
  engine::Handle<AnimatedMessageDisplay> self = this;
  // The callback runs last, so it may show a new message without this close switching that
  // message's backing and input off again.
  auto finish = [self, onComplete] {
    if (!self) return;
    if (self->_backingRect) self->_backingRect->setActive(false);
    setGroupOpen(self->_canvasGroup.get(), false);
    if (onComplete) onComplete();
  };
  if (_backingRect) {
    engine::Handle<GameObject> backing = _backingRect;
    _backingTweenId = Tween::value(_backingRect.get(), _backingRect->rectTransform().sizeDelta().y, 0.0f, 1.0f,
                                   [backing](float h) { setHeight(backing.get(), h); })
                          .setEase(engine::Ease::InBack)
                          .setOnComplete(finish)
                          .id();
  } else {
    // With no backing to animate, a plain delay of the same length finishes the close. Its id goes
    // in the same field so that stopTweens can cancel it too.
    _backingTweenId = Utils::leanSetTimeout(1.0f, finish, gameObject()).id();
  }
}

void AnimatedMessageDisplay::onCloseMessageClick() {
  // For a message shown at 10.0, a tap at 10.8 is ignored and one at 11.0 closes it.
  if (engine::Time::time() - _tapToCloseStartSeconds < TAP_TO_CLOSE_DELAY_SECONDS) return;
  // Moved out and then set to null, since a moved-from function's state is unspecified; the held
  // callback is used for one close.
  auto done = std::move(_tapToCloseOnComplete);
  _tapToCloseOnComplete = nullptr;
  closeMessage(std::move(done));
}

// ---- OverlayNotif ------------------------------------------------------------------------------

void OverlayNotif::fadeTo(float target, std::function<void()> done) {
  // A fade still running (a hide's) must not end over this one: its end would close the
  // notice that was just opened again.
  Tween::cancel(_fadeTweenId);
  // Starting from the current alpha lets a reversed fade turn round without a jump. Without a
  // group the opposite end is assumed, so opening starts from 0.
  const float from = _canvasGroup ? _canvasGroup->alpha() : 1.0f - target;
  engine::Handle<OverlayNotif> self = this;
  auto tween = Tween::value(gameObject(), from, target, kFadeSeconds, [self](float v) {
                 if (!self) return;
                 if (self->_canvasGroup) self->_canvasGroup->setAlpha(v);
                 // The same value serves as alpha and as the open fraction: at 0.5 a height of 120
                 // shows as 60.
                 setHeight(self->_rect.get(), self->_showHeight * v);
               }).setEase(engine::Ease::OutQuad);
  if (done) tween.setOnComplete(std::move(done));
  _fadeTweenId = tween.id();
}

void OverlayNotif::show(const std::string& message, std::function<void()> onClick) {
  _onClick = std::move(onClick);
  if (!message.empty() && _notifText) _notifText->setText(message);
  // The old timer goes first, so a notice shown again gets its full time.
  Tween::cancel(_hideTweenId);
  _hideTweenId = -1;
  // A finished hide leaves the object inactive, so it is switched on before the fade starts.
  gameObject()->setActive(true);
  fadeTo(1.0f, {});
  if (_showSeconds != DONT_CLOSE) {
    engine::Handle<OverlayNotif> self = this;
    _hideTweenId = Utils::leanSetTimeout(_showSeconds, [self] {
      if (self) self->hide();
    }, gameObject()).id();
  }
}

// The timer calls this too, so the sound also plays when a notice closes by itself.
void OverlayNotif::hide() {
  SoundManager::playSound(SoundManager::Sound::DAUB);
  Tween::cancel(_hideTweenId);
  _hideTweenId = -1;
  engine::Handle<OverlayNotif> self = this;
  fadeTo(0.0f, [self] {
    if (!self) return;
    // The callback stays in the member until the fade ends, so a second hide that restarts the
    // fade still finds it. It is cleared before the call.
    auto callback = std::move(self->_onClick);
    self->_onClick = nullptr;
    if (callback) callback();
    if (self) self->gameObject()->setActive(false);
  });
}

// ---- MarqueeScroller ---------------------------------------------------------------------------

void MarqueeScroller::init(const std::string& message) {
  // Holds update back until the new text has been measured; the old end position may not fit it.
  _initialized = false;
  // With the text anchored at the container's left edge, an x equal to the container's width puts
  // it just past the right edge.
  _resetXPos = _containerRect ? engine::ui::RectMath::size(*_containerRect).x : 0.0f;
  if (_textRect) _textRect->rectTransform().setAnchoredPosition({_resetXPos, 0.0f});
  if (_marqueeText) _marqueeText->setText(message);
  // A second init within the delay drops the first one's pending start.
  Tween::cancel(_initTweenId);
  engine::Handle<MarqueeScroller> self = this;
  _initTweenId = Utils::leanSetTimeout(0.25f, [self] {
    if (!self) return;
    float width = 0.0f;
    if (self->_marqueeText) width = self->_marqueeText->preferredWidth();
    else if (self->_textRect) width = engine::ui::RectMath::size(*self->_textRect).x;
    // At this x the text's right end meets the container's left edge. A container 400 wide and a
    // text 250 wide give a run from 400 to -250, which is 650 pixels.
    self->_endXPos = -width;
    self->_initialized = true;
  }, gameObject()).id();
}

void MarqueeScroller::update() {
  if (!_initialized || !_textRect) return;
  auto& rt = _textRect->rectTransform();
  auto p = rt.anchoredPosition();
  p.x += _speed * engine::Time::deltaTime();
  // The wrap looks only at the left end, which a negative speed reaches: at -100 the 650 pixel run
  // takes 6.5 seconds.
  if (p.x <= _endXPos) p.x = _resetXPos;
  rt.setAnchoredPosition(p);
}

// ---- UISubWindow -------------------------------------------------------------------------------

void UISubWindow::awake() {
  engine::Handle<UISubWindow> self = this;
  if (_blockerImage) {
    GameObject* blocker = _blockerImage->gameObject();
    _blockerImage->setRaycastTarget(true);
    // An existing button or canvas on the blocker is reused, and one is added only where it is
    // lacking.
    auto* button = blocker->getComponent<engine::ui::Button>();
    if (!button) button = blocker->addComponent<engine::ui::Button>();
    _blockerButton = button;
    auto* canvas = blocker->getComponent<engine::ui::Canvas>();
    if (!canvas) canvas = blocker->addComponent<engine::ui::Canvas>();
    // Show gives the blocker its own sorting order, which needs this override.
    canvas->setOverrideSorting(true);
    _blockerCanvas = canvas;
    button->onClick().addListener([self] {
      if (self) self->HideWindow();
    });
  }
  if (_subWindowCanvas) {
    // The object stays active and the window is shown or hidden by its canvas's enabled flag.
    _subWindowCanvas->gameObject()->setActive(true);
    _subWindowCanvas->setEnabled(false);
  }
  if (_subWindowCanvasGroup) _subWindowCanvasGroup->setAlpha(0.0f);
  if (_openButton)
    _openButton->onClick().addListener([self] {
      if (self) self->ShowWindow();
    });
  if (_blockerCanvas) _blockerCanvas->setEnabled(false);
  Show(false);
}

void UISubWindow::Show(bool show) {
  _shown = show;
  // The canvas switches at once both ways; on closing, the tween brings alpha back towards 0, from
  // which the next opening fades in.
  if (_subWindowCanvas) _subWindowCanvas->setEnabled(show);
  Tween::cancel(_tweenID);
  _tweenID = 0;
  if (_subWindowCanvasGroup)
    _tweenID = Tween::alphaCanvas(_subWindowCanvasGroup->gameObject(), show ? 1.0f : 0.0f, kFadeSeconds)
                   .setIgnoreTimeScale(true)
                   .id();
  if (!_blockerImage) return;
  GameObject* blocker = _blockerImage->gameObject();
  if (show) {
    // Under the parent canvas the full anchors with zero size and offset make the blocker cover it
    // exactly. They are set again on each opening, after the move to that parent.
    if (_parentCanvas) blocker->setParent(_parentCanvas->gameObject());
    auto& rt = blocker->rectTransform();
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setSizeDelta({0, 0});
    rt.setAnchoredPosition({0, 0});
    if (_blockerCanvas) {
      _blockerCanvas->setEnabled(true);
      // One below the window keeps the window's own controls tappable: a window at order 10 puts
      // the blocker at 9.
      if (_subWindowCanvas) _blockerCanvas->setSortingOrder(_subWindowCanvas->effectiveSortingOrder() - 1);
    }
  } else {
    if (_blockerCanvas) _blockerCanvas->setEnabled(false);
    // While closed, the blocker is parked under the open button.
    if (_openButton) blocker->setParent(_openButton->gameObject());
  }
}

}  // namespace com::ostrevan::ui
