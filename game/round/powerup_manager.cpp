/*
 * Runs the powerup meter as a cycle of charging, drawing, offering and cooling down. Won numbers
 * raise _powerupState, the fill tween follows it, and the end of a full charge draws a powerup.
 * onClick only asks the round controller to use it; the cooldown starts when the controller
 * announces the use. One fill tween serves both charging and cooling, so each new animation
 * cancels the previous one. Without a game object the same steps run at once instead of over time.
 */
#include "game/round/powerup_manager.h"

#include "engine/core/game_object.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/round/powerup_draw.h"
#include "game/shell/ftux.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using progression::BoostManager;
using system::Ftux;

namespace {
PowerupManager* g_instance = nullptr;
}  // namespace

PowerupManager* PowerupManager::instance() { return g_instance; }

void PowerupManager::awake() { g_instance = this; }

void PowerupManager::onDestroy() {
  subscribeToEvents(false);
  if (auto* boosts = BoostManager::instance()) boosts->BoostToggledEvent.remove(this);
  // Another meter may have taken the slot in its own awake, and this one must not clear that.
  if (g_instance == this) g_instance = nullptr;
}

void PowerupManager::bind(BingoGame* game) {
  // Detaches from the old round while _bingoGame still points to it. Binding null leaves the meter
  // detached.
  subscribeToEvents(false);
  _bingoGame = game;
  subscribeToEvents(true);
}

void PowerupManager::subscribeToEvents(bool subscribe) {
  if (_subscribedToEvents == subscribe || !_bingoGame) return;
  _subscribedToEvents = subscribe;
  auto* boosts = BoostManager::instance();
  if (!subscribe) {
    _bingoGame->NumberWonEvent.remove(this);
    _bingoGame->PowerupUsedEvent.remove(this);
    _bingoGame->ResetEvent.remove(this);
    _bingoGame->InitEvent.remove(this);
    if (boosts) boosts->BoostToggledEvent.remove(this);
    return;
  }
  _bingoGame->NumberWonEvent.add(this, [this](int n) { onNumberWon(n); });
  _bingoGame->PowerupUsedEvent.add(this, [this](Powerup p) { onPowerupUsed(p); });
  _bingoGame->ResetEvent.add(this, [this] { onReset(); });
  _bingoGame->InitEvent.add(this, [this] { onInit(); });
  if (boosts)
    boosts->BoostToggledEvent.add(this, [this](BoostManager::BoostType type, bool on) {
      onBoostToggled(static_cast<int>(type), on);
    });
}

float PowerupManager::cooldownSeconds(bool unlimitedPowerups, bool fastPowerups) {
  // Both boosts together give 13 - 3 = 10 seconds, and fast powerups alone give 7.
  return (unlimitedPowerups ? 13.0f : 10.0f) - (fastPowerups ? 3.0f : 0.0f);
}

std::string PowerupManager::readyText(bool unlimitedPowerups) {
  return unlimitedPowerups ? "READY!\n\n<size=-30>Click to use!" : "READY!\n<size=-30>Click to use!";
}

void PowerupManager::onClick() {
  if (!_ready || !_bingoGame || _bingoGame->state() == BingoGame::BingoGameState::GAME_OVER) return;
  _bingoGame->usePowerup(_currentPowerup);
}

void PowerupManager::onNumberWon(int) { incrementState(); }

void PowerupManager::incrementState() {
  // Numbers won at full charge or during the cooldown are not counted and not kept for later.
  if (_powerupState >= FULL_CHARGE || _coolingDown || !_bingoGame) return;
  // With two cards the fill goes to 1.5 / 3 = 0.5 and then 1; with four cards it takes thirds.
  _powerupState += _bingoGame->numberOfCards() < 3 ? 1.5f : 1.0f;
  animatePower(_powerupState / FULL_CHARGE, CHARGE_SECONDS, true);
}

void PowerupManager::animatePower(float to, float seconds, bool drawWhenFull) {
  if (_fillTween.isRunning()) engine::Tween::cancel(_fillTween.id());
  // Starts from the fill on show, so a second daub during the animation continues from there
  // without a jump.
  float from = _fill;
  MeterChargedEvent.invoke(from, to, seconds);
  if (!gameObject()) {
    setFill(to);
    if (drawWhenFull && _powerupState >= FULL_CHARGE) pickNewPowerup();
    return;
  }
  _fillTween = engine::Tween::value(gameObject(), from, to, seconds)
                   .setOnUpdate([this](float v) { setFill(v); })
                   .setOnComplete([this, drawWhenFull] {
                     // _powerupState is already full while the fill still rises, so the draw waits
                     // for the animation to end.
                     if (drawWhenFull && _powerupState >= FULL_CHARGE) pickNewPowerup();
                   });
}

void PowerupManager::pickNewPowerup() {
  // One offer at a time: _ready covers a powerup waiting for its tap, and _drawing the flip before
  // it.
  if (_ready || _drawing || !_bingoGame) return;
  _drawing = true;
  _currentPowerup =
      static_cast<Powerup>(PowerupDraw::pick(_bingoGame->bingoSettings().powerupOdds(), _bingoGame->DaubUsed()));
  // The icon turns away, shows the drawn powerup as it turns back, and is ready once it faces
  // the player again.
  auto flip = [this] { _showingPowerupIcon = true; };
  // The icon changes after 0.30 seconds and the powerup becomes ready after 0.45, so taps during
  // the flip do nothing.
  auto done = [this] {
    _drawing = false;
    setReady(true);
  };
  if (gameObject()) {
    engine::Tween::delayedCall(gameObject(), FLIP_STEP_SECONDS * 2.0f, flip);
    engine::Tween::delayedCall(gameObject(), FLIP_STEP_SECONDS * 3.0f, done);
  } else {
    flip();
    done();
  }
  setFill(1.0f);
  ui::SoundManager::playSound(ui::SoundManager::Sound::POWERUP_READY);
  PowerupReadyEvent.invoke(_currentPowerup);

  if (Ftux::shouldShow(Ftux::MessageFlags::IN_GAME_POWERUP_CHARGED)) {
    // The round stays paused until the message's onComplete resumes it. The message is queued
    // after half a second, just past the 0.45 seconds of the flip.
    _bingoGame->pause(true);
    auto queue = [this] {
      Ftux::FtuxMessage message;
      message.message = "Your powerup meter is charged! <color=yellow>Tap to activate it!</color>";
      message.position = Ftux::Position::BOTTOM;
      message.bypassSkip = true;
      message.onComplete = [this] {
        if (_bingoGame) _bingoGame->pause(false);
        // The meter may still be flipping: it becomes ready first, so the tap is not lost.
        if (_drawing) {
          _drawing = false;
          setReady(true);
        }
        // Completing the message also uses the powerup, under the same checks as a tap on the
        // meter.
        onClick();
        Ftux::markComplete(Ftux::MessageFlags::IN_GAME_POWERUP_CHARGED);
      };
      Ftux::queueMessage(std::move(message), true);
    };
    if (gameObject())
      engine::Tween::delayedCall(gameObject(), 0.5f, queue);
    else
      queue();
  }
}

void PowerupManager::onPowerupUsed(Powerup) { startCooldown(); }

void PowerupManager::startCooldown() {
  _showingPowerupIcon = false;
  _coolingDown = true;
  setReady(false);
  // The charge drops to zero at once while the visible fill drains slowly, so the first daub after
  // the cooldown counts from nothing.
  _powerupState = 0.0f;
  // The length is fixed here; a boost toggled during the cooldown affects only the next one.
  float seconds = cooldownSeconds(_unlimitedPowerups, _fastPowerups);
  CooldownEvent.invoke(seconds);
  if (_fillTween.isRunning()) engine::Tween::cancel(_fillTween.id());
  if (!gameObject()) {
    setFill(COOLDOWN_FLOOR);
    _coolingDown = false;
    CooldownEvent.invoke(0.0f);
    return;
  }
  _fillTween = engine::Tween::value(gameObject(), _fill, COOLDOWN_FLOOR, seconds)
                   .setOnUpdate([this](float v) { setFill(v); })
                   .setOnComplete([this] {
                     _coolingDown = false;
                     CooldownEvent.invoke(0.0f);
                   });
}

void PowerupManager::onReset() {
  if (_fillTween.isRunning()) engine::Tween::cancel(_fillTween.id());
  // Also drops the delayed flip and ready calls tied to this object, which could otherwise offer a
  // powerup after the reset.
  if (gameObject()) engine::Tween::cancel(gameObject());
  _powerupState = 0.0f;
  _coolingDown = false;
  _drawing = false;
  _showingPowerupIcon = false;
  setReady(false);
  setFill(0.0f);
  MeterResetEvent.invoke();
}

void PowerupManager::onInit() {
  auto* boosts = BoostManager::instance();
  // Unlimited powerups must be both active and switched on, while fast powerups only need to be
  // active. The fast state is read only here, so it holds until the next init.
  _unlimitedPowerups =
      boosts && boosts->activeByType(BoostManager::BoostType::UNLIMITED_POWERUPS) && boosts->unlimitedPowerupsOn();
  _fastPowerups = boosts && boosts->activeByType(BoostManager::BoostType::FAST_POWERUPS);
  bindUI();
}

void PowerupManager::onBoostToggled(int boostType, bool on) {
  if (boostType != static_cast<int>(BoostManager::BoostType::UNLIMITED_POWERUPS)) return;
  _unlimitedPowerups = on;
  bindUI();
}

void PowerupManager::bindUI() {
  _readyText = readyText(_unlimitedPowerups);
  UnlimitedPowerupsChangedEvent.invoke(_unlimitedPowerups);
}

void PowerupManager::setFill(float fill) {
  _fill = fill;
  FillChangedEvent.invoke(fill);
}

void PowerupManager::setReady(bool ready) {
  // Only real changes are announced, so a reset of a meter that was not ready stays silent;
  // setFill announces every call.
  if (_ready == ready) return;
  _ready = ready;
  ReadyChangedEvent.invoke(ready);
}

}  // namespace com::ostrevan::round
