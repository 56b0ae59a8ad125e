#pragma once
// The powerup meter of a round. Correct daubs charge it (two daubs fill it with one or two
// cards, three with three or four); a full meter draws a powerup and offers it; a tap uses it
// through the round controller, after which the meter cools down for about ten seconds before
// it charges again. The meter keeps the rules and the fill value; its views follow the events
// below and read the fill, the ready text and the icon's turn from here.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/tween.h"

namespace com::ostrevan::round {

class BingoGame;

class PowerupManager : public engine::Component {
 public:
  enum class Powerup : int { DAUB = 0, DOUBLE_DAUB = 1, COIN = 2, CHEST = 3, TICKET = 4, INSTA_WIN = 5, XP = 6 };

  static constexpr float FULL_CHARGE = 3.0f;
  static constexpr float CHARGE_SECONDS = 0.5f;
  /// The icon's flip: a 270-degree turn, a pause, a 90-degree turn, each this long.
  static constexpr float FLIP_STEP_SECONDS = 0.15f;
  /// The fill a cooldown runs down to, and from which the next charge rises.
  static constexpr float COOLDOWN_FLOOR = 0.05f;

  /// The meter of the running round screen; none while there is none.
  static PowerupManager* instance();

  /// Attaches the meter to its round (subscribes to its daubs, uses, init and reset).
  void bind(BingoGame* game);
  BingoGame* bingoGame() const { return _bingoGame; }

  /// The meter's button: uses the powerup on offer when one is ready and the round is not over.
  void onClick();

  // The round's announcements.
  void onNumberWon(int number);
  void onPowerupUsed(Powerup powerup);
  void onReset();
  void onInit();
  void onBoostToggled(int boostType, bool on);

  /// Cooldown length: 10 s, 13 s with unlimited powerups, 3 s less with fast powerups.
  static float cooldownSeconds(bool unlimitedPowerups, bool fastPowerups);
  /// The ready sign's text for the unlimited-powerups state.
  static std::string readyText(bool unlimitedPowerups);

  Powerup currentPowerup() const { return _currentPowerup; }
  float powerupState() const { return _powerupState; }
  float fillAmount() const { return _fill; }
  bool coolingDown() const { return _coolingDown; }
  bool ready() const { return _ready; }
  bool unlimitedPowerups() const { return _unlimitedPowerups; }
  bool fastPowerups() const { return _fastPowerups; }
  /// The icon shows the drawn powerup (true) or the plain meter icon (false).
  bool showingPowerupIcon() const { return _showingPowerupIcon; }
  const std::string& powerupReadyText() const { return _readyText; }
  /// Where the ready sign is anchored (x, y).
  float readyAnchorY() const { return _unlimitedPowerups ? 10.5f : 0.0f; }
  static constexpr float READY_ANCHOR_X = 34.35f;

  // ---- Events for the meter's views -------------------------------------------------------
  using OnPowerupReady = engine::Event<Powerup>;
  /// A powerup was drawn and is offered (the icon flips to it; the sign shows once ready).
  OnPowerupReady PowerupReadyEvent;
  /// The fill moved: every update of its animations and every jump (value 0 to 1).
  engine::Event<float> FillChangedEvent;
  /// A daub charged the meter: the fill animates from the first value to the second over the
  /// seconds given.
  engine::Event<float, float, float> MeterChargedEvent;
  /// The offered powerup can now be tapped (true), or is gone (false).
  engine::Event<bool> ReadyChangedEvent;
  /// The cooldown began (its length in seconds) or ended (0).
  engine::Event<float> CooldownEvent;
  /// The unlimited-powerups state changed; the sign's text and anchor follow it.
  engine::Event<bool> UnlimitedPowerupsChangedEvent;
  /// Reset: the meter is empty, plain and not ready.
  engine::Event<> MeterResetEvent;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void incrementState();
  void animatePower(float to, float seconds, bool drawWhenFull);
  void pickNewPowerup();
  void startCooldown();
  void bindUI();
  void setFill(float fill);
  void setReady(bool ready);

  BingoGame* _bingoGame = nullptr;
  Powerup _currentPowerup = Powerup::DAUB;
  float _powerupState = 0.0f;
  float _fill = 0.0f;
  bool _coolingDown = false;
  bool _ready = false;
  bool _drawing = false;
  bool _showingPowerupIcon = false;
  bool _unlimitedPowerups = false;
  bool _fastPowerups = false;
  bool _subscribedToEvents = false;
  std::string _readyText = readyText(false);
  engine::TweenHandle _fillTween;
};

}  // namespace com::ostrevan::round
