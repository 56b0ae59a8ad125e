// The special squares of a round: laid out when play starts and paid when daubed.

#include "game/round/bingo_game.h"

namespace com::ostrevan::round {

void BingoGame::setSpecialSquares() {
  // Rounds are played on plain squares until the special-square rules are in place.
}

}  // namespace com::ostrevan::round
