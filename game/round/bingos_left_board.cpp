/*
 * Shows the winners-left count and later the end countdown, driven by four events of the bound
 * round controller. onInit sets the panel up for a round, and each bingo refreshes the number from
 * the controller instead of from the event's arguments. The ENDING state swaps the count for the
 * countdown through a timer, and _oneMoreDelaying tells the tick and tap handlers to hold back
 * until that swap is done.
 */
#include "game/round/bingos_left_board.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/text.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/round/round_stat_tracker.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;
using State = BingoGame::BingoGameState;

namespace {

void setText(engine::GameObject* o, const std::string& value) {
  if (!o) return;
  if (auto* t = o->getComponent<engine::ui::Text>()) t->setText(value);
}

void shown(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// From 10 upwards the factor is 1, which leaves nothing to see: going from 11 to 10 has no pop,
// while 10 to 9 starts at 1.5 and 5 to 4 at 2.5.
float BingosLeftBoard::popFactor(int bingosLeft) {
  if (bingosLeft <= 4) return 2.5f;
  if (bingosLeft <= 9) return 1.5f;
  return 1.0f;
}

const char* BingosLeftBoard::titleFor(int bingosLeft) { return bingosLeft == 1 ? "Winner\nLeft!" : "Winners\nLeft!"; }

void BingosLeftBoard::bind(BingoGame* game) {
  // The old controller must be left before the pointer changes, since removal works on whatever
  // _bingoGame holds at that moment.
  subscribeToEvents(false);
  _bingoGame = game;
  subscribeToEvents(true);
}

void BingosLeftBoard::subscribeToEvents(bool subscribe) {
  // Without a controller the flag stays as it was, so a later call can still subscribe; the flag
  // also stops handlers from being added twice.
  if (subscribe == _subscribedToEvents || !_bingoGame) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    _bingoGame->BingoIncrementedEvent.add(this, [this](bool l, int p, int b) { onBingoIncremented(l, p, b); });
    _bingoGame->BingoGameStateChangedEvent.add(this, [this](State s) { onBingoGameStateChanged(static_cast<int>(s)); });
    _bingoGame->RoundEndCountdownTickEvent.add(this, [this](int t) { onRoundEndCountdownTick(t); });
    _bingoGame->InitEvent.add(this, [this] { onInit(); });
  } else {
    _bingoGame->BingoIncrementedEvent.remove(this);
    _bingoGame->BingoGameStateChangedEvent.remove(this);
    _bingoGame->RoundEndCountdownTickEvent.remove(this);
    _bingoGame->InitEvent.remove(this);
  }
}

void BingosLeftBoard::onInit() {
  _oneMoreDelaying = false;
  // Setting the last number first makes the refresh below see no change, so a new round opens
  // without a pop.
  _lastNumber = _bingoGame ? _bingoGame->bingosRemaining() : 0;
  shown(bingosLeftText, true);
  shown(bingosLeftTitleText, true);
  shown(roundEndCountdownText, false);
  shown(roundEndText, false);
  onBingoIncremented(false, 0, -1);
  if (bingosLeftText) bingosLeftText->rectTransform().setLocalScale({1, 1, 1});
}

void BingosLeftBoard::onBingoIncremented(bool, int, int) {
  if (!_bingoGame) return;
  int left = _bingoGame->bingosRemaining();
  if (left < 0) return;
  setText(bingosLeftText, RoundStatTracker::formatAmount(left));
  setText(bingosLeftTitleText, titleFor(left));
  if (left != _lastNumber && bingosLeftText) {
    bingosLeftText->rectTransform().setLocalScale({1, 1, 1});
    float f = popFactor(left);
    Tween::scale(bingosLeftText, 1.0f, 0.35f).setFrom(engine::Vector3{f, f, 1}).setEase(Ease::OutQuad);
  }
  _lastNumber = left;
}

void BingosLeftBoard::onBingoGameStateChanged(int newState) {
  if (newState == static_cast<int>(State::GAME_OVER)) {
    shown(roundEndText, false);
    return;
  }
  if (newState != static_cast<int>(State::ENDING)) return;
  bool extraBall = false;
  if (extraBallActive) {
    extraBall = extraBallActive();
  } else if (auto* boosts = progression::BoostManager::instance()) {
    extraBall = boosts->activeByType(progression::BoostManager::BoostType::EXTRA_BALL);
  }
  if (extraBall) {
    shown(bingosLeftText, false);
    shown(bingosLeftTitleText, false);
    shown(roundEndCountdownText, true);
    setText(roundEndCountdownText, ONE_MORE_TEXT);
    _oneMoreDelaying = true;
  }
  // If ENDING arrives again during the wait, the counter goes from 1 to 2, say, and the first
  // timer, which still holds 1, returns without touching the panel.
  int generation = ++_endingGeneration;
  ui::Utils::leanSetTimeout(
      extraBall ? 5.0f : 0.0f,
      [this, generation, extraBall] {
        if (generation != _endingGeneration) return;
        shown(bingosLeftText, false);
        shown(bingosLeftTitleText, false);
        shown(roundEndCountdownText, true);
        shown(roundEndText, true);
        _oneMoreDelaying = false;
        // The countdown may already have ticked to the value it holds next (or the tick that
        // follows may repeat the last one, which the board ignores): show the latest tick now,
        // so "ONE MORE!" never stays beside the end text.
        if (extraBall && _lastCountdownTick >= 0)
          setText(roundEndCountdownText, RoundStatTracker::formatAmount(_lastCountdownTick));
      },
      gameObject());
}

void BingosLeftBoard::onRoundEndCountdownTick(int tick) {
  if (tick == _lastCountdownTick) return;
  _lastCountdownTick = tick;
  if (tick <= 5 && roundEndCountdownText) {
    // From 5 down, each new tick jumps to double size and shrinks back within 0.25 seconds.
    roundEndCountdownText->rectTransform().setLocalScale({2, 2, 1});
    Tween::scale(roundEndCountdownText, 1.0f, 0.25f).setEase(Ease::OutQuad);
  }
  // While "ONE MORE!" shows, the tick is kept for the end of that phase.
  if (!_oneMoreDelaying) setText(roundEndCountdownText, RoundStatTracker::formatAmount(tick));
}

void BingosLeftBoard::onEarlyEndClick() {
  BingoGame* game = BingoGame::instance();
  // The state is checked at the tap itself, so one that comes before ENDING or during the one-more
  // wait is dropped and not kept for later.
  if (!game || game->state() != State::ENDING || _oneMoreDelaying) return;
  game->endRoundEarly();
}

}  // namespace com::ostrevan::round
