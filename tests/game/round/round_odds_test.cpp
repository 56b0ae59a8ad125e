#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "game/round/round_odds.h"

using com::ostrevan::round::BingoSettings;
using com::ostrevan::round::RoundOdds;

namespace {

float above(float x) { return std::nextafter(x, 2.0f); }
float below(float x) { return std::nextafter(x, -1.0f); }

/// Running sums of a weight list in single precision: the boundary draws of a weighted pick.
std::vector<float> runningSums(const std::vector<float>& weights) {
  std::vector<float> sums;
  float s = 0.0f;
  for (float w : weights) sums.push_back(s += w);
  return sums;
}

class RoundOddsTest : public testing::Test {
 protected:
  ~RoundOddsTest() override { engine::Random::seed(1); }
  engine::Random::Scripted& script = engine::Random::script();
  BingoSettings settings;
};

TEST_F(RoundOddsTest, BingoBudgetFromItsWeightsAtEveryBoundary) {
  auto sums = runningSums(settings.oddsTotalBingos());
  ASSERT_EQ(sums.size(), 7u);
  EXPECT_EQ(sums.back(), 1.0f) << "the last index can be drawn";
  struct Case {
    float draw;
    int bingos;
  };
  std::vector<Case> cases = {{0.0f, 17}, {0.5f, 20}, {1.0f, 23}};
  for (int i = 0; i < 7; ++i) {
    cases.push_back({sums[static_cast<std::size_t>(i)], 17 + i});               // a tie picks the index
    if (i < 6) cases.push_back({above(sums[static_cast<std::size_t>(i)]), 18 + i});  // just past it, the next
  }
  for (const auto& c : cases) {
    script.values = {c.draw};
    EXPECT_EQ(RoundOdds::drawTotalBingos(settings), c.bingos) << "draw " << c.draw;
  }
}

TEST_F(RoundOddsTest, OddsColumnFromWinRatioAndTicketBalance) {
  struct Case {
    float ratio;
    int tickets;
    bool recentPurchase;
    int column;
    bool decreased, superDecreased;
  };
  const Case cases[] = {
      {0.35f, 100, false, 1, false, false},
      {0.4f, 100, false, 1, false, false},   // exactly the threshold stays
      {0.45f, 100, false, 2, true, false},
      {0.5f, 100, false, 2, true, false},
      {0.51f, 100, false, 3, true, true},
      {0.45f, 900, false, 3, true, true},
      {0.45f, 900, true, 2, true, false},    // a recent ticket purchase spares the rich player
      {0.35f, 799, false, 1, false, false},
      {0.35f, 800, false, 3, false, true},   // "at least" 800
      {0.25f, 900, false, 3, false, true},   // the increased column needs both flags clear
      {0.25f, 100, false, 0, false, false},
      {0.3f, 100, false, 1, false, false},   // exactly the lower threshold is not below it
      {0.0f, 0, true, 0, false, false},
  };
  for (const auto& c : cases) {
    auto odds = RoundOdds::chooseOddsColumn(settings, c.ratio, c.tickets, c.recentPurchase);
    EXPECT_EQ(odds.column, c.column) << c.ratio << " " << c.tickets << " " << c.recentPurchase;
    EXPECT_EQ(odds.decreasedOdds, c.decreased);
    EXPECT_EQ(odds.superDecreasedOdds, c.superDecreased);
  }
}

TEST_F(RoundOddsTest, EarlyAndNormalForceBandsAtTheTopOfTheDraw) {
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    float early = settings.earlyForce()[static_cast<std::size_t>(column)];
    float normal = settings.normalForce()[static_cast<std::size_t>(column)];
    float c = 1.0f - early;
    float low = c - normal;
    struct Case {
      float draw;
      int early, normal;
    };
    const Case cases[] = {
        {1.0f, 1, 0}, {above(c), 1, 0}, {c, 0, 0},  // the top of the normal band is open
        {below(c), 0, 1}, {above(low), 0, 1}, {low, 0, 0}, {0.0f, 0, 0},
    };
    for (const auto& k : cases) {
      std::vector<int> e(4, 0), n(4, 0);
      script.values = {k.draw};
      RoundOdds::rollForceMarks(settings, column, 1, -1, 10, e, n);
      EXPECT_EQ(e[0], k.early) << "draw " << k.draw;
      EXPECT_EQ(n[0], k.normal) << "draw " << k.draw;
    }
  }
}

TEST_F(RoundOddsTest, LoseStreakForcesOneCardButNeverTheLast) {
  // At the limit there is no draw at all.
  script.ints = {1};
  EXPECT_EQ(RoundOdds::drawStreakCard(5, 4), -1);
  EXPECT_EQ(script.ints.size(), 1u);
  // Above it: a card from 0 up to, not including, the last.
  script.ints = {2};
  EXPECT_EQ(RoundOdds::drawStreakCard(6, 4), 2);
  script.ints = {3};
  EXPECT_EQ(RoundOdds::drawStreakCard(6, 4), 2) << "the last card is excluded";
  EXPECT_EQ(RoundOdds::drawStreakCard(9, 1), 0) << "one card: card 0";

  // A streak of 6 with 2 cards: card 0 is marked normal whatever its roll; an early roll
  // keeps both marks.
  std::vector<int> e(4, 0), n(4, 0);
  script.values = {0.0f, 0.0f};
  RoundOdds::rollForceMarks(settings, 1, 2, 0, 10, e, n);
  EXPECT_EQ(e, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(n, (std::vector<int>{1, 0, 0, 0}));
  std::fill(e.begin(), e.end(), 0);
  std::fill(n.begin(), n.end(), 0);
  script.values = {1.0f, 0.0f};
  RoundOdds::rollForceMarks(settings, 1, 2, 0, 10, e, n);
  EXPECT_EQ(e[0], 1);
  EXPECT_EQ(n[0], 1);
}

TEST_F(RoundOddsTest, TheFirstCardEverWinsEarly) {
  for (int cardsPlayed : {1, 2}) {
    std::vector<int> e(4, 0), n(4, 0);
    script.values = {below(1.0f - 0.02f), 0.0f};  // card 0 rolls a normal win
    RoundOdds::rollForceMarks(settings, 1, 2, -1, cardsPlayed, e, n);
    if (cardsPlayed == 1) {
      EXPECT_EQ(e[0], 1);
      EXPECT_EQ(n[0], 0);
    } else {
      EXPECT_EQ(e[0], 0);
      EXPECT_EQ(n[0], 1);
    }
  }
}

TEST_F(RoundOddsTest, OpponentsBingosByBallNumber) {
  struct Case {
    int currentCall;
    float draw;
    int bingos;
  };
  const Case cases[] = {
      {7, 1.0f, 0},             // before the 8th ball nothing is drawn
      {8, 0.95f, 0},            // a tie selects the entry: no bingo
      {8, above(0.95f), 1},
      {14, above(0.95f), 2},
      {22, 1.0f, 4},
      {22, 0.98f, 3},
      {33, 0.0f, 0},            // rows 25 to 27: at least one unless the draw is exactly 0
      {33, above(0.0f), 1},
      {35, 0.5f, 3},
      {74, 0.68f, 4},           // every later ball uses the last row
  };
  for (const auto& c : cases) {
    script.values = {c.draw, 0.123f};
    EXPECT_EQ(RoundOdds::opponentBingosForCall(settings, c.currentCall), c.bingos)
        << "ball " << c.currentCall << " draw " << c.draw;
    EXPECT_EQ(script.values.size(), c.currentCall < 8 ? 2u : 1u);
  }
  EXPECT_EQ(RoundOdds::bingoOddsRow(settings, 35), 27);
  EXPECT_EQ(RoundOdds::bingoOddsRow(settings, 60), 27);
  EXPECT_EQ(RoundOdds::bingoOddsRow(settings, 8), 0);
}

TEST_F(RoundOddsTest, PausesBetweenOpponentsBingos) {
  auto sums = runningSums(settings.bingoDelayOdds());
  EXPECT_EQ(sums.back(), 1.0f);
  // The ordinary pause: (0.5 + k) / 2 seconds.
  for (std::size_t k = 0; k < sums.size(); ++k) {
    script.values = {sums[k]};
    EXPECT_FLOAT_EQ(RoundOdds::drawBingoPause(settings, 10), (0.5f + static_cast<float>(k)) / 2.0f);
  }
  // With 4 left the long pause never applies: its draw is not even made.
  script.values = {0.0f, 1.0f};
  EXPECT_FLOAT_EQ(RoundOdds::drawBingoPause(settings, 4), 0.25f);
  EXPECT_EQ(script.values.size(), 1u);
  // With 3 left: strictly above 1 - 0.2 gives a whole 3 to 6 seconds.
  script.values = {0.0f, 1.0f - 0.2f};
  EXPECT_FLOAT_EQ(RoundOdds::drawBingoPause(settings, 3), 0.25f);
  for (int seconds : {3, 6}) {
    script.values = {0.0f, above(1.0f - 0.2f)};
    script.ints = {seconds};
    EXPECT_FLOAT_EQ(RoundOdds::drawBingoPause(settings, 3), static_cast<float>(seconds));
  }
  script.values = {0.0f, 1.0f};
  script.ints = {7};
  EXPECT_FLOAT_EQ(RoundOdds::drawBingoPause(settings, -2), 6.0f) << "7 is excluded";
  // The delay of a scheduled bingo: 3 up to, not including, 7.
  script.ints = {3};
  EXPECT_EQ(RoundOdds::drawScheduledBingoDelay(), 3);
  script.ints = {9};
  EXPECT_EQ(RoundOdds::drawScheduledBingoDelay(), 6);
}

}  // namespace
