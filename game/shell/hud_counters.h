#pragma once
// The counters of the top bar: tickets, coins, powerups and keys, and the level with its
// experience meter. A counter that goes up counts up with a light-blue flash; one that goes
// down changes at once. Each counter is a shop shortcut and shows a short hint when its
// currency runs low.
//
// A count-up that is still running when a new value arrives is stopped first, on every
// counter: a rise counts on from the number on screen, a fall is written at once, so a stale
// higher number never overwrites a newer lower one.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/data/user_info.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system {

class CurrencyDisplay : public engine::Component {
 public:
  using Data = com::ostrevan::data::UserInfo::UserInfoData;
  static constexpr engine::Color RISE_COLOR{99.0f / 255.0f, 191.0f / 255.0f, 1.0f, 1.0f};

  void setAmount(int amount, bool instant);
  virtual void onClick();
  /// The hint bubble with a message (coins and tickets).
  void showNotif(const std::string& message);

  engine::GameObject* particleAttractor() const { return _particleAttractor.get(); }
  int lastAmount() const { return _lastAmount; }
  /// The value the counter is heading for (the last one it was given).
  int targetAmount() const { return _targetAmount; }
  bool counting() const;

  // Scene wiring.
  engine::Handle<engine::GameObject> amountText, icon, _particleAttractor, notif, notifText;
  bool _animateOnAwake = false;

 protected:
  void onEnable() override;
  void start() override;
  void onDestroy() override;

  /// The profile's value of this counter.
  virtual int profileValue() const = 0;
  /// The update kind of this counter besides ALL.
  virtual Data updateKind() const = 0;
  virtual const char* tapTweenName() const = 0;
  virtual int shopPopupId() const = 0;
  virtual const char* countTweenPrefix() const = 0;
  virtual void subscribeExtra(bool) {}
  virtual void onStateChanged(int /*oldState*/, int /*newState*/) {}
  /// After a profile update of ALL or the counter's own kind has set the number.
  virtual void onProfileUpdated() {}
  void subscribeToEvents(bool subscribe);
  void popBubble(engine::GameObject* bubble, const std::string& showName, const std::string& hideName);
  std::string countTweenName() const;

  int _lastAmount = -1;
  int _targetAmount = -1;
  int _shownAmount = -1;
  bool _subscribedToEvents = false;
  bool _subscribedToGame = false;
  int _serial = 0;
};

class CoinDisplay : public CurrencyDisplay {
 public:
  CoinDisplay() { _animateOnAwake = true; }
  void onClick() override;

 protected:
  int profileValue() const override;
  Data updateKind() const override { return Data::COINS; }
  const char* tapTweenName() const override { return "coindisplaybounce"; }
  int shopPopupId() const override;
  const char* countTweenPrefix() const override { return "coincount"; }
  void subscribeExtra(bool subscribe) override;
  void onStateChanged(int, int) override;
};

class TicketDisplay : public CurrencyDisplay {
 public:
  TicketDisplay() { _animateOnAwake = true; }

 protected:
  int profileValue() const override;
  Data updateKind() const override { return Data::TICKETS; }
  const char* tapTweenName() const override { return "tickdisplaybounce"; }
  int shopPopupId() const override;
  const char* countTweenPrefix() const override { return "tickcount"; }
  void subscribeExtra(bool subscribe) override;
};

class PowerupDisplay : public CurrencyDisplay {
 public:
  void onClick() override;
  void checkAndDisplayLowNotif();
  /// Shows the unlimited-powerups timer and icon exactly while that boost runs.
  void bindUnlimitedUI();
  bool boostActive() const { return _boostActive; }
  engine::Handle<engine::GameObject> lowNotif, _unlimitedPowerupTimerText, _unlimitedPowerupsIcon;

 protected:
  void start() override;
  void update() override;
  void onProfileUpdated() override { bindUnlimitedUI(); }
  int profileValue() const override;
  Data updateKind() const override { return Data::POWERUPS; }
  const char* tapTweenName() const override { return "powdisplaybounce"; }
  int shopPopupId() const override;
  const char* countTweenPrefix() const override { return "powcount"; }
  void subscribeExtra(bool subscribe) override;
  void onStateChanged(int, int) override;

 private:
  /// Once a second while the boost runs and the bar is showing: an ended boost is cleared
  /// (with its toast) and the countdown is rewritten.
  void updateTimer();
  bool _boostActive = false;
  float _lastSecond = -1.0f;
  bool _subscribedToBoosts = false;
};

class KeyDisplay : public CurrencyDisplay {
 public:
  void checkAndDisplayLowNotif();
  engine::Handle<engine::GameObject> lowNotif, lowText;

 protected:
  int profileValue() const override;
  Data updateKind() const override { return Data::UNLOCKS; }
  const char* tapTweenName() const override { return "keydisplaybounce"; }
  int shopPopupId() const override;
  const char* countTweenPrefix() const override { return "keycount"; }
  void subscribeExtra(bool subscribe) override;
  void onStateChanged(int, int) override;
};

class LevelDisplay : public engine::Component {
 public:
  static constexpr float START_FILL_AMOUNT = 0.25f;

  /// `experience` is the fraction of the level done, 0 to 1.
  void setLevel(int level, float experience, bool instant);
  void showXpText();
  void hideXpText();
  void onClick();
  float fillTarget() const { return _fillTarget; }

  engine::Handle<engine::GameObject> levelText, xpText, fillImage, _xpTextCanvasGroup;

 protected:
  void onEnable() override;
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void refresh(bool instant);

  float _lastXpPercent = -1.0f;
  float _fillTarget = START_FILL_AMOUNT;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::system
