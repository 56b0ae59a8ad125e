/*
 * Checks the game's tunable settings: level-up tickets, built-in values and the random chest
 * draws. The room-based draws derive their range from a LocationContext, from its ticket costs or
 * its experience per daub, and must answer 0 when that range is empty.
 */
#include "game/data/settings_context.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/data/location_context.h"

using namespace com::ostrevan::data;

TEST(Settings, LevelUpTicketsAndDefaults) {
  // The figures fit 5 tickets plus one per five full levels: level 27 gives 5 + 5 = 10.
  for (auto [level, tickets] : {std::pair{4, 5}, {5, 6}, {27, 10}, {1, 5}})
    EXPECT_EQ(SettingsContext::levelUpTicketsSpecifiedLevel(level), tickets) << level;
  SettingsContext s = SettingsContext::loadBuiltIn();
  EXPECT_EQ(s.levelUpCoins(), 2000);
  EXPECT_EQ(s.backerColorCosts().size(), 22u);
  EXPECT_EQ(s.backerColorWeights()[0], 1000);
  EXPECT_EQ(s.backerColorWeights()[1], s.daubColorWeights()[1]);
  EXPECT_EQ(s.vipTierBotWeights().size(), 9u);
  EXPECT_FALSE(s.avatarTradeRewardContext().has_value());
}

TEST(Settings, DrawsStayInTheirRangesAndNeverDrawFromAnEmptyOne) {
  engine::Random::seed(42);
  SettingsContext s;
  LocationContext room;
  room._cardTicketCosts = {3, 6, 9, 15};
  room._xpPerDaub = 2;
  LocationContext cheap;
  cheap._cardTicketCosts = {1, 2, 3, 4};
  LocationContext barren;  // no ticket costs, no experience
  bool sawTop = false;
  for (int i = 0; i < 500; ++i) {
    int coins = s.chestCoinOdds();
    EXPECT_TRUE(coins >= 200 && coins <= 299);
    int second = s.chestSecondaryCoinOdds();
    EXPECT_TRUE(second >= 50 && second <= 99);
    int tickets = s.chestTicketOddsByLocation(room);
    // The room's first ticket cost, 3, is the upper bound; with a first cost of 1 the draw can
    // give nothing but 1.
    EXPECT_TRUE(tickets >= 1 && tickets <= 3);
    sawTop = sawTop || tickets == 3;
    int xp = s.chestXpOddsByLocation(room);
    EXPECT_TRUE(xp >= 20 && xp <= 39);
    EXPECT_EQ(s.chestTicketOddsByLocation(cheap), 1);
  }
  EXPECT_TRUE(sawTop) << "the room's first cost is itself a possible draw";
  EXPECT_EQ(s.chestTicketOddsByLocation(barren), 0);
  EXPECT_EQ(s.chestXpOddsByLocation(barren), 0);
  // A cost of 0 leaves no valid draw either, just like a missing list.
  barren._cardTicketCosts = {0};
  EXPECT_EQ(s.chestTicketOddsByLocation(barren), 0);
}
