// The end of a round: the end countdown that follows the last bingo, the player's early end and
// the abandon, the daub-security claim of missed lines, the round-over banner, the transition
// and the hand-over of the results (or the refund of a round too short to count), and the reset.

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/data/location_context.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/shell/curtain.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/main_lobby.h"
#include "game/social/buddy_challenge_manager.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::round {

using progression::BoostManager;
using system::Ftux;

namespace {
constexpr const char* kCountdownName = "EndRoundCounter";
// Seconds the banner is held back when at least one card had a missed line; with none it waits the
// shorter time below.
constexpr float kMissedLineWait = 5.0f;
constexpr float kNothingMissedWait = 2.0f;
constexpr float kTransitionDelay = 0.5f;
}  // namespace

// Announces the full countdown length at once, before the delay and before any tutorial, so a
// display can show it while nothing is running yet. The real countdown starts either directly or
// from the tutorial's completion, never both.
void BingoGame::startRoundEnd(float delay) {
  RoundEndCountdownTickEvent.invoke(static_cast<int>(_bingoSettings.roundEndCountdownLength()));
  if (Ftux::shouldShow(Ftux::MessageFlags::IN_GAME_ROUND_OVER)) {
    queueRoundOverTutorial(delay);
    return;
  }
  roundCountDown(delay);
}

void BingoGame::queueRoundOverTutorial(float delay) {
  Ftux::FtuxMessage message;
  message.message =
      "The round is over! You have extra time to daub any squares you missed. <color=yellow>When you're finished, "
      "tap here.</color>";
  message.position = Ftux::Position::BOTTOM;
  message.bypassSkip = true;
  // The delay is captured by value because this runs long after the method has returned. The
  // countdown does not start until the message completes, so reading it costs the player no
  // daubing time.
  message.onComplete = [this, delay] {
    roundCountDown(delay);
    Ftux::markComplete(Ftux::MessageFlags::IN_GAME_ROUND_OVER);
  };
  Ftux::queueMessage(std::move(message), true);
}

void BingoGame::roundCountDown(float delay) {
  // Without a live game object there is nothing for the tween to run on, so no countdown starts.
  if (!gameObject() || _destroyed) return;
  float length = _bingoSettings.roundEndCountdownLength();
  // The entry step has already announced the whole length: starting from it means the tween's
  // first update does not announce it a second time in a row.
  auto lastTick = std::make_shared<int>(static_cast<int>(length));
  // Runs from the length down to 0 over as many seconds, so the value is the number of seconds
  // left.
  engine::Tween::value(gameObject(), length, 0.0f, length)
      .setDelay(delay)
      .setName(kCountdownName)
      .setOnUpdate([this, lastTick](float v) {
        BingoGame* self = this;
        std::shared_ptr<int> last = lastTick;
        bool over = _state == BingoGameState::GAME_OVER;
        // Cancelling frees this very callback, so nothing of it is touched after that.
        if (over) {
          engine::Tween::cancelByName(kCountdownName);
          v = 0.0f;
        }
        // Truncation yields whole seconds, and only a change is announced. With a length of 10, a
        // value of 9.98 gives 9 and fires, 9.5 gives 9 again and is skipped.
        int tick = static_cast<int>(v);
        if (tick == *last) return;
        *last = tick;
        self->RoundEndCountdownTickEvent.invoke(tick);
      })
      .setOnComplete([this] {
        // The round may already be over through endRoundEarly or abandonRound; the check keeps the
        // state from being entered twice.
        if (_state != BingoGameState::GAME_OVER) switchState(BingoGameState::GAME_OVER);
      });
}

// Lets the player skip the rest of the end countdown. It works only in ENDING and not while an
// extra ball is still to be called; the return value tells the caller whether the round was ended.
bool BingoGame::endRoundEarly() {
  if (_state != BingoGameState::ENDING || _extraBallPending) return false;
  switchState(BingoGameState::GAME_OVER);
  return true;
}

// Unlike endRoundEarly this works from any state except GAME_OVER, even with an extra ball
// pending: callOneLastBall sees GAME_OVER and drops the ball.
void BingoGame::abandonRound() {
  if (_state == BingoGameState::GAME_OVER) return;
  engine::Log::info("The player abandoned the round at ball {}.", _currentCall);
  ui::SoundManager::playSound(ui::SoundManager::Sound::ERROR);
  switchState(BingoGameState::GAME_OVER);
}

// Leads into the results sequence once per round: _handedOver blocks a second entry until reset
// clears it. Daub security, when active and switched on, first checks the cards for missed lines.
void BingoGame::finishRound() {
  if (_handedOver) return;
  _handedOver = true;
  auto* boosts = BoostManager::instance();
  bool security =
      boosts && boosts->activeByType(BoostManager::BoostType::DAUB_SECURITY) && boosts->daubSecurityOn();
  // A round headed for a refund claims nothing, so that the claim cannot turn it into a paid one.
  if (!security || refundable()) {
    showGameOver();
    return;
  }
  bool missed = false;
  // Each card is checked, not just the first hit, because MissedLineEvent is raised separately for
  // every card with a missed line.
  for (int i = 0; i < _numberOfCards && i < MAX_CARDS; ++i) {
    if (!board(i).checkForMissedBingos()) continue;
    missed = true;
    MissedLineEvent.invoke(i);
  }
  // If the delayed call could not be scheduled, the banner is shown at once; otherwise the round
  // would stop here and never reach its results.
  if (!later(missed ? kMissedLineWait : kNothingMissedWait, [this] { showGameOver(); }).isRunning()) showGameOver();
}

void BingoGame::showGameOver() {
  if (auto* sound = ui::SoundManager::instance()) sound->stopMusic();
  if (roundOverMessage) {
    roundOverMessage->setActive(true);
    roundOverMessage->rectTransform().setLocalScale({0, 0, 0});
    engine::Tween::scale(roundOverMessage, 1.0f, 0.25f).setEase(engine::Ease::OutBack);
  }
  RoundOverShownEvent.invoke();
  playVoice(data::LocationSoundContext::Voice::OVER);

  // A round counts for achievements and buddy challenges if it earned anything or went past the
  // refund limit in balls. An empty round that stopped at or below that limit gives no credit.
  if (!_roundEarnings.isEmpty() || _currentCall > RoundResultsHandOver::REFUND_MAX_BALLS) {
    const data::LocationContext* room = _currentLocation.get();
    if (auto* achievements = progression::AchievementManager::instance()) {
      achievements->tryFullCompleteAchievement("play", room);
      if (_numberOfCards > 1) achievements->tryFullCompleteAchievement("multi_card", room);
      if (_maxBetBonus) achievements->tryFullCompleteAchievement("maxbet", room);
    }
    if (auto* buddy = social::BuddyChallengeManager::instance()) {
      buddy->tryCompleteChallenge(social::ChallengeContext::ChallengeTrait::ROUND, 1);
      buddy->tryCompleteChallenge(social::ChallengeContext::ChallengeTrait::CARD, _numberOfCards);
    }
  }
  // Same fallback as in finishRound: without a running timer the transition starts immediately.
  if (!later(kTransitionDelay, [this] { transitionToResults(); }).isRunning()) transitionToResults();
}

// Picks one of three ways to decideResults: the VIP transition when the lobby is in its VIP state
// and the hook is set, the curtain outside VIP, or straight away. A VIP round without the hook
// takes the last way, even if a curtain exists.
void BingoGame::transitionToResults() {
  auto& hooks = system::FeatureHooks::instance();
  auto* lobby = system::MainLobby::instance();
  bool vip = lobby && lobby->lobbyState() == system::MainLobby::LobbyState::VIP;
  if (vip && hooks.showVipTransition) {
    hooks.showVipTransition([this] {
      auto& h = system::FeatureHooks::instance();
      if (h.showVipRoundBackground) h.showVipRoundBackground(true);
      decideResults();
    });
  } else if (auto* curtain = system::Curtain::instance(); curtain && !vip) {
    curtain->closeCurtain([this] { decideResults(); });
  } else {
    // Saved before the results here, because decideResults ends in reset, which empties the
    // earnings.
    saveProgress();
    decideResults();
    return;
  }
  saveProgress();
}

// Hands over the earnings and only then resets. The order matters: reset clears the earnings, the
// call count and the achievement flag that the hand-over reads. The outcome stays in
// _lastHandOver, which reset leaves alone.
void BingoGame::decideResults() {
  _lastHandOver = RoundResultsHandOver::apply(_roundEarnings, _currentCall, _achievementIncremented, _numberOfCards,
                                              _betPerCard, _betIndex, _handOverServices);
  if (roundOverMessage) roundOverMessage->setActive(false);
  reset();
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
  _extraBallPending = false;
  _handedOver = false;
  _roundEarnings.reset();
  _calledNumbers.clear();
  _forceEarlyWin = std::vector<int>(4, 0);
  _forceNormalWin = std::vector<int>(4, 0);
  // Assigned directly instead of through switchState, so going back to WAITING is not handled as a
  // state change; ResetEvent, raised once the fields are back at their start values, is the signal
  // for listeners.
  _state = BingoGameState::WAITING;
  ResetEvent.invoke();
}

}  // namespace com::ostrevan::round
