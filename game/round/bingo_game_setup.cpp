// Setting a round up: the ticket charge, the rigging, the ball shuffle, the generation of every
// card, the card layout and the start of play.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/event_logger.h"
#include "game/analytics/experiment_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/shell/curtain.h"
#include "game/shell/main_game.h"
#include "game/ui/sound_manager.h"
#include "game/social/leaderboard_manager.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

using analytics::AnalyticsManager;
using analytics::EventLogger;
using analytics::ExperimentManager;
using progression::BoostManager;
using social::LeaderboardManager;
using ui::Utils;

namespace {
/// The screen-shape factor of the reference 16:9 screen.
constexpr float kScaleDelta = 1.0f;

// Changes only y and keeps x. Like the helpers below it ignores a null object, so layout code can
// run on a screen that lacks some of the parts.
void setLocalY(engine::GameObject* object, float y) {
  if (!object) return;
  auto p = object->rectTransform().anchoredPosition();
  object->rectTransform().setAnchoredPosition({p.x, y});
}
void setLocalX(engine::GameObject* object, float x) {
  if (!object) return;
  auto p = object->rectTransform().anchoredPosition();
  object->rectTransform().setAnchoredPosition({x, p.y});
}
void setScale(engine::GameObject* object, float s) {
  if (object) object->rectTransform().setLocalScale({s, s, s});
}
void setShown(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
// Falls back to 0 when the marker is missing, which places whatever is aligned to it at the
// anchor's own origin.
float centreX(engine::GameObject* marker) { return marker ? marker->rectTransform().anchoredPosition().x : 0.0f; }
}  // namespace

// Checks everything before changing anything: on false no field has been touched and no ticket
// taken. On success the cards are ready when it returns, but play begins half a second later
// through the scheduled switch to PLAYING.
bool BingoGame::init(std::shared_ptr<data::LocationContext> location, int numberOfCards, int betPerCard, bool maxBet) {
  if (_destroyed) return false;
  auto& profile = data::UserInfo::instance();
  if (!location) {
    engine::Log::error("A round cannot start without a room.");
    return false;
  }
  if (numberOfCards < 1 || numberOfCards > MAX_CARDS) {
    engine::Log::error("A round cannot start with {} cards.", numberOfCards);
    return false;
  }
  // The whole price must be covered: 3 cards at 5 tickets need 15. A bet of 0 passes, a negative
  // one would add tickets when charged and is refused.
  if (betPerCard < 0 || profile.Tickets() < numberOfCards * betPerCard) {
    engine::Log::error("A round of {} cards at {} tickets is more than the player's {} tickets.", numberOfCards,
                       betPerCard, profile.Tickets());
    return false;
  }

  _currentLocation = std::move(location);
  _numberOfCards = numberOfCards;
  _betPerCard = betPerCard;
  _maxBetBonus = maxBet;
  const auto& costs = _currentLocation->cardTicketCosts();
  auto cost = std::find(costs.begin(), costs.end(), betPerCard);
  // Position of the bet in the room's price list, or -1 if the room does not list it. With prices
  // 1, 2, 5 a bet of 5 gives index 2.
  _betIndex = cost == costs.end() ? -1 : static_cast<int>(cost - costs.begin());

  applyCustomUI();
  if (auto* shell = system::MainGame::instance()) {
    if (auto* sound = ui::SoundManager::instance()) sound->playMusic(shell->currentSoundContext());
  }
  if (auto* curtain = system::Curtain::instance()) curtain->openCurtain();

  // Charged before generateGame, so the odds there are chosen from the ticket count left after
  // paying.
  profile.setTickets(profile.Tickets() - numberOfCards * betPerCard);

  setupCards();
  // These three steps depend on their order. generateGame rolls the forced-win marks, shuffleBalls
  // fixes the ball order, and generateBoards builds the cards from both. Shuffling after the cards
  // were built would leave them made for an order that is no longer called.
  generateGame();
  shuffleBalls();
  generateBoards();

  later(0.5f, [this] {
    switchState(BingoGameState::PLAYING);
    playVoice(data::LocationSoundContext::Voice::READY);
  });

  AnalyticsManager::LogEvent("PlayLocation", playLocationParameters());
  EventLogger::instance().logStartingRound(_currentLocation->location(), _betPerCard, _numberOfCards, maxBet);

  InitEvent.invoke();
  activate(true);
  auto* leaderboard = LeaderboardManager::instance();
  // Remembered now because startGame runs later: it adds to the leaderboard score only if the
  // leaderboard was already valid when the round was set up.
  _startedWithValidLeaderboard =
      leaderboard && leaderboard->getLeaderboardStatus() == LeaderboardManager::LeaderboardStatus::VALID;
  positionActiveBoostDisplay(true);
  return true;
}

std::map<std::string, std::string> BingoGame::playLocationParameters() const {
  auto& profile = data::UserInfo::instance();
  int tickets = profile.Tickets();
  // Rounds down to a multiple of ten, also below zero, where integer division alone would round
  // towards zero. 47 gives 40; -3 gives -((3 + 9) / 10 * 10) = -10, and -10 stays -10.
  int tier = tickets >= 0 ? tickets / 10 * 10 : -((-tickets + 9) / 10 * 10);
  return {
      {"Location", _currentLocation ? _currentLocation->name() : ""},
      {"CardsPlayed", std::to_string(_numberOfCards)},
      {"BoostLevel", std::to_string(_betIndex)},
      {"MaxBet", _maxBetBonus ? "True" : "False"},
      {"FirstSession", profile.firstSession() ? "True" : "False"},
      {"PlayerLevel", std::to_string(profile.Level())},
      {"PlayerVIPLevel", data::VipExtensions::toString(profile.VipTier()).value_or("")},
      {"PlayerIsPurchaser", profile.isPurchaser() ? "True" : "False"},
      {"TicketTier", std::to_string(tier)},
  };
}

// Draws the number of bingos in the round, updates the losing streak and cards-played count, then
// picks the odds and rolls which cards are marked for an early or normal win. It only fills the
// marks; generateBoards applies them.
void BingoGame::generateGame() {
  auto& prefs = platform::PreferenceStore::instance();
  auto& profile = data::UserInfo::instance();

  _bingosRemaining = RoundOdds::drawTotalBingos(_bingoSettings);

  int streak = static_cast<int>(prefs.getInt(LOSE_STREAK_KEY, 0));
  // Uses the streak as it stood before this round; this round's cards are added to the stored
  // value only afterwards.
  int streakCard = RoundOdds::drawStreakCard(streak, _numberOfCards);
  // Counted before the round is played: the player's first bingo sets it back to 0.
  prefs.setInt(LOSE_STREAK_KEY, streak + _numberOfCards);

  // Raised before the force marks are rolled, so the count passed to rollForceMarks already
  // includes this round's cards.
  profile.collections.cardsPlayed += _numberOfCards;
  profile.save(true);

  auto odds = RoundOdds::chooseOddsColumn(_bingoSettings, profile.winRatio(), profile.Tickets(),
                                          profile.hasRecentlyPurchasedKey("lastTicketPurchase"));
  _decreasedOdds = odds.decreasedOdds;
  _superDecreasedOdds = odds.superDecreasedOdds;
  RoundOdds::rollForceMarks(_bingoSettings, odds.column, _numberOfCards, streakCard, profile.collections.cardsPlayed,
                            _forceEarlyWin, _forceNormalWin);
}

// Fixes the order of the whole round in one go. Calling a ball later only reads the entry at
// _currentCall, so this must not run again once cards have been built from the order.
void BingoGame::shuffleBalls() { Utils::shuffle(_currentBalls); }

// Builds cards 0 up to, but not including, _numberOfCards and keeps the report. The number of
// cards that should win is added to the earnings, not assigned, so reset has to clear it between
// rounds.
void BingoGame::generateBoards() {
  _generationReport = _generator.generateBoards(boards(), 0, _numberOfCards, _currentBalls, _forceEarlyWin,
                                                _forceNormalWin, _bingoSettings);
  _roundEarnings.shouldWin += _generationReport.shouldWin;
}

// Rebuilds a single card through the one-element range from board to board + 1, against the same
// ball order and the same marks. Its report adds to shouldWin but does not replace
// _generationReport.
void BingoGame::generateBoard(int board) {
  auto report = _generator.generateBoards(boards(), board, board + 1, _currentBalls, _forceEarlyWin, _forceNormalWin,
                                          _bingoSettings);
  _roundEarnings.shouldWin += report.shouldWin;
}

// Begins the play itself: copies the round's terms into the earnings, books the leaderboard score,
// lays the special squares and starts the wait for the first ball. It relies on the room, bet and
// card count set by init.
void BingoGame::startGame() {
  if (_currentLocation && _currentLocation->location() == data::Location::BINGO_ACADEMY) {
    auto* boosts = BoostManager::instance();
    // In this room a player without an active daub hint gets three minutes of it, provided the
    // experiment is on. A hint that is already running is not extended.
    if (boosts && !boosts->activeByType(BoostManager::BoostType::DAUB_HINT) &&
        ExperimentManager::GetExperimentValue("FTUX_DAUB_HINTS_ON"))
      boosts->addMinutesByType(BoostManager::BoostType::DAUB_HINT, 3, false);
  }

  if (_currentLocation) {
    // The room's rates are copied into the earnings, so the record carries them without needing
    // the room again.
    _roundEarnings.location = _currentLocation->location();
    _roundEarnings.locationCoinsPerCoinSquare = _currentLocation->coinsPerCoinSquare();
    _roundEarnings.locationCoinsPerBingoPlace = _currentLocation->coinsPerBingoPlace();
  }
  _roundEarnings.betPerCard = _betPerCard;
  _roundEarnings.cardsPlayed = _numberOfCards;

  if (auto* leaderboard = LeaderboardManager::instance()) {
    if (const auto* user = leaderboard->user()) {
      // The old rank and score are read before incrementScore below; afterwards they could already
      // include this round's points.
      _roundEarnings.leaderboard_rank_old = user->rank;
      _roundEarnings.leaderboard_score_old = user->score;
    }
    if (_startedWithValidLeaderboard)
      _roundEarnings.leaderboard_score_delta += leaderboard->incrementScore(_numberOfCards * _betPerCard);
  }

  // Saved once the earnings hold the terms of the round and before any square can be paid.
  saveProgress();
  laySpecialSquaresForRound();
  if (gameObject() && gameObject()->activeInHierarchy()) startCoroutine(firstCallDelay());
}

// ---- Card layout ------------------------------------------------------------------------

void BingoGame::setupCards() {
  float f = _numberOfCards == 1 ? 1.0f : kScaleDelta;
  setScale(boardsContainer1, 0.9f * f);
  // Two cards fit into the first container. From three cards on, the second container is needed
  // too, and with it the buttons that swap the two or show them together.
  bool twoContainers = _numberOfCards > 2;
  setShown(boardsContainer2, twoContainers);
  setShown(swapButton, twoContainers);
  setShown(fourUpButton, twoContainers);
  setScale(boardsContainer2, 0.25f);
  if (!Utils::AboutEqual(f, 1.0f)) {
    setLocalY(boardsContainer1, _numberOfCards < 3 ? -98.0f : -45.0f);
    setLocalY(boardsContainer2, -693.0f);
    float x = centreX(centerBoardPos);
    setLocalX(boardsContainer1, x);
    setLocalX(swapButton, x);
    setLocalX(boardsContainer2, x);
  }
  // Restores the layout the player last chose with toggleFourUp, but only when there is a second
  // container to show.
  if (platform::PreferenceStore::instance().getInt(FOUR_UP_KEY, 0) == 1 && _numberOfCards > 2) setFourUp();
}

// Places both containers at equal size at once, without animation. Positions and scales match the
// end points of the animation in toggleFourUp, so the two must be changed together.
void BingoGame::setFourUp() {
  _fourUp = true;
  _swapped = false;
  setShown(swapButton, false);
  float x = centreX(centerBoardPos);
  setLocalY(boardsContainer1, 155.0f);
  setLocalY(boardsContainer2, -360.0f);
  setLocalX(boardsContainer1, x);
  setLocalX(boardsContainer2, x);
  setScale(boardsContainer1, 0.47f);
  setScale(boardsContainer2, 0.47f);
}

// Exchanges the large and the small container. _swapped means that the second container is the
// large one; it is flipped first and all targets below are computed from the new value.
void BingoGame::swapCards() {
  if (_numberOfCards <= 2 || _state == BingoGameState::GAME_OVER || _animatingSwap) return;
  _fourUp = false;
  _swapped = !_swapped;
  setShown(swapButton, true);
  engine::GameObject* large = _swapped ? boardsContainer2 : boardsContainer1;
  if (large) large->setAsFirstSibling();
  if (!boardsContainer1 || !boardsContainer2) return;
  // Set only after both containers are known to exist, because nothing but the completion of the
  // last tween clears it. Set any earlier, a missing container would block every later swap.
  _animatingSwap = true;
  float f = kScaleDelta;
  float x = centreX(centerBoardPos);
  using engine::Ease;
  using engine::Tween;
  // The large place is at y -45, the small one at -693. On the first swap container 1 goes down
  // and shrinks to 0.25 while container 2 comes up and grows to 0.9.
  Tween::moveLocal(boardsContainer1, {x, _swapped ? -693.0f : -45.0f}, 0.25f).setEase(Ease::OutQuad);
  Tween::moveLocal(boardsContainer2, {x, _swapped ? -45.0f : -693.0f}, 0.25f).setEase(Ease::OutQuad);
  Tween::scale(boardsContainer1, _swapped ? 0.25f : 0.9f * f, 0.25f).setEase(Ease::OutQuad);
  float large2 = _numberOfCards == 3 ? 0.9f : 0.9f * f;
  Tween::scale(boardsContainer2, _swapped ? large2 : 0.25f, 0.25f).setEase(Ease::OutQuad).setOnComplete([this] {
    _animatingSwap = false;
  });
}

void BingoGame::toggleFourUp() {
  // A toggle during a running animation would start tweens against those still moving the same
  // containers.
  if (_animatingSwap) return;
  _fourUp = !_fourUp;
  // Stored at once, so setupCards finds the choice in the next round.
  platform::PreferenceStore::instance().setInt(FOUR_UP_KEY, _fourUp ? 1 : 0);
  if (!_fourUp) {
    // Leaving four-up is a swap back to one large container.
    _swapped = !_swapped;
    // swapCards flips _swapped again, so the two flips cancel out. Four-up leaves it false: it
    // becomes true here, then false in swapCards, and container 1 ends up large.
    swapCards();
    setShown(swapButton, true);
    return;
  }
  setShown(swapButton, false);
  _swapped = false;
  if (!boardsContainer1 || !boardsContainer2) return;
  _animatingSwap = true;
  float x = centreX(centerBoardPos);
  using engine::Ease;
  using engine::Tween;
  Tween::moveLocal(boardsContainer1, {x, 155.0f}, 0.25f).setEase(Ease::OutQuad);
  Tween::moveLocal(boardsContainer2, {x, -360.0f}, 0.1f).setEase(Ease::OutQuad);
  Tween::scale(boardsContainer1, 0.47f, 0.1f).setEase(Ease::OutQuad);
  Tween::scale(boardsContainer2, 0.47f, 0.1f).setEase(Ease::OutQuad).setOnComplete([this] { _animatingSwap = false; });
}

void BingoGame::applyCustomUI() {
  // A room's own card frame comes from its custom-UI package, which the round screen loads.
}

// Centres the boost display between its two anchors: with anchors at x -300 and 100 it goes to
// -100. A round's setup places it at once, other callers can let it glide.
void BingoGame::positionActiveBoostDisplay(bool instant) {
  if (!_activeBoostDisplayRect || !_activeBoostLeftAnchor || !_activeBoostRightAnchor) return;
  // Cancelled first, also for an instant placement, since a tween still running would pull the
  // display away from its new place.
  engine::Tween::cancelByName("activeBoostTween");
  float x = (_activeBoostLeftAnchor->rectTransform().anchoredPosition().x +
             _activeBoostRightAnchor->rectTransform().anchoredPosition().x) /
            2.0f;
  if (instant) {
    setLocalX(_activeBoostDisplayRect, x);
    return;
  }
  engine::Tween::moveLocalX(_activeBoostDisplayRect, x, 0.25f).setEase(engine::Ease::OutQuad).setName("activeBoostTween");
}

}  // namespace com::ostrevan::round
