// The end of a round: the end countdown that follows the last bingo, the round-over step and
// the reset that readies the controller for the hand-over of its results.

#include <cmath>

#include "engine/core/game_object.h"
#include "game/round/bingo_game.h"

namespace com::ostrevan::round {

void BingoGame::startRoundEnd(float delay) {
  RoundEndCountdownTickEvent.invoke(static_cast<int>(_bingoSettings.roundEndCountdownLength()));
  roundCountDown(delay);
}

void BingoGame::roundCountDown(float delay) {
  if (!gameObject()) return;
  float length = _bingoSettings.roundEndCountdownLength();
  auto lastTick = std::make_shared<int>(static_cast<int>(length));
  engine::Tween::value(gameObject(), length, 0.0f, length)
      .setDelay(delay)
      .setName("EndRoundCounter")
      .setOnUpdate([this, lastTick](float v) {
        int tick = static_cast<int>(v);
        if (tick == *lastTick) return;
        *lastTick = tick;
        RoundEndCountdownTickEvent.invoke(tick);
      })
      .setOnComplete([this] {
        if (_state == BingoGameState::ENDING) switchState(BingoGameState::GAME_OVER);
      });
}

void BingoGame::finishRound() { showGameOver(); }

void BingoGame::showGameOver() {
  if (roundOverMessage) roundOverMessage->setActive(true);
}

void BingoGame::reset() {
  _generator.regenerateAttempts = 0;
  _bingoPlace = 0;
  _currentCall = 0;
  _decreasedOdds = false;
  _superDecreasedOdds = false;
  _swapped = false;
  _fourUp = false;
  _animatingSwap = false;
  _paused = false;
  _freeDaubUsed = false;
  _doubleDaubUsed = false;
  _achievementIncremented = false;
  _suddenDeath = false;
  _roundEarnings.reset();
  _calledNumbers.clear();
  _forceEarlyWin = std::vector<int>(4, 0);
  _forceNormalWin = std::vector<int>(4, 0);
  _state = BingoGameState::WAITING;
  ResetEvent.invoke();
}

}  // namespace com::ostrevan::round
