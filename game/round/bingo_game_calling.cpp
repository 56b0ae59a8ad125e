// Ball calling: the first call a fixed time after play starts, then one ball per room delay up
// to the 74th; a call that finds no bingos left moves the round to its ending instead.

#include "engine/core/game_object.h"
#include "game/data/location_context.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "engine/core/random.h"
#include "game/data/location_sound_context.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using progression::BoostManager;
using system::Ftux;

namespace {
constexpr float PAUSED_RETRY_SECONDS = 2.0f;
constexpr float FIRST_CALL_OFFSET = 2.3f;
}  // namespace

engine::Coroutine BingoGame::firstCallDelay() {
  co_await engine::WaitForSeconds{static_cast<float>(_numberOfCards) + FIRST_CALL_OFFSET};
  callNextBall();
}

void BingoGame::callNextBall() {
  if (!shellInGame()) return;
  if (_paused) {
    later(PAUSED_RETRY_SECONDS, [this] { callNextBall(); });
    return;
  }
  if (_state == BingoGameState::ENDING || _state == BingoGameState::GAME_OVER) return;
  if (_suddenDeath) {
    enterEndingFromCalls(true);
    return;
  }
  if (_currentCall >= MAX_CALLS) {
    // Every ball has been called with bingos still left: the round ends once the opponents'
    // bingos already on their way have been counted.
    if (_pendingBingos > 0) {
      _waitingForPendingBingos = true;
      return;
    }
    enterEndingFromCalls(false);
    return;
  }

  int ball = _currentBalls[static_cast<std::size_t>(_currentCall)];
  _calledNumbers.push_back(ball);
  NumberCalledEvent.invoke(ball);
  if (Ftux::shouldShow(Ftux::MessageFlags::IN_GAME_INTRO)) later(1.0f, [this] { queueIntroTutorial(); });
  checkAutoBoosts(ball);
  _currentCall += 1;
  _roundEarnings.ballsCalled = _currentCall;
  saveProgress();
  playCallerVoice(ball);
  checkBingos();
  // After the 74th ball one more step follows, which ends the round instead of calling.
  later(_currentLocation->ballDelayForCards(_numberOfCards), [this] { callNextBall(); });
}

void BingoGame::enterEndingFromCalls(bool allowExtraBall) {
  _waitingForPendingBingos = false;
  switchState(BingoGameState::ENDING);
  ui::SoundManager::playSound(ui::SoundManager::Sound::SUDDEN_DEATH);
  auto* boosts = BoostManager::instance();
  // The extra ball is the next of the order, which after the 74th would be the 75th.
  if (allowExtraBall && _currentCall < MAX_CALLS && boosts &&
      boosts->activeByType(BoostManager::BoostType::EXTRA_BALL))
    startExtraBallSequence();
}

void BingoGame::startExtraBallSequence() {
  using engine::Ease;
  using engine::Tween;
  // The round cannot be ended by the player until the extra ball has been called.
  _extraBallPending = true;
  if (!oneMoreBallMesage) {
    later(3.75f, [this] { callOneLastBall(); });
    return;
  }
  oneMoreBallMesage->setActive(true);
  oneMoreBallMesage->rectTransform().setLocalScale({0, 0, 0});
  Tween::scale(oneMoreBallMesage, 1.0f, 0.25f).setDelay(1.0f).setEase(Ease::OutBack);
  later(1.0f, [this] { ui::SoundManager::playSound(ui::SoundManager::Sound::POWERUP_READY); });
  Tween::scale(oneMoreBallMesage, 0.0f, 0.25f).setDelay(3.5f).setEase(Ease::OutSine).setOnComplete([this] {
    if (oneMoreBallMesage) oneMoreBallMesage->setActive(false);
    callOneLastBall();
  });
}

void BingoGame::callOneLastBall() {
  if (!shellInGame() || _state == BingoGameState::GAME_OVER) {
    _extraBallPending = false;
    return;
  }
  if (_paused) {
    later(PAUSED_RETRY_SECONDS, [this] { callOneLastBall(); });
    return;
  }
  _extraBallPending = false;
  if (_currentCall >= MAX_CALLS) return;
  int ball = _currentBalls[static_cast<std::size_t>(_currentCall)];
  _calledNumbers.push_back(ball);
  NumberCalledEvent.invoke(ball);
  checkAutoBoosts(ball);
  _currentCall += 1;
  _roundEarnings.ballsCalled = _currentCall;
  saveProgress();
  playCallerVoice(ball);
  checkBingos();
}

void BingoGame::checkAutoBoosts(int currentBall) {
  auto* boosts = BoostManager::instance();
  if (!boosts || !boosts->activeByType(BoostManager::BoostType::AUTO_DAUB) || !boosts->autoDaubOn()) return;
  later(1.0f, [this, currentBall] { selectNumberAllBoards(currentBall); });
}

void BingoGame::playCallerVoice(int currentBall) {
  if (currentBall < 1 || currentBall > 75) return;
  playVoice(data::LocationSoundContext::ballVoice(currentBall));
}

void BingoGame::playVoice(data::LocationSoundContext::Voice voice) {
  auto* shell = system::MainGame::instance();
  const data::LocationSoundContext* room = shell ? shell->currentSoundContext() : nullptr;
  // A room without a caller is silent and draws nothing.
  if (!room || room->voices.empty()) return;
  auto index = static_cast<std::size_t>(voice);
  bool hasAlternate = index < room->voices.size() && room->voices[index].alternateSound != nullptr;
  bool alternate = hasAlternate && engine::Random::range(1, 10) == 9;
  if (auto* sound = ui::SoundManager::instance()) sound->playVoice(room, voice, alternate);
}

void BingoGame::queueIntroTutorial() {
  Ftux::FtuxMessage first;
  first.message = "Numbers appear here. <color=yellow>Tap the matching numbers on your card!</color>";
  first.position = Ftux::Position::BOTTOM;
  first.bypassSkip = true;
  first.onStart = [this] { _paused = true; };
  Ftux::queueMessage(std::move(first), true);

  Ftux::FtuxMessage second;
  second.message =
      "This is the number of bingos left in this round. <color=yellow>Get a bingo before they are gone!</color>";
  second.position = Ftux::Position::BOTTOM;
  second.bypassSkip = true;
  second.onComplete = [this] {
    _paused = false;
    Ftux::markComplete(Ftux::MessageFlags::IN_GAME_INTRO);
  };
  Ftux::queueMessage(std::move(second), true);
}

}  // namespace com::ostrevan::round
