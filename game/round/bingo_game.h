#pragma once
// The round controller: one component in the game-room object of each round. It charges the
// tickets, decides which cards are forced to win early, win normally or lose, shuffles the
// balls and builds every card to meet its decision; it calls the balls on the room's timer,
// schedules the simulated opponents' bingos, counts every bingo with its place and pays the
// player's lines; it saves the round's earnings as it goes.
//
// The sources are split by concern: bingo_game.cpp (life cycle, state, what the cards ask),
// bingo_game_setup.cpp (set-up, rigging, generation, layout), bingo_game_calling.cpp (ball
// calling), bingo_game_bingos.cpp (bingos, places, payouts, daubs), bingo_game_end.cpp (the
// end of the round). The rules it applies live in plain classes (BingoBoard, BoardGenerator,
// RoundOdds) that run without the engine.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/tween.h"
#include "game/round/bingo_board.h"
#include "game/round/bingo_settings.h"
#include "game/round/bingo_square.h"
#include "game/round/board_generator.h"
#include "game/round/powerup_manager.h"
#include "game/round/round_earnings_context.h"
#include "game/data/location_sound_context.h"
#include "game/round/round_odds.h"
#include "game/round/round_results_hand_over.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::data {
class LocationContext;
class SettingsContext;
}

namespace com::ostrevan::round {

class BingoGame : public engine::Component, public BingoBoard::Host {
 public:
  static constexpr int BASE_TOTAL_BINGOS = RoundOdds::BASE_TOTAL_BINGOS;
  /// Balls called at most: the 75th number of the order is never called.
  static constexpr int MAX_CALLS = 74;
  static constexpr int MAX_CARDS = 4;
  static constexpr const char* LOSE_STREAK_KEY = "loseStreak";
  static constexpr const char* FOUR_UP_KEY = "four_up";

  enum class BingoGameState : int { WAITING = 0, PAUSED = 1, PLAYING = 2, ENDING = 3, GAME_OVER = 4 };

  BingoGame();
  ~BingoGame() override;

  /// The running round's controller; none while no game room exists.
  static BingoGame* instance();

  // ---- Events -------------------------------------------------------------------------
  using OnNumberCalled = engine::Event<int>;
  using OnBingoIncremented = engine::Event<bool, int, int>;
  using OnNumberWon = engine::Event<int>;
  using OnSpecialSqaureWon = engine::Event<BingoSquare::SpecialSquareType>;
  using OnPowerupUsed = engine::Event<PowerupManager::Powerup>;
  using OnRoundStatsGained = engine::Event<>;
  using OnBingoGameStateChanged = engine::Event<BingoGameState>;
  using OnRoundEndCountdownTick = engine::Event<int>;
  using OnReset = engine::Event<>;
  using OnInit = engine::Event<>;

  /// A ball is called.
  OnNumberCalled NumberCalledEvent;
  /// A bingo is counted: the local player's?, its place from 0, the card (-1 for an opponent).
  OnBingoIncremented BingoIncrementedEvent;
  /// A called number was daubed correctly on some card.
  OnNumberWon NumberWonEvent;
  OnSpecialSqaureWon SpecialSquareWonEvent;
  OnPowerupUsed PowerupUsedEvent;
  /// The round's earnings changed.
  OnRoundStatsGained RoundStatsGainedEvent;
  /// After every state switch, once the new state's entry step has run.
  OnBingoGameStateChanged BingoGameStateChangedEvent;
  OnRoundEndCountdownTick RoundEndCountdownTickEvent;
  OnReset ResetEvent;
  /// Near the end of `init`, once the cards are built.
  OnInit InitEvent;

  // Events for the round's views, with the card and square they concern.
  /// A special square was laid on a card: card, position, kind, appear delay, quiet appearance.
  engine::Event<int, int, BingoSquare::SpecialSquareType, float, bool> SpecialSquareLaidEvent;
  /// A daubed special square paid: card, position, kind, amount (coins, tickets, experience,
  /// pieces, currency; 1 for a chest, 0 for an insta-win, whose bingo is its payment).
  engine::Event<int, int, BingoSquare::SpecialSquareType, int> SpecialSquarePaidEvent;
  /// The daub-security claim found a missed line on a card (its numbers are being daubed).
  engine::Event<int> MissedLineEvent;
  /// The round-over banner shows.
  engine::Event<> RoundOverShownEvent;

  // ---- Set-up -------------------------------------------------------------------------
  /// Starts a round. Refused, with a log and nothing charged, without a room, with a card
  /// count outside 1 to 4, or when the tickets do not cover the cards.
  bool init(std::shared_ptr<data::LocationContext> location, int numberOfCards, int betPerCard, bool maxBet);
  void activate(bool shouldActivate);
  void switchState(BingoGameState stateToSet);
  void endState(BingoGameState) {}
  void pause(bool on) { _paused = on; }

  void setupCards();
  void setFourUp();
  void swapCards();
  void toggleFourUp();

  void generateGame();
  void shuffleBalls();
  void generateBoard(int board);
  void generateBoards();
  /// The entry step of PLAYING.
  void startGame();

  /// Lays out the round's special squares on plain squares of the active cards. `forceStamps`:
  /// pieces still needed per rank index in the tutorial room, none elsewhere.
  void setSpecialSquares(std::optional<std::vector<int>> forceStamps, bool forceChest, bool forceEpicChest);
  /// What the tutorial room still needs for its first stamp completion (8 counts, RED to GOLD);
  /// set by the stamp collections. Without it the tutorial's stamps come from the odds.
  static std::function<std::vector<int>(const data::LocationContext&)>& tutorialStampsNeeded();
  /// The game's tuning table (stamp odds and stamp colour odds), replaced by the content
  /// manifest's when it arrives.
  static data::SettingsContext& tuningSettings();
  void applyCustomUI();
  void positionActiveBoostDisplay(bool instant);
  /// The analytics parameters of the round's "PlayLocation" event.
  std::map<std::string, std::string> playLocationParameters() const;

  // ---- Ball calling -------------------------------------------------------------------
  void callNextBall();
  void callOneLastBall();
  void checkAutoBoosts(int currentBall);
  void playCallerVoice(int currentBall);
  engine::Coroutine firstCallDelay();

  // ---- Bingos, daubs and earnings -----------------------------------------------------
  void checkBingos();
  void scheduleBingos(int amt);
  void incrementBingos(bool self, int boardIndex) override;
  void incrementPatterns(BingoBoard::SpecialPatterns pattern) override;
  void notifyNumberWonEvent(int number) override;
  void gainXp(std::optional<int> amount) override;
  void selectNumberAllBoards(int number);
  void notifyEarningsUpdated() { RoundStatsGainedEvent.invoke(); }
  void saveProgress();
  void onSpecialSquareWon(int boardIndex, int position) override;

  // ---- Special-square payments ----------------------------------------------------------
  /// Each returns what it paid.
  int gainCoins();
  int gainTickets();
  void gainChest();
  void gainEpicChest();
  void gainStampPiece(int rank, int amount);
  /// Nothing when the event has no saved progress; saves the round's progress otherwise.
  bool gainEventCurrency(const std::string& eventName, int currencyIndex, int amount);

  // ---- Powerups -------------------------------------------------------------------------
  void usePowerup(PowerupManager::Powerup powerupToUse);
  /// Opens the no-powerups popup; the round stays paused until it closes.
  static std::function<bool()>& openNoPowerupsPopup();

  // ---- End of the round ---------------------------------------------------------------
  void startRoundEnd(float delay);
  void roundCountDown(float delay);
  void finishRound();
  void showGameOver();
  void reset();
  /// The bingos-left board's end button: accepted in ENDING while no extra ball is on its way.
  bool endRoundEarly();
  /// The settings popup's abandon button: to GAME_OVER from any state.
  void abandonRound();
  /// Whether the round, as it stands, would be refunded: at most 10 balls and no achievement
  /// advanced.
  bool refundable() const { return RoundResultsHandOver::refundable(_currentCall, _achievementIncremented); }
  /// Where the results go; the live shell's services unless replaced (tests).
  RoundResultsHandOver::Services& handOverServices() { return _handOverServices; }
  /// The hand-over chosen at the end of the last round, once it ran.
  const std::optional<RoundResultsHandOver::Decision>& lastHandOver() const { return _lastHandOver; }
  bool extraBallPending() const { return _extraBallPending; }

  // ---- What the cards ask -------------------------------------------------------------
  const std::vector<int>& currentBalls() const override { return _currentBalls; }
  int currentCall() const override { return _currentCall; }
  const std::vector<int>& calledNumbers() const override { return _calledNumbers; }
  const BingoSettings& bingoSettings() const override { return _bingoSettings; }
  const data::LocationContext* currentLocation() const override { return _currentLocation.get(); }
  bool boardsInteractable() const override { return _state != BingoGameState::GAME_OVER; }
  void setTimeout(float seconds, std::function<void()> callback) override;

  // ---- Properties ---------------------------------------------------------------------
  const std::shared_ptr<data::LocationContext>& currentLocationContext() const { return _currentLocation; }
  /// The game room's tuning table replaces the defaults before a round starts.
  void setBingoSettings(BingoSettings settings) { _bingoSettings = std::move(settings); }
  BingoBoard& board(int index) { return *_boards.at(static_cast<std::size_t>(index)); }
  std::vector<BingoBoard*> boards() const;
  BingoGameState state() const { return _state; }
  BingoGameState lastState() const { return _lastState; }
  int bingosRemaining() const { return _bingosRemaining; }
  int numberOfCards() const { return _numberOfCards; }
  int betPerCard() const { return _betPerCard; }
  int betIndex() const { return _betIndex; }
  bool maxBetBonus() const { return _maxBetBonus; }
  RoundEarningsContext& roundEarnings() { return _roundEarnings; }
  const std::vector<int>& forceEarlyWin() const { return _forceEarlyWin; }
  const std::vector<int>& forceNormalWin() const { return _forceNormalWin; }
  bool decreasedOdds() const { return _decreasedOdds; }
  bool superDecreasedOdds() const { return _superDecreasedOdds; }
  bool paused() const { return _paused; }
  bool suddenDeath() const { return _suddenDeath; }
  bool bingoDelay() const { return _bingoDelay; }
  int bingoPlace() const { return _bingoPlace; }
  /// Opponents' bingos scheduled and not yet counted or dropped.
  int pendingBingos() const { return _pendingBingos; }
  bool DaubUsed() const { return _freeDaubUsed || _doubleDaubUsed; }
  void setFreeDaubUsed(bool used) { _freeDaubUsed = used; }
  void setDoubleDaubUsed(bool used) { _doubleDaubUsed = used; }
  bool achievementIncremented() const { return _achievementIncremented; }
  bool startedWithValidLeaderboard() const { return _startedWithValidLeaderboard; }
  bool swapped() const { return _swapped; }
  bool fourUp() const { return _fourUp; }
  const BoardGenerator::Report& generationReport() const { return _generationReport; }
  /// The spoken counts for 0 to 15 bingos left (editor data).
  std::vector<ui::SoundManager::Sound>& countdownSounds() { return _countdownSounds; }

  // ---- Editor data: the round screen's objects (any may be absent) --------------------
  engine::GameObject* canvas = nullptr;
  engine::GameObject* centerBoardPos = nullptr;
  engine::GameObject* boardsContainer1 = nullptr;
  engine::GameObject* boardsContainer2 = nullptr;
  engine::GameObject* swapButton = nullptr;
  engine::GameObject* fourUpButton = nullptr;
  engine::GameObject* _activeBoostLeftAnchor = nullptr;
  engine::GameObject* _activeBoostRightAnchor = nullptr;
  engine::GameObject* _activeBoostDisplayRect = nullptr;
  engine::GameObject* oneMoreBallMesage = nullptr;
  engine::GameObject* roundOverMessage = nullptr;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  enum class BingoOutcome { COUNTED, DROPPED, HELD_BACK };

  void subscribeToEvents(bool subscribe);
  void startState(BingoGameState state);
  bool shellInGame() const;
  engine::TweenHandle later(float seconds, std::function<void()> callback);
  BingoOutcome countBingo(bool self, int boardIndex);
  void payBingo(int boardIndex);
  void onScheduledBingo();
  void enterEndingFromCalls(bool allowExtraBall);
  void startExtraBallSequence();
  void queueIntroTutorial();
  void queueRoundOverTutorial(float delay);
  void transitionToResults();
  void decideResults();
  void laySpecialSquaresForRound();
  /// The room caller's line, or its other take once in 9 when there is one.
  void playVoice(data::LocationSoundContext::Voice voice);

  // Round state, with the values a fresh controller starts from.
  std::shared_ptr<data::LocationContext> _currentLocation;
  BingoSettings _bingoSettings;
  std::vector<std::unique_ptr<BingoBoard>> _boards;
  std::vector<int> _calledNumbers;
  std::vector<int> _currentBalls;
  std::vector<int> _forceEarlyWin = std::vector<int>(4, 0);
  std::vector<int> _forceNormalWin = std::vector<int>(4, 0);
  BoardGenerator _generator;
  BoardGenerator::Report _generationReport;
  BingoGameState _state = BingoGameState::WAITING;
  BingoGameState _lastState = BingoGameState::WAITING;
  int _bingosRemaining = 0;
  int _numberOfCards = 0;
  int _betPerCard = 0;
  bool _maxBetBonus = false;
  RoundEarningsContext _roundEarnings;
  int _bingoPlace = 0;
  int _currentCall = 0;
  std::vector<ui::SoundManager::Sound> _countdownSounds;
  bool _decreasedOdds = false;
  bool _superDecreasedOdds = false;
  bool _swapped = false;
  bool _fourUp = false;
  bool _animatingSwap = false;
  bool _paused = false;
  bool _freeDaubUsed = false;
  bool _doubleDaubUsed = false;
  bool _achievementIncremented = false;
  bool _startedWithValidLeaderboard = false;
  int _betIndex = 0;
  bool _suddenDeath = false;
  bool _bingoDelay = false;
  bool _subscribedToEvents = false;
  int _pendingBingos = 0;
  bool _waitingForPendingBingos = false;
  bool _destroyed = false;
  bool _extraBallPending = false;
  bool _handedOver = false;
  RoundResultsHandOver::Services _handOverServices = RoundResultsHandOver::Services::live();
  std::optional<RoundResultsHandOver::Decision> _lastHandOver;
};

}  // namespace com::ostrevan::round
