#pragma once
// The amounts a daubed special square pays that do not depend on the round's state: coins under
// the extra-cash boost, and the tickets of a ticket square in a room.

namespace com::ostrevan::round {

class SpecialSquarePayments {
 public:
  /// Coins of a coin square while the extra-cash boost runs: a quarter more, a half-way amount
  /// going to the even neighbour (250 gives 312, 30 gives 38).
  static int extraCashCoins(int coins);
  /// 1 in a room whose lowest bet costs 1 ticket or less, otherwise 1 or 2 with equal chance.
  static int ticketsPerTicketSquare(int lowestBetCost);
};

}  // namespace com::ostrevan::round
