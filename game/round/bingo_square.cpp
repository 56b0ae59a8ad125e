/*
 * Holds the daub state of one card square, where a win has to be recorded before a selection can
 * turn it into a daub.
 */
#include "game/round/bingo_square.h"

namespace com::ostrevan::round {

void BingoSquare::Init(int number) {
  _number = number;
  _isCenterSquare = number == 0;
  _won = false;
  _daubbed = false;
  _freeDaubbed = _isCenterSquare;
}

void BingoSquare::clear() {
  _specialType = SpecialSquareType::NONE;
  _stampRank = 0;
  _eventName.clear();
  _eventCurrencyIndex = 0;
  _eventCurrencyAmount = 0;
  _won = false;
  _daubbed = false;
  _freeDaubbed = _isCenterSquare;
}

void BingoSquare::onNumberWon(int number) {
  if (number == _number && !_isCenterSquare) _won = true;
}

// A selection that comes before the win is dropped and not remembered, so it must be sent again
// afterwards.
void BingoSquare::onNumberSelected(int number) {
  if (number != _number || _isCenterSquare || _daubbed || _freeDaubbed) return;
  if (_won) _daubbed = true;
}

void BingoSquare::animateFreeDaub(float /*delay*/) {
  if (_daubbed) return;
  _freeDaubbed = true;
}

}  // namespace com::ostrevan::round
