#pragma once
// One square of a bingo card: its number, its special kind and whether it has been won, daubed
// or free-daubed. The square follows its card's two events: a correct daub marks the square of
// that number won, and the selection that follows draws the daub. Views of the square (number
// text, daub mark, special-square art, highlights) observe this record.

#include <cstdint>
#include <string>

namespace com::ostrevan::round {

class BingoBoard;

class BingoSquare {
 public:
  enum class SpecialSquareType : std::int8_t {
    NONE = 0,
    COIN = 1,
    TICKET = 2,
    XP = 3,
    INSTA_WIN = 4,
    STAMP = 5,
    EPIC_STAMP = 6,
    CHEST = 7,
    EPIC_CHEST = 8,
    EVENT = 9,
  };

  /// Shows the number; the centre square (number 0) marks itself free-daubed instead.
  void Init(int number);
  /// Clears what a round left on the square (its number stays until the next `Init`).
  void clear();

  int number() const { return _number; }
  SpecialSquareType specialType() const { return _specialType; }
  void setSpecialType(SpecialSquareType type) { _specialType = type; }
  bool won() const { return _won; }
  bool daubbed() const { return _daubbed; }
  bool freeDaubbed() const { return _freeDaubbed; }
  bool isCenterSquare() const { return _isCenterSquare; }
  int stampRank() const { return _stampRank; }
  void setStampRank(int rank) { _stampRank = rank; }
  /// A live-event currency square: the event's name, which of its currencies and how much.
  const std::string& eventName() const { return _eventName; }
  int eventCurrencyIndex() const { return _eventCurrencyIndex; }
  int eventCurrencyAmount() const { return _eventCurrencyAmount; }
  void setEvent(std::string name, int currencyIndex, int amount) {
    _eventName = std::move(name);
    _eventCurrencyIndex = currencyIndex;
    _eventCurrencyAmount = amount;
  }

  /// The card's events reach the square through these.
  void onNumberWon(int number);
  void onNumberSelected(int number);
  /// A daub the player did not make (powerups, perks): the square counts as daubed at once.
  void animateFreeDaub(float delay);

 private:
  int _number = 0;
  SpecialSquareType _specialType = SpecialSquareType::NONE;
  bool _won = false;
  bool _daubbed = false;
  bool _freeDaubbed = false;
  bool _isCenterSquare = false;
  int _stampRank = 0;
  std::string _eventName;
  int _eventCurrencyIndex = 0;
  int _eventCurrencyAmount = 0;
};

}  // namespace com::ostrevan::round
