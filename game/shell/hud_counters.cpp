/*
 * Keeps the currency counters and the level display in step with the player's profile.
 * CurrencyDisplay holds the shared flow: profile events lead to setAmount, which writes a number
 * at once or counts up to it, and a tap opens a shop. The subclasses supply the profile value and
 * shop id, and add their own low-resource or boost events through subscribeExtra. LevelDisplay
 * follows the same pattern separately, turning experience into text and a bar fill. Tweens are
 * cancelled by name, so names decide which animations replace each other.
 */
#include "game/shell/hud_counters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/progression/boost_manager.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/top_hud.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using com::ostrevan::data::UserInfo;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::Utils;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using Id = PopupManager::PopupId;
using State = MainGame::GameState;

namespace {

// Source of the counter serials. It is incremented before use, so the first counter gets 1 and 0
// can mean that no serial has been given.
int g_serial = 0;

bool inState(State s) {
  MainGame* game = MainGame::instance();
  return game && game->state() == s;
}

void deactivate(const engine::Handle<GameObject>& o) {
  if (GameObject* g = o.get()) g->setActive(false);
}

/// Scale from 0.85 back to 1 with an elastic ease-out, as the named tween.
void tapBounce(GameObject* object, const std::string& name) {
  Tween::cancelByName(name);
  // A bounce cut short by a quick second tap leaves the object at some in-between scale, so the
  // scale is put back to 1 before the new one starts.
  object->rectTransform().setLocalScale({1, 1, 1});
  Tween::scale(object, 1.0f, 0.5f).setFrom(engine::Vector3{0.85f, 0.85f, 1.0f}).setEase(Ease::OutElastic).setName(name);
}

void openPopup(int id) {
  if (PopupManager* pm = PopupManager::instance()) pm->openPopup(static_cast<Id>(id));
}

}  // namespace

// ---- Currency counters ------------------------------------------------------------------------

std::string CurrencyDisplay::countTweenName() const {
  // The serial makes the name unique to one counter, so cancelling its count-up leaves other
  // counters with the same prefix running.
  return std::string(countTweenPrefix()) + std::to_string(_serial);
}

bool CurrencyDisplay::counting() const { return Tween::isTweeningName(countTweenName()); }

void CurrencyDisplay::onEnable() {
  if (_serial == 0) _serial = ++g_serial;
  // A counter enabled before its builder has wired it waits for its start.
  if (amountText) setAmount(profileValue(), true);
}

void CurrencyDisplay::start() {
  subscribeToEvents(true);
  // When onEnable has already shown this same amount, setAmount returns early and nothing is
  // animated here.
  setAmount(profileValue(), !_animateOnAwake);
}

void CurrencyDisplay::onDestroy() { subscribeToEvents(false); }

void CurrencyDisplay::subscribeToEvents(bool subscribe) {
  // The flag makes repeated calls harmless: handlers are added once, and a counter destroyed
  // before its start has nothing to remove. It also covers subscribeExtra, so the subclasses need
  // no such guard for their own events.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& user = UserInfo::instance();
  MainGame* game = MainGame::instance();
  if (subscribe) {
    engine::Handle<CurrencyDisplay> self(this);
    user.UserInfoUpdatedEvent.add(this, [self](Data data) {
      // Each counter reacts to its own kind of change or to a full refresh, and ignores updates to
      // other currencies.
      if (!self || (data != Data::ALL && data != self->updateKind())) return;
      self->setAmount(self->profileValue(), false);
      // The handle is tested again because setAmount may run other code before control returns
      // here.
      if (self) self->onProfileUpdated();
    });
    if (game) {
      _subscribedToGame = true;
      game->StateChangedEvent.add(this, [self](State from, State to) {
        if (self) self->onStateChanged(static_cast<int>(from), static_cast<int>(to));
      });
    }
  } else {
    if (UserInfo::hasInstance()) user.UserInfoUpdatedEvent.remove(this);
    // The game may have been absent when the handlers were added; the flag limits removal to a
    // subscription that was made.
    if (game && _subscribedToGame) game->StateChangedEvent.remove(this);
    _subscribedToGame = false;
  }
  subscribeExtra(subscribe);
}

void CurrencyDisplay::setAmount(int amount, bool instant) {
  // A caller can reach this before onEnable has run, so the serial is assigned here as well; the
  // tween name below depends on it.
  if (_serial == 0) _serial = ++g_serial;
  // Compares with the target, not the number on screen, so a repeated update for the same amount
  // does not restart a running count-up.
  if (amount == _targetAmount) return;
  // Must be read before the cancel on the next line, after which the name would no longer show a
  // count in progress.
  bool wasCounting = counting();
  Tween::cancelByName(countTweenName());
  if (_lastAmount < 0) _lastAmount = 0;
  // A count-up that was cut short left its last written number on screen; the next one
  // counts on from there.
  int from = wasCounting && _shownAmount >= 0 ? _shownAmount : _lastAmount;
  _targetAmount = amount;
  GameObject* textObject = amountText.get();
  // Only rises are animated, and they are judged against the number on screen. If a count from 100
  // to 250 is stopped at 180, a new amount of 200 still counts up from 180, while 150 is written
  // at once.
  if (instant || amount <= from) {
    widgets::setText(textObject, ui::Utils::groupThousands(amount));
    _lastAmount = _shownAmount = amount;
    return;
  }
  if (textObject) Tween::color(textObject, RISE_COLOR, 0.4f);
  engine::Handle<CurrencyDisplay> self(this);
  engine::Handle<GameObject> text(textObject);
  Tween::value(gameObject(), static_cast<float>(from), static_cast<float>(amount), 0.5f,
               [self, text](float v) {
                 if (!self) return;
                 // Recorded at every step so that an interrupted count can be resumed from the
                 // number the player last saw.
                 self->_shownAmount = static_cast<int>(std::lround(v));
                 widgets::setText(text.get(), ui::Utils::groupThousands(self->_shownAmount));
               })
      .setDelay(1.0f)
      .setName(countTweenName())
      .setOnComplete([self, text, amount] {
        if (!self) return;
        // Writes the integer itself, because the tween runs on floats, which cannot hold every
        // whole number above 16,777,216: 16,777,217 would come out one lower.
        widgets::setText(text.get(), ui::Utils::groupThousands(amount));
        self->_lastAmount = self->_shownAmount = amount;
        // Rising text keeps its colour for a quarter second after the count ends, then fades to
        // white over two seconds.
        Utils::leanSetTimeout(
            0.25f,
            [text] {
              if (GameObject* t = text.get()) Tween::color(t, engine::Color::white(), 2.0f);
            },
            self->gameObject());
      });
}

void CurrencyDisplay::onClick() {
  tapBounce(gameObject(), tapTweenName());
  SoundManager::playSound(SoundManager::Sound::DAUB);
  openPopup(shopPopupId());
}

// Shows a bubble and hides it again without further calls: it grows for 0.15 seconds, starts to
// shrink 3 seconds after the call and is deactivated at 3.25. An empty name leaves that tween
// unnamed and cancels nothing.
void CurrencyDisplay::popBubble(GameObject* bubble, const std::string& showName, const std::string& hideName) {
  if (!bubble) return;
  bubble->setActive(true);
  if (!showName.empty()) Tween::cancelByName(showName);
  // A hide still pending from an earlier call would otherwise shrink and deactivate the bubble
  // that is being shown now.
  if (!hideName.empty()) Tween::cancelByName(hideName);
  bubble->rectTransform().setLocalScale({0, 0, 1});
  auto in = Tween::scale(bubble, 1.0f, 0.15f).setEase(Ease::OutBack);
  if (!showName.empty()) in.setName(showName);
  engine::Handle<GameObject> handle(bubble);
  auto out = Tween::scale(bubble, 0.0f, 0.25f).setDelay(3.0f).setEase(Ease::OutSine).setOnComplete([handle] {
    if (GameObject* b = handle.get()) b->setActive(false);
  });
  if (!hideName.empty()) out.setName(hideName);
}

void CurrencyDisplay::showNotif(const std::string& message) {
  if (GameObject* t = notifText.get()) widgets::setText(t, message);
  if (!notif) return;
  SoundManager::playSound(SoundManager::Sound::POP);
  popBubble(notif.get(), "", "");
}

// Coins.
int CoinDisplay::profileValue() const { return UserInfo::instance().Coins(); }
int CoinDisplay::shopPopupId() const { return static_cast<int>(Id::SHOP); }

void CoinDisplay::onClick() {
  CurrencyDisplay::onClick();
  deactivate(notif);
}

void CoinDisplay::subscribeExtra(bool subscribe) {
  auto& user = UserInfo::instance();
  if (subscribe) {
    engine::Handle<CoinDisplay> self(this);
    user.LowCoinsEvent.add(this, [self](const std::string& message) {
      if (!self) return;
      // The object's name goes into the tween names, so coin counters on differently named objects
      // do not cancel each other's bubbles.
      std::string name = self->gameObject()->name();
      if (inState(State::ROUND_RESULTS)) {
        // The round results show the out-of-currency panel instead of the bubble.
        SoundManager::playSound(SoundManager::Sound::ERROR);
        Tween::cancelByName("notif" + name);
        Tween::cancelByName("notif2" + name);
        return;
      }
      if (GameObject* t = self->notifText.get()) widgets::setText(t, message);
      if (!self->notif) return;
      SoundManager::playSound(SoundManager::Sound::POP);
      self->popBubble(self->notif.get(), "notif" + name, "notif2" + name);
    });
  } else if (UserInfo::hasInstance()) {
    user.LowCoinsEvent.remove(this);
  }
}

// Hides the bubble on every state change, whereas the powerup and key counters hide theirs only on
// entering the waiting room.
void CoinDisplay::onStateChanged(int, int) { deactivate(notif); }

// Tickets.
int TicketDisplay::profileValue() const { return UserInfo::instance().Tickets(); }
int TicketDisplay::shopPopupId() const { return static_cast<int>(Id::TICKET_SHOP); }

void TicketDisplay::subscribeExtra(bool subscribe) {
  auto& user = UserInfo::instance();
  if (subscribe) {
    engine::Handle<TicketDisplay> self(this);
    user.LowTicketsEvent.add(this, [self](const std::string& message) {
      if (self) self->showNotif(message);
    });
  } else if (UserInfo::hasInstance()) {
    user.LowTicketsEvent.remove(this);
  }
}

// Powerups.
int PowerupDisplay::profileValue() const { return UserInfo::instance().Powerups(); }
int PowerupDisplay::shopPopupId() const { return static_cast<int>(Id::POWERUP_SHOP); }

void PowerupDisplay::onClick() {
  CurrencyDisplay::onClick();
  deactivate(lowNotif);
}

void PowerupDisplay::start() {
  CurrencyDisplay::start();
  engine::Handle<PowerupDisplay> self(this);
  // The boost display is bound half a second after start; later changes arrive through the boost
  // events. The handle covers a counter destroyed during the wait.
  Utils::leanSetTimeout(0.5f, [self] {
    if (self) self->bindUnlimitedUI();
  });
}

void PowerupDisplay::subscribeExtra(bool subscribe) {
  using com::ostrevan::progression::BoostManager;
  auto& user = UserInfo::instance();
  BoostManager* boosts = BoostManager::instance();
  if (subscribe) {
    engine::Handle<PowerupDisplay> self(this);
    user.CheckLowResourcesEvent.add(this, [self] {
      if (self) self->checkAndDisplayLowNotif();
    });
    if (boosts) {
      // Remembers that the boost handlers were added, since the manager may be absent at this
      // point and appear before the removal.
      _subscribedToBoosts = true;
      boosts->BoostTimeAddedEvent.add(this, [self](BoostManager::BoostType type, int) {
        if (self && type == BoostManager::BoostType::UNLIMITED_POWERUPS) self->bindUnlimitedUI();
      });
      boosts->BoostExpiredEvent.add(this, [self](BoostManager::BoostType type, bool) {
        if (self && type == BoostManager::BoostType::UNLIMITED_POWERUPS) self->bindUnlimitedUI();
      });
    }
  } else {
    if (UserInfo::hasInstance()) user.CheckLowResourcesEvent.remove(this);
    if (boosts && _subscribedToBoosts) {
      boosts->BoostTimeAddedEvent.remove(this);
      boosts->BoostExpiredEvent.remove(this);
    }
    _subscribedToBoosts = false;
  }
}

// Reads the current boost state afresh instead of trusting the event that led here, so one method
// serves the start, added time and expiry. The flag it stores also switches the per-frame work in
// update on or off.
void PowerupDisplay::bindUnlimitedUI() {
  using com::ostrevan::progression::BoostManager;
  BoostManager* boosts = BoostManager::instance();
  _boostActive = boosts && boosts->activeByType(BoostManager::BoostType::UNLIMITED_POWERUPS);
  if (GameObject* timer = _unlimitedPowerupTimerText.get()) timer->setActive(_boostActive);
  if (GameObject* mark = _unlimitedPowerupsIcon.get()) mark->setActive(_boostActive);
  // The next frame in which the bar shows writes the countdown, not a second later.
  _lastSecond = -1.0f;
}

void PowerupDisplay::update() {
  if (!_boostActive) return;
  TopHUD* bar = TopHUD::instance();
  // Nothing is recorded while the bar is hidden, so the countdown is normally rewritten in the
  // first frame after it returns.
  if (!bar || !bar->showing()) return;
  float now = engine::Time::time();
  // Limits the text to one write per whole second: 7.2 and 7.8 both floor to 7, and 8.0 triggers
  // the next. The reset value of -1 matches no running time.
  if (std::floor(now) == std::floor(_lastSecond)) return;
  _lastSecond = now;
  updateTimer();
}

void PowerupDisplay::updateTimer() {
  using com::ostrevan::progression::BoostManager;
  BoostManager* boosts = BoostManager::instance();
  if (!boosts) return;
  // Expiry is checked from the countdown itself, so it is noticed here only while the boost is
  // marked active and the bar is showing.
  if (UserInfo::instance().collections.unlimitedPowerupsExpired()) boosts->checkExpirations(true);
  GameObject* timer = _unlimitedPowerupTimerText.get();
  if (!timer) return;
  // The countdown is the timer's own text or, on a plate, the text inside it.
  GameObject* label = timer->find("Text");
  widgets::setText(label ? label : timer,
                   Utils::convertTimerString(boosts->timerByType(BoostManager::BoostType::UNLIMITED_POWERUPS), false,
                                             true, true));
}

void PowerupDisplay::onStateChanged(int, int to) {
  if (static_cast<State>(to) == State::WAITING_ROOM) deactivate(lowNotif);
}

void PowerupDisplay::checkAndDisplayLowNotif() {
  // Two powerups or fewer bring up the hint and three do not. During the round results it stays
  // away, and below an active unlimited boost suppresses it too.
  if (UserInfo::instance().Powerups() > 2 || inState(State::ROUND_RESULTS) || !lowNotif) return;
  auto* boosts = com::ostrevan::progression::BoostManager::instance();
  if (boosts && boosts->activeByType(com::ostrevan::progression::BoostManager::BoostType::UNLIMITED_POWERUPS)) return;
  popBubble(lowNotif.get(), "", "");
}

// Keys.
int KeyDisplay::profileValue() const { return UserInfo::instance().Unlocks(); }
int KeyDisplay::shopPopupId() const { return static_cast<int>(Id::KEY_SHOP); }

void KeyDisplay::subscribeExtra(bool subscribe) {
  auto& user = UserInfo::instance();
  if (subscribe) {
    engine::Handle<KeyDisplay> self(this);
    user.CheckLowResourcesEvent.add(this, [self] {
      if (self) self->checkAndDisplayLowNotif();
    });
  } else if (UserInfo::hasInstance()) {
    user.CheckLowResourcesEvent.remove(this);
  }
}

void KeyDisplay::onStateChanged(int, int to) {
  if (static_cast<State>(to) == State::WAITING_ROOM) deactivate(lowNotif);
}

void KeyDisplay::checkAndDisplayLowNotif() {
  auto& user = UserInfo::instance();
  if (user.Unlocks() > 2) return;
  // In the round results low keys give only the error sound, with the hint text switched off and
  // no bubble.
  if (inState(State::ROUND_RESULTS)) {
    if (GameObject* t = lowText.get()) t->setActive(false);
    SoundManager::playSound(SoundManager::Sound::ERROR);
    return;
  }
  // The powerup hint has the priority.
  if (user.Powerups() < 3 || !lowNotif) return;
  if (GameObject* t = lowText.get()) t->setActive(true);
  SoundManager::playSound(SoundManager::Sound::POP);
  popBubble(lowNotif.get(), "", "hideNotif");
}

// ---- Level display --------------------------------------------------------------------------

void LevelDisplay::onEnable() {
  // Skipped until the text has been wired; start then does the first refresh.
  if (levelText) refresh(true);
}

void LevelDisplay::start() {
  subscribeToEvents(true);
  refresh(true);
}

void LevelDisplay::onDestroy() { subscribeToEvents(false); }

void LevelDisplay::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& user = UserInfo::instance();
  PopupManager* pm = PopupManager::instance();
  using Data = UserInfo::UserInfoData;
  if (subscribe) {
    engine::Handle<LevelDisplay> self(this);
    user.UserInfoUpdatedEvent.add(this, [self](Data data) {
      if (self && (data == Data::ALL || data == Data::EXPERIENCE || data == Data::LEVEL)) self->refresh(false);
    });
    user.LevelUpEvent.add(this, [self](int) {
      if (self) self->refresh(false);
    });
    // Opening any popup fades out the experience text without waiting for its own timer.
    if (pm)
      pm->PopupOpenedEvent.add(this, [self](int) {
        if (self) self->hideXpText();
      });
  } else {
    if (UserInfo::hasInstance()) {
      user.UserInfoUpdatedEvent.remove(this);
      user.LevelUpEvent.remove(this);
    }
    if (pm) pm->PopupOpenedEvent.remove(this);
  }
}

void LevelDisplay::refresh(bool instant) {
  auto& user = UserInfo::instance();
  int required = user.requiredXp();
  // A requirement of zero gives an empty bar instead of a division by zero. With 50 of 200 points
  // the fraction is 0.25.
  float fraction = required > 0 ? static_cast<float>(user.Experience()) / static_cast<float>(required) : 0.0f;
  setLevel(user.Level(), fraction, instant);
}

void LevelDisplay::setLevel(int level, float fraction, bool instant) {
  auto& user = UserInfo::instance();
  widgets::setText(levelText.get(), ui::Utils::groupThousands(level));
  widgets::setText(xpText.get(),
                   ui::Utils::groupThousands(user.Experience()) + " / " + ui::Utils::groupThousands(user.requiredXp()));
  // The texts above are refreshed on every call, but an unchanged fraction leaves the bar alone
  // and starts no new tween.
  if (fraction == _lastXpPercent) return;
  _lastXpPercent = std::max(fraction, 0.0f);
  // Maps the fraction onto the visible part of the bar: 0 gives START_FILL_AMOUNT, 1 gives a full
  // bar, and 0.5 lands midway between them. The clamp keeps surplus experience from overfilling
  // it.
  _fillTarget = START_FILL_AMOUNT + (1.0f - START_FILL_AMOUNT) * std::clamp(fraction, 0.0f, 1.0f);
  auto* fill = fillImage ? fillImage->getComponent<engine::ui::Image>() : nullptr;
  if (!fill) return;
  if (instant) {
    fill->setFillAmount(_fillTarget);
    return;
  }
  // The tween lasts half a second, and the handle lets its steps do nothing once the image is
  // gone.
  engine::Handle<engine::ui::Image> image(fill);
  Tween::value(fillImage.get(), fill->fillAmount(), _fillTarget, 0.5f, [image](float v) {
    if (image) image->setFillAmount(v);
  });
}

void LevelDisplay::onClick() {
  tapBounce(gameObject(), "lvldisplaybounce");
  showXpText();
}

void LevelDisplay::showXpText() {
  GameObject* group = _xpTextCanvasGroup.get();
  if (!group) return;
  widgets::setInteractable(group, true);
  // Drops the hide timer of an earlier tap, so tapping again keeps the text up for a full three
  // seconds from the latest tap.
  Tween::cancelByName("xptext");
  Tween::alphaCanvas(group, 1.0f, 0.5f).setEase(Ease::OutQuad);
  engine::Handle<LevelDisplay> self(this);
  Utils::leanSetTimeout(
      3.0f,
      [self] {
        if (self) self->hideXpText();
      },
      gameObject())
      .setName("xptext");
}

void LevelDisplay::hideXpText() {
  GameObject* group = _xpTextCanvasGroup.get();
  if (!group) return;
  widgets::setInteractable(group, false);
  // Cancels the pending timer too, so a hide caused by a popup is not followed by a second one.
  Tween::cancelByName("xptext");
  Tween::alphaCanvas(group, 0.0f, 0.5f).setEase(Ease::OutQuad);
}

}  // namespace com::ostrevan::system
