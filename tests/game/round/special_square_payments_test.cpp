/*
 * Checks two payout rules: the extra-cash coin amount, fixed by a table, and the tickets a ticket
 * square pays, drawn at random.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/round/special_square_payments.h"

using com::ostrevan::round::SpecialSquarePayments;

namespace {

TEST(SpecialSquarePayments, ExtraCashAddsAQuarterWithHalvesToTheEvenNeighbour) {
  const struct {
    int coins, paid;
  } cases[] = {{10, 12}, {30, 38}, {250, 312}, {2, 2}, {6, 8}, {4, 5}, {0, 0}, {1, 1}, {3, 4}};
  // A quarter on top of 10 is 12.5 and goes down to 12; 30 gives 37.5 and goes up to 38.
  for (const auto& c : cases) EXPECT_EQ(SpecialSquarePayments::extraCashCoins(c.coins), c.paid) << c.coins;
}

TEST(SpecialSquarePayments, TicketSquaresPayOneInCheapRoomsElseOneOrTwo) {
  engine::Random::seed(3);
  bool one = false, two = false;
  // Enough draws to meet both 1 and 2.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(SpecialSquarePayments::ticketsPerTicketSquare(1), 1);
    EXPECT_EQ(SpecialSquarePayments::ticketsPerTicketSquare(0), 1);
    int t = SpecialSquarePayments::ticketsPerTicketSquare(10);
    EXPECT_TRUE(t == 1 || t == 2);
    one |= t == 1;
    two |= t == 2;
  }
  EXPECT_TRUE(one && two);
  engine::Random::seed(1);
}

}  // namespace
