#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/random.h"
#include "fake_round.h"
#include "game/round/board_generator.h"
#include "game/ui/utils.h"

using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BoardGenerator;
using round_test::FakeRound;

namespace {

/// Whether the card's numbers make a line within the first `balls` of the order.
bool lineWithin(const std::vector<int>& numbers, const std::vector<int>& order, int balls) {
  BingoBoard::Positions have;
  for (int i = 0; i < balls; ++i) {
    auto it = std::find(numbers.begin(), numbers.end(), order[static_cast<std::size_t>(i)]);
    if (it != numbers.end()) have.set(static_cast<std::size_t>(it - numbers.begin()));
  }
  for (const auto& rule : BingoBoard::lineRules()) {
    bool all = true;
    for (int p : rule.tested) all = all && have.test(static_cast<std::size_t>(p));
    if (all) return true;
  }
  return false;
}

struct Round {
  FakeRound host;
  std::vector<std::unique_ptr<BingoBoard>> cards;
  std::vector<BingoBoard*> pointers;
  Round() {
    for (int i = 0; i < 4; ++i) {
      cards.push_back(std::make_unique<BingoBoard>(&host));
      pointers.push_back(cards.back().get());
    }
    com::ostrevan::ui::Utils::shuffle(host.balls);
  }
};

TEST(BoardGenerator, EveryCardMeetsItsDecisionOverManySeeds) {
  // Marks per card: early, normal, none and both (which no candidate meets: it runs into the
  // wall, forcing a reshuffle on the way, and is built unmarked).
  const std::vector<int> early0 = {1, 0, 0, 1};
  const std::vector<int> normal0 = {0, 1, 0, 1};
  int maxMarkedAttempts = 0;
  int maxTotal = 0;
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::seed(seed);
    Round round;
    BoardGenerator generator;
    std::vector<int> early = early0, normal = normal0;
    auto report = generator.generateBoards(round.pointers, 0, 4, round.host.balls, early, normal, round.host.settings);

    const auto& order = round.host.balls;  // the final order, after any reshuffle
    for (int i = 0; i < 4; ++i) {
      const auto& numbers = round.cards[static_cast<std::size_t>(i)]->boardNumbers();
      ASSERT_EQ(numbers.size(), 25u);
      EXPECT_EQ(numbers[12], 0);
      for (int c = 0; c < 5; ++c) {
        std::set<int> column;
        for (int r = 0; r < 5; ++r) {
          int n = numbers[static_cast<std::size_t>(5 * r + c)];
          if (5 * r + c == 12) continue;
          EXPECT_GE(n, 15 * c + 1);
          EXPECT_LE(n, 15 * c + 15);
          column.insert(n);
        }
        EXPECT_EQ(column.size(), c == 2 ? 4u : 5u);
      }
      EXPECT_TRUE(BingoBoard::isFunBoard(numbers, 30, order, 10));
      if (early[static_cast<std::size_t>(i)]) {
        EXPECT_TRUE(lineWithin(numbers, order, 20)) << "card " << i;
      } else if (normal[static_cast<std::size_t>(i)]) {
        EXPECT_TRUE(lineWithin(numbers, order, 30)) << "card " << i;
        EXPECT_FALSE(lineWithin(numbers, order, 20)) << "card " << i;
      } else {
        EXPECT_FALSE(lineWithin(numbers, order, 35)) << "card " << i;
      }
    }
    // The impossible card ends unmarked after reshuffling once; the others keep their marks.
    EXPECT_EQ(early, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(normal, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_GE(report.reshuffles, 1);
    EXPECT_LE(report.reshuffles, 4);
    EXPECT_EQ(report.shouldWin, 3);
    EXPECT_EQ(generator.regenerateAttempts, 0);
    for (int i = 0; i < 2; ++i) maxMarkedAttempts = std::max(maxMarkedAttempts, report.attempts[static_cast<std::size_t>(i)]);
    maxTotal = std::max(maxTotal, report.totalAttempts);
  }
  EXPECT_LE(maxMarkedAttempts, BoardGenerator::MARK_WALL);
  EXPECT_LT(maxTotal, 5000);
}

TEST(BoardGenerator, AReshuffleRegeneratesTheCardsAlreadyAccepted) {
  engine::Random::seed(7);
  Round round;
  BoardGenerator generator;
  // Card 0 an unmarked loser, card 1 impossible: its 300th attempt reshuffles the balls.
  std::vector<int> early = {0, 1, 0, 0}, normal = {0, 1, 0, 0};
  auto before = round.host.balls;
  auto report = generator.generateBoards(round.pointers, 0, 2, round.host.balls, early, normal, round.host.settings);
  EXPECT_EQ(report.reshuffles, 1);
  EXPECT_NE(round.host.balls, before);
  // Card 0 was judged again against the new order.
  EXPECT_FALSE(lineWithin(round.cards[0]->boardNumbers(), round.host.balls, 35));
  EXPECT_TRUE(BingoBoard::isFunBoard(round.cards[0]->boardNumbers(), 30, round.host.balls, 10));
  // Card 1 went on from its 300th attempt to the wall and past it.
  EXPECT_GT(report.attempts[1], BoardGenerator::MARK_WALL);
}

}  // namespace
