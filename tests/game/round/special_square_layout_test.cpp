// The special squares laid on the cards before the first ball, with a scripted random source.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

#include "engine/core/random.h"
#include "game/round/special_square_layout.h"
#include "tests/game/round/fake_round.h"

using com::ostrevan::data::Location;
using com::ostrevan::data::Team;
using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoSquare;
using com::ostrevan::round::GameGeneratedSaveContext;
using com::ostrevan::round::RoundEventSquares;
using com::ostrevan::round::SpecialSquareLayout;
using round_test::FakeRound;
using round_test::plainCard;
using T = BingoSquare::SpecialSquareType;

namespace {

// Owns the cards of one test together with the fake round they point to. The round is declared
// first so that it is destroyed after the boards, and each board sits behind a unique_ptr so that
// its address stays the same while the vector grows.
struct Cards {
  FakeRound round;
  std::vector<std::unique_ptr<BingoBoard>> boards;
  explicit Cards(int count) {
    for (int i = 0; i < count; ++i) {
      boards.push_back(std::make_unique<BingoBoard>(&round));
      boards.back()->init(i, plainCard());
    }
  }
  std::vector<BingoBoard*> list() const {
    std::vector<BingoBoard*> out;
    for (const auto& b : boards) out.push_back(b.get());
    return out;
  }
  // Returned by value, so a test can index the result with a kind that was not laid: operator[]
  // adds it to the copy and reads 0.
  std::map<T, int> kinds(int card) const {
    std::map<T, int> out;
    for (const auto& s : boards[static_cast<std::size_t>(card)]->squares())
      if (s.specialType() != T::NONE) ++out[s.specialType()];
    return out;
  }
  int total(T kind) const {
    int n = 0;
    for (std::size_t c = 0; c < boards.size(); ++c) n += kinds(static_cast<int>(c))[kind];
    return n;
  }
};

class SpecialSquareLayoutTest : public testing::Test {
 protected:
  // The random source is static, so a script left by one test is replaced by a seeded source
  // before the next.
  void TearDown() override { engine::Random::seed(1); }
  // The baseline that each test changes: no team, events, memory or forced stamps are set here. It
  // keeps pointers to the cards and to the round's settings, so the Cards object must outlive the
  // lay call.
  SpecialSquareLayout::Input input(const Cards& cards, int betIndex, bool maxBet) {
    SpecialSquareLayout::Input in;
    in.cards = cards.list();
    in.betIndex = betIndex;
    in.maxBet = maxBet;
    in.settings = &cards.round.settings;
    // The first weight is the normal stamps' share and the second the epic ones': a draw of 0
    // gives a normal stamp, while 0.95 or 0.99 lies past 0.9259 and gives an epic one.
    in.stampOdds = {0.9259f, 0.0741f};
    in.room = Location::HOTSPRINGS;
    in.betPerCard = 10;
    return in;
  }
};

TEST_F(SpecialSquareLayoutTest, StampsPerCardFollowTheBetLevel) {
  const int expected[] = {1, 1, 2, 3, 3, 3};  // bet index -1 .. 4
  // Shifted by one because the bets start at -1: bet 2 reads expected[3], which is 3. The ends
  // check that -1 still gives a stamp and 4 no more than three.
  for (int bet = -1; bet <= 4; ++bet) EXPECT_EQ(SpecialSquareLayout::stampsPerCard(bet), expected[bet + 1]) << bet;
}

TEST_F(SpecialSquareLayoutTest, OneCardAtTheLowestBetGetsAStampThreeExperienceAndACoin) {
  engine::Random::script();  // every draw at its low end: normal stamps
  Cards cards(1);
  auto laid = SpecialSquareLayout::lay(input(cards, 0, false));
  auto kinds = cards.kinds(0);
  EXPECT_EQ(kinds[T::STAMP], 1);
  EXPECT_EQ(kinds[T::XP], 3);
  EXPECT_EQ(kinds[T::COIN], 1);
  EXPECT_EQ(kinds[T::CHEST] + kinds[T::EPIC_CHEST] + kinds[T::EPIC_STAMP], 0);
  EXPECT_EQ(laid.epicStamps, 0);
  EXPECT_EQ(laid.epicChests, 0);
}

TEST_F(SpecialSquareLayoutTest, FourCardsAtTheMaxBetGetThreeStampsAndAChestEachEpicWhereDrawn) {
  auto& script = engine::Random::script();
  // Twelve stamp draws (one above the normal weight: epic), then one chest draw per card.
  script.values = {0.95f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0.5f, 0.5f, 0.05f};
  Cards cards(4);
  auto laid = SpecialSquareLayout::lay(input(cards, 3, true));
  for (int c = 0; c < 4; ++c) {
    auto kinds = cards.kinds(c);
    EXPECT_EQ(kinds[T::STAMP] + kinds[T::EPIC_STAMP], 3) << c;
    EXPECT_EQ(kinds[T::CHEST] + kinds[T::EPIC_CHEST], 1) << c;
  }
  // Only 0.95 lies past the normal stamp weight. Chests run the other way, with the low draws
  // epic: the two 0.05 values give epic chests and the two 0.5 values plain ones.
  EXPECT_EQ(cards.total(T::EPIC_STAMP), 1);
  EXPECT_EQ(cards.total(T::EPIC_CHEST), 2);
  EXPECT_EQ(laid.epicStamps, 1);
  EXPECT_EQ(laid.epicChests, 2);
}

TEST_F(SpecialSquareLayoutTest, ARememberedPairingLaysTheSameEpicsWithoutDrawingThem) {
  // Three kinds of memory: counts that fit, zeros that must hold back the epic stamps the script
  // would give, and counts larger than the cards have room for.
  for (auto memory : {GameGeneratedSaveContext(2, 1), GameGeneratedSaveContext(0, 0), GameGeneratedSaveContext(12, 5)}) {
    auto& script = engine::Random::script();
    script.values.assign(64, 0.99f);  // would draw epic stamps and no epic chest
    Cards cards(3);
    auto in = input(cards, 2, true);
    in.memory = memory;
    auto laid = SpecialSquareLayout::lay(in);
    // Capped by what the cards hold: 3 cards with 3 stamps and 1 chest each make 9 and 3, so a
    // memory of 12 and 5 lays 9 and 3.
    EXPECT_EQ(laid.epicStamps, std::min(memory.epicStamps(), 9));
    EXPECT_EQ(laid.epicChests, std::min(memory.epicChests(), 3));
    EXPECT_EQ(cards.total(T::EPIC_STAMP), laid.epicStamps);
    EXPECT_EQ(cards.total(T::EPIC_CHEST), laid.epicChests);
    EXPECT_EQ(cards.total(T::STAMP) + cards.total(T::EPIC_STAMP), 9) << "three per card at the third level";
  }
}

TEST_F(SpecialSquareLayoutTest, TheTutorialWalksTheNeededRanksInItsOrder) {
  // The needed list is indexed by stamp, and index i is laid as rank i + 1. In the first row the
  // walk passes 0, which is not needed, then takes 7, 2 and later 1, giving ranks 8, 3 and 2.
  struct Case {
    const char* what;
    std::vector<int> needed;
    float fallbackDraw;
    std::multiset<int> ranks;
  };
  const Case cases[] = {
      // Order 0, 7, 2, ...: GOLD (index 7) comes before GREEN (index 2) and before BLUE (1).
      {"gold, green, blue needed", {0, 1, 1, 0, 0, 0, 0, 1}, 0.0f, {8, 3, 2}},
      {"red twice, then from the odds: normal", {2, 0, 0, 0, 0, 0, 0, 0}, 0.0f, {1, 1, 1}},
      {"nothing needed, odds say epic: gold", {0, 0, 0, 0, 0, 0, 0, 0}, 0.95f, {8, 8, 8}},
      {"a short list offers only what it has", {0, 0, 1}, 0.0f, {3, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& script = engine::Random::script();
    // Three values, one for each stamp of bet index 2, so that every stamp can fall back on the
    // odds, as in the third row.
    script.values.assign(3, c.fallbackDraw);
    Cards cards(1);
    auto in = input(cards, 2, false);
    in.forceStamps = c.needed;
    in.room = Location::BINGO_ACADEMY;
    auto laid = SpecialSquareLayout::lay(in);
    std::multiset<int> ranks;
    int epic = 0;
    for (int p = 0; p < 25; ++p) {
      const auto& s = cards.boards[0]->squares()[static_cast<std::size_t>(p)];
      if (s.specialType() != T::STAMP && s.specialType() != T::EPIC_STAMP) continue;
      ranks.insert(s.stampRank());
      // Ranks 6 and up count as epic, so the square's kind and its rank must agree.
      EXPECT_EQ(s.specialType() == T::EPIC_STAMP, s.stampRank() > 5);
      EXPECT_LT(s.number() - 1, 30) << "on a ball among the first 30";
      epic += s.specialType() == T::EPIC_STAMP;
    }
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_EQ(laid.epicStamps, epic);
  }
}

TEST_F(SpecialSquareLayoutTest, TutorialChestsLandOnReachableSquaresAndTheEpicOneIsCounted) {
  engine::Random::script();
  Cards cards(2);
  auto in = input(cards, 0, false);
  in.forceStamps = std::vector<int>(8, 0);
  // At bet index 0 without the max bet no chest is laid otherwise, so both chests come from these
  // two flags.
  in.forceChest = true;
  in.forceEpicChest = true;
  auto laid = SpecialSquareLayout::lay(in);
  EXPECT_EQ(cards.total(T::CHEST), 1);
  EXPECT_EQ(cards.total(T::EPIC_CHEST), 1);
  EXPECT_EQ(laid.epicChests, 1);
  for (const auto& s : cards.boards[0]->squares())
    if (s.specialType() == T::CHEST || s.specialType() == T::EPIC_CHEST) EXPECT_LT(s.number() - 1, 30);
}

TEST_F(SpecialSquareLayoutTest, EventSquaresTakeThePlaceOfExperienceThenOfTheCoin) {
  struct Case {
    int squaresPerCard;
    int xp, coins;
  };
  // A card has four places to give up, 3 experience and 1 coin: two event squares leave 1
  // experience and the coin, four leave neither, and a negative count acts as 0.
  const Case cases[] = {{0, 3, 1}, {1, 2, 1}, {2, 1, 1}, {3, 0, 1}, {4, 0, 0}, {-2, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.squaresPerCard);
    engine::Random::script();
    Cards cards(1);
    auto in = input(cards, 0, false);
    in.events = [&c] {
      RoundEventSquares::Event e;
      e.name = "Tycoon";
      e.squaresPerCard = c.squaresPerCard;
      e.currencyWeights = {1.0f};
      e.currencyCount = 1;
      e.squareAmount = [](int bet, bool vip) { return bet * (vip ? 2 : 1); };
      return std::vector<RoundEventSquares::Event>{e};
    };
    auto laid = SpecialSquareLayout::lay(in);
    auto kinds = cards.kinds(0);
    int events = std::max(0, c.squaresPerCard);
    EXPECT_EQ(kinds[T::EVENT], events);
    EXPECT_EQ(laid.eventSquares[0], events);
    EXPECT_EQ(kinds[T::XP], c.xp);
    EXPECT_EQ(kinds[T::COIN], c.coins);
    for (const auto& s : cards.boards[0]->squares())
      if (s.specialType() == T::EVENT) {
        EXPECT_EQ(s.eventName(), "Tycoon");
        // The bet per card of 10 times 1; the VIP branch of squareAmount would give 20.
        EXPECT_EQ(s.eventCurrencyAmount(), 10);
      }
  }
}

TEST_F(SpecialSquareLayoutTest, EventsLimitedElsewhereFinishedOrWithoutThatCurrencyLayNothing) {
  struct Case {
    const char* what;
    bool locked;
    std::vector<Location> rooms;
    bool hasProgress, finished;
    int currencyCount;
    int squares;
  };
  // The room list matters only when the event is locked, and the finished flag only together with
  // progress. Rows that differ in one field pin each condition.
  const Case cases[] = {
      {"open to every room", false, {}, false, false, 1, 2},
      {"limited to this room", true, {Location::HOTSPRINGS}, false, false, 1, 2},
      {"limited to other rooms", true, {Location::BINGO_ACADEMY}, false, false, 1, 0},
      {"finished", false, {}, true, true, 1, 0},
      {"finished flag without progress", false, {}, false, true, 1, 2},
      {"no currency", false, {}, false, false, 0, 0},
      {"weights past the currencies", false, {}, false, false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& script = engine::Random::script();
    // The stamp's draw, then per square the useful draw and the currency draw (past the first
    // weight for the last case).
    bool pastWeights = std::string(c.what) == "weights past the currencies";
    float currency = pastWeights ? 0.9f : 0.0f;
    // With weights 0.5 and 0.5, a currency draw of 0.9 picks index 1. With a currencyCount of 1
    // that index does not exist, so the square is not laid; a draw of 0 picks index 0 and is laid.
    script.values = {0.0f, 0.0f, currency, 0.0f, currency};
    Cards cards(1);
    auto in = input(cards, 0, false);
    in.events = [&c] {
      RoundEventSquares::Event e;
      e.name = "Hatch";
      e.isLocationLocked = c.locked;
      e.locations = c.rooms;
      e.hasProgress = c.hasProgress;
      e.completelyFinished = c.finished;
      e.squaresPerCard = 2;
      e.currencyWeights = {0.5f, 0.5f};
      e.currencyCount = c.currencyCount;
      return std::vector<RoundEventSquares::Event>{e};
    };
    SpecialSquareLayout::lay(in);
    EXPECT_EQ(cards.kinds(0)[T::EVENT], c.squares);
  }
}

TEST_F(SpecialSquareLayoutTest, TeamPerksAddLateSquaresOrANearFreeDaub) {
  {
    SCOPED_TRACE("VEXLO, both draws above a half");
    auto& script = engine::Random::script();
    script.values = {0.0f, 0.6f, 0.6f};  // stamp, coin perk, experience perk
    Cards cards(1);
    auto in = input(cards, 0, false);
    in.team = Team::VEXLO;
    SpecialSquareLayout::lay(in);
    auto kinds = cards.kinds(0);
    // One more than the 1 coin and 3 experience squares this bet lays without a team.
    EXPECT_EQ(kinds[T::COIN], 2);
    EXPECT_EQ(kinds[T::XP], 4);
  }
  {
    SCOPED_TRACE("VEXLO, draws at a half: nothing");
    auto& script = engine::Random::script();
    // Exactly a half is not enough: the perk needs a draw above it.
    script.values = {0.0f, 0.5f, 0.5f};
    Cards cards(1);
    auto in = input(cards, 0, false);
    in.team = Team::VEXLO;
    SpecialSquareLayout::lay(in);
    EXPECT_EQ(cards.kinds(0)[T::COIN], 1);
  }
  {
    SCOPED_TRACE("WIMODAZZLE: a free daub among the first 30 balls");
    auto& script = engine::Random::script();
    script.values = {0.0f, 0.6f};
    Cards cards(1);
    auto in = input(cards, 0, false);
    in.team = Team::WIMODAZZLE;
    SpecialSquareLayout::lay(in);
    int freeDaubs = 0;
    for (const auto& s : cards.boards[0]->squares())
      if (s.freeDaubbed() && !s.isCenterSquare()) {
        ++freeDaubs;
        EXPECT_LT(s.number() - 1, 30);
      }
    EXPECT_EQ(freeDaubs, 1);
  }
}

TEST_F(SpecialSquareLayoutTest, AppearDelaysStaggerAlongACardAndHalveForTheNext) {
  engine::Random::script();
  Cards cards(2);
  std::vector<std::vector<float>> delays(2);
  // Subscribed before lay, because the event is raised while the squares are being set. Each
  // card's listener writes into its own slot.
  for (int c = 0; c < 2; ++c)
    cards.boards[static_cast<std::size_t>(c)]->SpecialSquareSetEvent.add(
        &delays, [&delays, c](int, T, float delay, bool) { delays[static_cast<std::size_t>(c)].push_back(delay); });
  SpecialSquareLayout::lay(input(cards, 0, false));
  // Card 0: five squares at b = 0..4; card 1 starts at b = 5 / 2 = 2.
  const float card0[] = {0.75f, 0.95f, 1.15f, 1.35f, 1.55f};
  ASSERT_EQ(delays[0].size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(delays[0][i], card0[i]);
  ASSERT_EQ(delays[1].size(), 5u);
  EXPECT_FLOAT_EQ(delays[1][0], 1.15f);
}

TEST_F(SpecialSquareLayoutTest, ACardWithNoFreeSquaresLaysAndCountsNothing) {
  auto& script = engine::Random::script();
  script.values.assign(8, 0.99f);  // epic stamps would be drawn
  Cards cards(1);
  // Every square already holds a kind, so there is no place left for a stamp or a chest. The
  // counts must follow what was laid, not what was drawn.
  for (auto& s : cards.boards[0]->squares()) s.setSpecialType(T::COIN);
  auto laid = SpecialSquareLayout::lay(input(cards, 3, true));
  EXPECT_EQ(laid.epicStamps, 0);
  EXPECT_EQ(laid.epicChests, 0);
}

}  // namespace
