/*
 * Checks how a tracker turns the round's earnings record into one displayed counter, first through
 * the static helpers and then through a bound tracker that re-reads the record whenever an event
 * is invoked.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "game/round/round_earnings_context.h"
#include "game/round/round_stat_tracker.h"

using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::round::RoundStatTracker;
using Stat = RoundStatTracker::Stat;

namespace {

TEST(RoundStatTracker, EachCounterReadsItsPartOfTheRecord) {
  RoundEarningsContext e;
  e.coins = 1234;
  e.chests = 2;
  e.epicChests = 1;
  e.tickets = 3;
  e.xp = 40;
  e.bingos = 5;
  e.patterns = 6;
  const struct {
    Stat stat;
    int value;
  } cases[] = {{Stat::COIN, 1234}, {Stat::CHEST, 3}, {Stat::TICKET, 3}, {Stat::XP, 40},
               {Stat::BINGO, 5},   {Stat::PATTERN, 6}, {static_cast<Stat>(99), 0}};
  // CHEST adds both kinds, 2 + 1 = 3, and a value outside the enum reads as 0.
  for (const auto& c : cases) EXPECT_EQ(RoundStatTracker::getStat(e, c.stat), c.value);
  EXPECT_EQ(RoundStatTracker::formatAmount(1234.4), "1,234");
  EXPECT_EQ(RoundStatTracker::formatAmount(999), "999");
  EXPECT_EQ(RoundStatTracker::formatAmount(1234567), "1,234,567");
}

TEST(RoundStatTracker, FollowsTheAnnouncementsFromTheLastValueNotTheScreen) {
  RoundEarningsContext e;
  engine::Event<> gained, reset;
  RoundStatTracker chests;
  chests._statToTrack = Stat::CHEST;
  chests.bind(&e, &gained, &reset);
  e.chests = 1;
  gained.invoke();
  EXPECT_EQ(chests.lastAmount(), 1);
  e.epicChests = 1;
  gained.invoke();
  EXPECT_EQ(chests.lastAmount(), 2) << "an epic chest counts as a chest";
  // The gain event does not say what was gained, so an XP gain must leave the chest count at 2.
  e.xp = 10;
  gained.invoke();
  EXPECT_EQ(chests.lastAmount(), 2);
  // The record still holds two chests here, so the 0 comes from the reset itself.
  reset.invoke();
  EXPECT_EQ(chests.lastAmount(), 0);
  chests.subscribeToEvents(false);
}

}  // namespace
