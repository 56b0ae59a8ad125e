#include "game/round/special_square_payments.h"

#include <cmath>

#include "engine/core/random.h"

namespace com::ostrevan::round {

int SpecialSquarePayments::extraCashCoins(int coins) {
  // Exact in binary: x 1.25 is x + x / 4, so the half-way cases are real halves.
  double exact = static_cast<double>(coins) * 1.25;
  double down = std::floor(exact);
  double diff = exact - down;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0)) down += 1.0;
  return static_cast<int>(down);
}

int SpecialSquarePayments::ticketsPerTicketSquare(int lowestBetCost) {
  if (lowestBetCost <= 1) return 1;
  return engine::Random::value() < 0.5f ? 1 : 2;
}

}  // namespace com::ostrevan::round
