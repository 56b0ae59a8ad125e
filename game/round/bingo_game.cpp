// The controller's life cycle, its state machine and what the cards ask of it.

#include "game/round/bingo_game.h"

#include "game/analytics/event_logger.h"

#include <numeric>

#include "engine/core/game_object.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/boost_manager.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using progression::AchievementManager;
using progression::BoostManager;
using system::MainGame;
using system::PopupManager;
using ui::Utils;

namespace {
// Gives the round controller its lifetime, its single access point and its state machine. The
// constructor builds the cards and wires them to the ball and reset events; `awake` then publishes
// the instance and the shell's hooks, and `start` listens to the profile, achievements and popups,
// whose events feed the round's earnings and lift the pause. `onDestroy` undoes both.
// `switchState` runs a state's entry step and then tells listeners, while `later` ties the round's
// timers to the room object.
BingoGame* g_instance = nullptr;
}  // namespace

BingoGame* BingoGame::instance() { return g_instance; }

BingoGame::BingoGame() {
  // The balls start in order, 1 to 75; the index in this list is the calling order once it is
  // shuffled.
  _currentBalls.resize(75);
  std::iota(_currentBalls.begin(), _currentBalls.end(), 1);
  for (int i = 0; i < MAX_CARDS; ++i) _boards.push_back(std::make_unique<BingoBoard>(this));
  // Sixteen sounds, indexed by the bingos left (0 to 15). The cast needs the enum's count sounds
  // to stay consecutive from `COUNT_0`.
  for (int i = 0; i <= 15; ++i)
    _countdownSounds.push_back(static_cast<ui::SoundManager::Sound>(static_cast<int>(ui::SoundManager::Sound::COUNT_0) + i));
  for (auto& board : _boards) {
    BingoBoard* b = board.get();
    NumberCalledEvent.add(b, [b](int n) { b->onNumberCalled(n); });
    ResetEvent.add(b, [b] { b->onReset(); });
    // The card reports only a position, so its index is added here for views that watch the whole
    // round.
    b->SpecialSquareSetEvent.add(this, [this, b](int position, BingoSquare::SpecialSquareType type, float delay,
                                                 bool instant) {
      SpecialSquareLaidEvent.invoke(b->boardIndex(), position, type, delay, instant);
    });
  }
}

// The comparison keeps a controller that dies late from clearing an instance that has since
// replaced it.
BingoGame::~BingoGame() {
  if (g_instance == this) g_instance = nullptr;
}

std::vector<BingoBoard*> BingoGame::boards() const {
  std::vector<BingoBoard*> out;
  for (const auto& b : _boards) out.push_back(b.get());
  return out;
}

void BingoGame::awake() {
  g_instance = this;
  if (canvas) canvas->setActive(false);
  auto& hooks = system::FeatureHooks::instance();
  // The hooks look up `g_instance` when they are called instead of capturing `this`, so they do
  // nothing once the controller is gone.
  hooks.roundControllerObject = [] { return g_instance ? g_instance->gameObject() : nullptr; };
  hooks.deactivateRound = [] {
    if (g_instance) g_instance->activate(false);
  };
  hooks.abandonRound = [] {
    if (!g_instance) return;
    analytics::EventLogger::instance().logAbandonGame();
    g_instance->abandonRound();
  };
}

void BingoGame::start() { subscribeToEvents(true); }

void BingoGame::onDestroy() {
  // Set before anything is torn down, so that `later` refuses new timers from here on.
  _destroyed = true;
  subscribeToEvents(false);
  if (g_instance == this) {
    g_instance = nullptr;
    auto& hooks = system::FeatureHooks::instance();
    hooks.roundControllerObject = nullptr;
    hooks.deactivateRound = nullptr;
    hooks.abandonRound = nullptr;
  }
}

void BingoGame::subscribeToEvents(bool subscribe) {
  // Repeated calls with the same value change nothing, so no handler is added twice.
  if (_subscribedToEvents == subscribe) return;
  _subscribedToEvents = subscribe;
  auto& profile = data::UserInfo::instance();
  auto* achievements = AchievementManager::instance();
  auto* popups = PopupManager::instance();
  if (!subscribe) {
    profile.LevelUpEvent.remove(this);
    if (achievements) {
      achievements->AchievementCompletedEvent.remove(this);
      achievements->WeeklyAchievementCompletedEvent.remove(this);
      achievements->AchievementIncrementedEvent.remove(this);
    }
    if (popups) popups->PopupClosedEvent.remove(this);
    return;
  }
  profile.LevelUpEvent.add(this, [this](int) { _roundEarnings.levelup = true; });
  if (achievements) {
    achievements->AchievementCompletedEvent.add(this, [this](const progression::AchievementContext& a) {
      _roundEarnings.completedAchievements.push_back(static_cast<int>(a.difficulty));
    });
    achievements->WeeklyAchievementCompletedEvent.add(this, [this](const progression::WeeklyAchievementContext& a) {
      _roundEarnings.completedWeeklyAchievements.push_back(a.uniqueID);
    });
    achievements->AchievementIncrementedEvent.add(
        this, [this](const progression::BaseAchievementContext&) { _achievementIncremented = true; });
  }
  if (popups) {
    // Only closing the no-powerups popup resumes the round; other popups leave the pause as it is.
    popups->PopupClosedEvent.add(this, [this](int id) {
      if (id == static_cast<int>(PopupManager::PopupId::NO_POWERUPS)) _paused = false;
    });
  }
}

bool BingoGame::shellInGame() const {
  auto* shell = MainGame::instance();
  return shell && shell->state() == MainGame::GameState::IN_GAME;
}

// Returns an empty handle when no timer was started; `scheduleBingos` relies on this to count only
// bingos that will really arrive.
engine::TweenHandle BingoGame::later(float seconds, std::function<void()> callback) {
  // Every timer of the round dies with the game room; a controller outside one waits for nothing.
  if (!gameObject() || _destroyed) return {};
  return Utils::leanSetTimeout(seconds, std::move(callback), gameObject());
}

void BingoGame::setTimeout(float seconds, std::function<void()> callback) { later(seconds, std::move(callback)); }

void BingoGame::activate(bool shouldActivate) {
  if (canvas) canvas->setActive(shouldActivate);
}

// Both state fields are set before the entry step, so code run by that step already sees the new
// state.
void BingoGame::switchState(BingoGameState stateToSet) {
  _lastState = _state;
  _state = stateToSet;
  startState(stateToSet);
  BingoGameStateChangedEvent.invoke(stateToSet);
}

void BingoGame::startState(BingoGameState state) {
  switch (state) {
    case BingoGameState::PLAYING:
      startGame();
      break;
    case BingoGameState::ENDING: {
      auto* boosts = BoostManager::instance();
      // An active extra-ball boost delays the round's end by 5 seconds; otherwise it starts with
      // no delay.
      bool extraBall = boosts && boosts->activeByType(BoostManager::BoostType::EXTRA_BALL);
      startRoundEnd(extraBall ? 5.0f : 0.0f);
      break;
    }
    case BingoGameState::GAME_OVER:
      finishRound();
      break;
    default:
      break;
  }
}

}  // namespace com::ostrevan::round
