#pragma once
// One 5x5 bingo card and the rules that concern one card: its numbers, which of them are
// daubed, which of the 13 lines and 17 special patterns are complete, the picking of squares
// for free daubs and special squares, and the test bench on which card generation tries
// candidate numbers. A card reaches its round only through `BingoBoard::Host`, which the round
// controller implements, so the rules run without the engine.
//
// Positions are numbered 0 to 24 in reading order (row r, column c at 5r + c); columns are
// B, I, N, G, O; position 12 is the free centre, holds 0 and is never tested.

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/round/bingo_settings.h"
#include "game/round/bingo_square.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round {

class BingoBoard {
 public:
  enum class WinLine : int {
    NONE = 0,
    CORNERS = 1,
    HORIZONTAL_1 = 2,
    HORIZONTAL_2 = 3,
    HORIZONTAL_3 = 4,
    HORIZONTAL_4 = 5,
    HORIZONTAL_5 = 6,
    VERTICAL_1 = 7,
    VERTICAL_2 = 8,
    VERTICAL_3 = 9,
    VERTICAL_4 = 10,
    VERTICAL_5 = 11,
    DIAGONAL_1 = 12,
    DIAGONAL_2 = 13,
    INSTA = 14,
  };

  enum class SpecialPatterns : int {
    NONE = 0,
    LETTER_X = 1,
    LETTER_T = 2,
    LETTER_Y = 3,
    PLUS = 4,
    KITE_L = 5,
    KITE_R = 6,
    STAMP_SMALL = 7,
    LUCKY7 = 8,
    CHECKMARK = 9,
    CORNER_TL = 10,
    CORNER_TR = 11,
    CORNER_BL = 12,
    CORNER_BR = 13,
    ARROW_T = 14,
    ARROW_R = 15,
    ARROW_L = 16,
    ARROW_B = 17,
  };

  static constexpr int SQUARE_COUNT = 25;
  static constexpr int CENTER = 12;
  using Positions = std::bitset<SQUARE_COUNT>;

  struct LineRule {
    WinLine line;
    std::vector<int> tested;
    std::vector<int> animated;
    const char* trait;
  };
  struct PatternRule {
    SpecialPatterns pattern;
    std::vector<int> tested;
    bool centreAnimated;
    const char* bannerText;
    const char* trait;
  };
  /// The 13 lines in the order they are tested.
  static const std::vector<LineRule>& lineRules();
  /// The 17 patterns in the order they are tested (ARROW_B before ARROW_L).
  static const std::vector<PatternRule>& patternRules();
  static const PatternRule& patternRule(SpecialPatterns pattern);

  /// What a card needs of its round.
  class Host {
   public:
    virtual ~Host() = default;
    /// The 75 numbers in calling order.
    virtual const std::vector<int>& currentBalls() const = 0;
    /// Balls called so far.
    virtual int currentCall() const = 0;
    virtual const std::vector<int>& calledNumbers() const = 0;
    virtual const BingoSettings& bingoSettings() const = 0;
    /// The round's room, for achievements and the event log; may be none.
    virtual const data::LocationContext* currentLocation() const = 0;
    /// False once the round is over: taps are refused.
    virtual bool boardsInteractable() const = 0;
    /// One daub's experience when `amount` is empty.
    virtual void gainXp(std::optional<int> amount) = 0;
    virtual void notifyNumberWonEvent(int number) = 0;
    virtual void incrementBingos(bool self, int boardIndex) = 0;
    virtual void incrementPatterns(SpecialPatterns pattern) = 0;
    /// Runs `callback` once after `seconds`, for as long as the round's cards exist.
    virtual void setTimeout(float seconds, std::function<void()> callback) = 0;
    /// A special square of a card was daubed and is to pay (after any line of that daub).
    virtual void onSpecialSquareWon(int /*boardIndex*/, int /*position*/) {}
  };

  /// How long a free daub's animation runs before its square pays.
  static constexpr float FREE_DAUB_PAY_SECONDS = 0.5f;

  explicit BingoBoard(Host* host = nullptr);
  BingoBoard(const BingoBoard&) = delete;
  BingoBoard& operator=(const BingoBoard&) = delete;

  Host* host() const { return _host; }
  void setHost(Host* host) { _host = host; }

  // ---- Numbers --------------------------------------------------------------------------
  /// Stores the 25 numbers (position order, 0 at the centre) and the card's index, and
  /// gives each square its number.
  void init(int index, const std::vector<int>& numbers);
  /// Lends the card a candidate list without touching the squares.
  void tempSetNumbers(const std::vector<int>& numbers);
  const std::vector<int>& boardNumbers() const { return _boardNumbers; }
  /// The position of a number on this card, -1 when it is not there (0 is never there).
  int positionOf(int number) const;
  int boardIndex() const { return _boardIndex; }

  // ---- Daubing and win checks -----------------------------------------------------------
  /// A tap (`ignoreAnim` false) or an automatic daub (`ignoreAnim` true).
  void selectNumber(int number, bool ignoreAnim);
  /// Whether at least one line not yet won is complete: among the daubed positions (`daubs`),
  /// or among the positions of the first `ballCount` balls of the call order.
  bool checkPossibleWin(int ballCount, bool daubs, bool real);
  /// The number of complete lines not yet won among `winners`; with `real` each is recorded.
  int testWinner(const Positions& winners, bool real);
  /// Whether a new pattern is complete among the daubed positions (records what it finds).
  bool checkPatternWin(int ballCount);
  /// The number of new patterns complete among `winners`; each is recorded.
  int checkPattern(const Positions& winners);
  /// A candidate is lively when at least one of the first 5 balls and at least
  /// `forcedDaubsPerBoard` of the first `ballCount` balls are on it.
  static bool isFunBoard(const std::vector<int>& board, int ballCount, const std::vector<int>& currentBalls,
                         int forcedDaubsPerBoard);
  void checkForBingoWin();
  void checkForSpecialWin();
  void handleWonBingo(WinLine line);
  /// The positions that count as daubed for the win tests.
  Positions daubedPositions() const;

  // ---- Free daubs and square pickers ----------------------------------------------------
  void freeDaub(float delay, bool impossible);
  BingoSquare* pickRandomDaubSquare(bool impossible);
  BingoSquare* pickRandomPowerupSquare(bool impossible);
  BingoSquare* pickRandomUsefulSquare();
  /// Gives a plain square its special kind and tells the views (a square that already has a
  /// kind keeps it).
  void setSpecialSquare(int position, BingoSquare::SpecialSquareType type, float delay, bool instant);
  /// Makes a plain square a live-event currency square (kind EVENT).
  void setEventSquare(int position, const std::string& eventName, int currencyIndex, int amount, float delay,
                      bool instant);
  /// Pays the special square at a position: an insta-win is a full bingo on the card, every
  /// other kind is paid by the round.
  void onSpecialSquareWon(int position);
  /// The daub-security claim: daubs every called number of the card one after another and tells
  /// whether a line was complete among them that had not been won.
  bool checkForMissedBingos();
  /// The position of one of this card's squares, -1 for any other.
  int positionOfSquare(const BingoSquare* square) const;

  // ---- Round events ---------------------------------------------------------------------
  void onNumberCalled(int number);
  void onReset();

  // ---- State ----------------------------------------------------------------------------
  std::array<BingoSquare, SQUARE_COUNT>& squares() { return _squares; }
  const std::array<BingoSquare, SQUARE_COUNT>& squares() const { return _squares; }
  const std::vector<int>& winningNumbers() const { return _winningNumbers; }
  const std::vector<WinLine>& wonBingos() const { return _wonBingos; }
  const std::vector<SpecialPatterns>& wonPatterns() const { return _wonPatterns; }
  const std::vector<int>& winnerIndex() const { return _winnerIndex; }
  const std::vector<int>& specialIndex() const { return _specialIndex; }
  const std::vector<BingoSquare*>& calledSquares() const { return _calledSquares; }
  bool animatingBingo() const { return _animatingBingo; }
  bool animatingPattern() const { return _animatingPattern; }
  bool interactable() const { return _host && _host->boardsInteractable(); }
  /// The line banner's text for the lines won on this card so far.
  std::string bingoText() const;
  /// The pattern banner's text: that of the last pattern won.
  std::string patternText() const;

  // ---- Events ---------------------------------------------------------------------------
  using OnNumberWon = engine::Event<int>;
  using OnNumberSelected = engine::Event<int>;
  /// A called number was daubed correctly on this card.
  OnNumberWon NumberWonEvent;
  /// Every accepted selection of a number of this card, correct or not.
  OnNumberSelected NumberSelectedEvent;
  /// The card's views: a line celebration starts (positions in `winnerIndex`, banner text in
  /// `bingoText`), a pattern celebration starts (`specialIndex`, `patternText`).
  engine::Event<> BingoAnimEvent;
  engine::Event<> PatternAnimEvent;
  /// A free daub landed on the square at a position; its views animate it after the delay.
  engine::Event<int, float> SquareFreeDaubedEvent;
  /// The square at a position became special; its view appears after the delay (quietly when
  /// the flag is set).
  engine::Event<int, BingoSquare::SpecialSquareType, float, bool> SpecialSquareSetEvent;

 private:
  void showBingoAnim();
  void showPatternAnim();
  int ballIndexOf(int number) const;
  void later(float seconds, std::function<void()> callback);
  /// Candidates among the squares whose ball index satisfies `accept`.
  std::vector<BingoSquare*> collectSquares(const std::function<bool(const BingoSquare&, int)>& accept);
  BingoSquare* pickFrom(const std::vector<BingoSquare*>& candidates) const;

  Host* _host = nullptr;
  std::array<BingoSquare, SQUARE_COUNT> _squares;
  std::vector<int> _boardNumbers;
  std::array<signed char, 76> _positionOf{};
  std::vector<int> _winningNumbers;
  std::vector<WinLine> _wonBingos;
  std::vector<SpecialPatterns> _wonPatterns;
  std::vector<int> _winnerIndex;
  std::vector<int> _specialIndex;
  std::vector<BingoSquare*> _calledSquares;
  int _boardIndex = 0;
  bool _animatingBingo = false;
  bool _animatingPattern = false;
};

}  // namespace com::ostrevan::round
