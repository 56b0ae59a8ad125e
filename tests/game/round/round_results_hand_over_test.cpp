/*
 * Checks the hand-over at the end of a round against a decision table, one row per combination of
 * experience gained, achievements due, balls called and leaderboard points. Each row saves an
 * earnings record, runs it through the hand-over with recording callbacks, then compares the
 * chosen destination with its side effects. Those effects spread over shared state: the player's
 * balance, the stored round in the preferences, the remembered epic rolls and the earnings record
 * itself. The order of the callbacks is checked too, so moving a call inside the hand-over can
 * fail a row even when its decision is right.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/user_info.h"
#include "game/round/round_results_hand_over.h"
#include "platform/prefs/preference_store.h"

using com::ostrevan::data::UserInfo;
using com::ostrevan::round::GameGeneratedSaveContext;
using com::ostrevan::round::GamesGeneratedSaveContext;
using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::round::RoundResultsHandOver;
using Destination = RoundResultsHandOver::Destination;

namespace {

// The fields up to leaderboardDelta are inputs, the rest are expected results. deltaAfter is the
// score left in the earnings: 0 after a refund took it back, otherwise equal to leaderboardDelta.
struct Row {
  const char* name;
  int xp;
  bool achievementsDue;
  int balls;
  bool achievementIncremented;
  int leaderboardDelta;
  Destination destination;
  bool refund;
  bool clearsMemory;
  bool gameInProgressGone;
  int deltaAfter;
};

// cards 3, bet 20 per card, bet index 1; the player starts with 100 tickets and 10 cards played.
const std::vector<Row> kRows = {
    {"xp after 3 balls", 5, false, 3, false, 40, Destination::ROUND_EARNINGS, false, true, false, 40},
    {"xp and achievements due", 5, true, 30, true, 0, Destination::ROUND_EARNINGS, false, true, false, 0},
    {"short round, nothing due", 0, false, 10, false, 40, Destination::MAIN_LOBBY, true, false, true, 0},
    {"11 balls, nothing due", 0, false, 11, false, 40, Destination::MAIN_LOBBY, false, true, true, 40},
    {"achievement advanced early", 0, false, 4, true, 0, Destination::MAIN_LOBBY, false, true, true, 0},
    {"short round, weekly reward due", 0, true, 6, false, 40, Destination::ACHIEVEMENTS, true, true, true, 0},
    {"long round, due, no points", 0, true, 30, false, 0, Destination::ACHIEVEMENTS, false, true, false, 0},
    {"long round, due, points added", 0, true, 30, false, 25, Destination::LEADERBOARD, false, true, false, 25},
    {"short with achievement, due, points", 0, true, 5, true, 25, Destination::LEADERBOARD, false, true, false, 25},
};

// Preferences and player are process-wide, so both are replaced before each row and the player is
// dropped again afterwards.
class RoundResultsHandOverTest : public testing::TestWithParam<Row> {
 protected:
  RoundResultsHandOverTest() {
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    UserInfo::setInstance(nullptr);
    // With 3 cards at 20 each, a refund turns these into 100 + 60 = 160 tickets and 10 - 3 = 7
    // cards played.
    UserInfo::instance().tickets = 100;
    UserInfo::instance().collections.cardsPlayed = 10;
  }
  ~RoundResultsHandOverTest() override { UserInfo::setInstance(nullptr); }
};

TEST_P(RoundResultsHandOverTest, HandsOverRefundsAndForgetsAsTheRowSays) {
  const Row& row = GetParam();
  RoundEarningsContext earnings;
  earnings.xp = row.xp;
  if (row.achievementsDue) earnings.hasAwardometer = true;
  earnings.ballsCalled = row.balls;
  earnings.leaderboard_score_delta = row.leaderboardDelta;
  earnings.betPerCard = 20;
  earnings.cardsPlayed = 3;
  // Puts the round into the preferences first, so that a missing "gameInProgress" key at the end
  // can only mean the hand-over removed it.
  earnings.save();

  GamesGeneratedSaveContext memory;
  memory.setData(3, 1, GameGeneratedSaveContext(2, 1));
  memory.setData(1, 0, GameGeneratedSaveContext(1, 0));  // another pair is never touched

  std::vector<std::string> calls;
  // -1 is a value no callback passes here, so it shows that a callback did not run.
  int refundedPoints = -1, loggedTickets = -1;
  RoundResultsHandOver::Services services;
  services.switchShellState = [&](Destination) { calls.push_back("switch"); };
  services.openPopup = [&](Destination where, const RoundEarningsContext& copy) {
    EXPECT_EQ(where, row.destination);
    EXPECT_EQ(copy.leaderboard_score_delta, row.deltaAfter);
    calls.push_back("popup");
  };
  services.refundLeaderboardScore = [&](int points) { refundedPoints = points; };
  services.logGameRefund = [&](int tickets) {
    // Logged after the balance changed.
    EXPECT_EQ(UserInfo::instance().tickets, 160);
    loggedTickets = tickets;
  };
  services.scheduleRefundNotice = [&] { calls.push_back("notice"); };
  services.clearEpicMemory = [&](int cards, int bet) { memory.setData(cards, bet, std::nullopt); };

  auto d = RoundResultsHandOver::apply(earnings, row.balls, row.achievementIncremented, 3, 20, 1, services);

  EXPECT_EQ(d.destination, row.destination);
  EXPECT_EQ(d.refund, row.refund);
  EXPECT_EQ(UserInfo::instance().tickets, row.refund ? 160 : 100);
  EXPECT_EQ(UserInfo::instance().collections.cardsPlayed, row.refund ? 7 : 10);
  EXPECT_EQ(loggedTickets, row.refund ? 60 : -1);
  EXPECT_EQ(earnings.leaderboard_score_delta, row.deltaAfter);
  // The points are compared only on a take-back; they must be the delta from before the earnings
  // were zeroed.
  if (d.takeBackLeaderboard) {
    EXPECT_EQ(refundedPoints, row.leaderboardDelta);
  }
  EXPECT_EQ(d.takeBackLeaderboard, row.refund);
  EXPECT_EQ(memory.getData(3, 1).has_value(), !row.clearsMemory);
  EXPECT_EQ(memory.getData(1, 0), GameGeneratedSaveContext(1, 0));
  EXPECT_EQ(platform::PreferenceStore::instance().hasKey("gameInProgress"), !row.gameInProgressGone);

  // The shell's state switch always comes first; the popup only off the lobby path.
  ASSERT_FALSE(calls.empty());
  // A refund with a popup expects notice, switch, popup; a refund to the lobby expects switch,
  // notice.
  bool popup = row.destination != Destination::MAIN_LOBBY;
  std::vector<std::string> expected;
  if (row.refund && popup) expected.push_back("notice");
  expected.push_back("switch");
  if (popup) expected.push_back("popup");
  if (row.refund && !popup) expected.push_back("notice");
  EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(DecisionTable, RoundResultsHandOverTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "11 balls, nothing due" becomes
                           // "11_balls__nothing_due". Row names must still differ after this
                           // replacement.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
