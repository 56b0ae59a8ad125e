/*
 * Drives one bingo card against a fake round and checks daubing, line and pattern detection,
 * celebrations, free daubs and the liveliness test for new cards. A test fixes the call order by
 * positions on the plain card, lets the fake round call balls, then selects the numbers on the
 * board. The board reports back to the round, which records bingos, patterns, numbers won and
 * experience, and queues timers that run when the test says so. Order matters: a number earns a
 * daub only after its ball is called, and patterns appear only once the celebration timers have
 * run. Tests that need certain random picks script the engine's shared generator.
 */
#include <tuple>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "fake_round.h"
#include "game/analytics/event_logger.h"
#include "game/round/bingo_board.h"

using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoSquare;
using round_test::FakeRound;
using round_test::numberAt;
using round_test::plainCard;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAreArray;
using WinLine = BingoBoard::WinLine;
using Pattern = BingoBoard::SpecialPatterns;

namespace {

class BingoBoardTest : public testing::Test {
 protected:
  // The board index is 2, which shows up again in the bingos the round records and, counted from
  // one, as "board 3" in the log.
  BingoBoardTest() : board(&round) { board.init(2, plainCard()); }

  /// Calls the numbers at these positions (in this order) and daubs each one as it comes.
  void callAndDaub(const std::vector<int>& positions) {
    // Starts from the numbers already called, so a second call in the same test extends the order
    // instead of rewriting its past.
    std::vector<int> numbers = round.called;
    for (int p : positions) numbers.push_back(numberAt(p));
    round.callOrderStartingWith(numbers);
    // Goes through the uncalled tail only. One ball is called before each daub, so the board sees
    // lines completed one at a time, in the order of the given positions.
    for (int n : std::vector<int>(numbers.begin() + round.call, numbers.end())) {
      round.callBalls(1);
      board.selectNumber(n, true);
    }
  }

  // Must stay declared before the board: members are built in this order, and the board takes the
  // round's address in its constructor.
  FakeRound round;
  BingoBoard board;
};

TEST_F(BingoBoardTest, EachLineIsDetectedFromItsDaubs) {
  for (const auto& rule : BingoBoard::lineRules()) {
    SCOPED_TRACE(static_cast<int>(rule.line));
    FakeRound fresh;
    BingoBoard card(&fresh);
    card.init(1, plainCard());
    std::vector<int> numbers;
    for (int p : rule.tested) numbers.push_back(numberAt(p));
    fresh.callOrderStartingWith(numbers);
    fresh.callBalls(static_cast<int>(numbers.size()));
    // All balls are out before the first tap, so the line falls on the last tap. Taps are enough
    // here, since no celebration is running until then.
    for (int n : numbers) card.selectNumber(n, false);

    EXPECT_THAT(card.wonBingos(), ElementsAre(rule.line));
    // One entry per line, with the 1 matching the index this card was given in init.
    EXPECT_THAT(fresh.bingos, ElementsAre(std::make_pair(true, 1)));
    // The animated positions can include the free centre, which needs no daub, so they are
    // compared with their own list and not with the tested one.
    EXPECT_THAT(card.winnerIndex(), ElementsAreArray(rule.animated));
    EXPECT_EQ(card.bingoText(), "BINGO!");
  }
  EXPECT_EQ(BingoBoard::lineRules().size(), 13u);
}

TEST_F(BingoBoardTest, EachPatternIsDetectedFromItsDaubsAfterTheLineCelebration) {
  struct Case {
    Pattern pattern;
    std::vector<WinLine> lines;  // lines that the same daubs complete
  };
  const std::vector<Case> cases = {
      {Pattern::LETTER_X, {WinLine::CORNERS, WinLine::DIAGONAL_1, WinLine::DIAGONAL_2}},
      {Pattern::LETTER_T, {WinLine::HORIZONTAL_1, WinLine::VERTICAL_3}},
      {Pattern::LETTER_Y, {}},
      {Pattern::PLUS, {WinLine::HORIZONTAL_3, WinLine::VERTICAL_3}},
      {Pattern::KITE_L, {WinLine::DIAGONAL_1}},
      {Pattern::KITE_R, {WinLine::DIAGONAL_2}},
      {Pattern::STAMP_SMALL, {}},
      {Pattern::LUCKY7, {WinLine::HORIZONTAL_1, WinLine::DIAGONAL_2}},
      {Pattern::CHECKMARK, {WinLine::DIAGONAL_2}},
      {Pattern::CORNER_TL, {}},
      {Pattern::CORNER_TR, {}},
      {Pattern::CORNER_BL, {}},
      {Pattern::CORNER_BR, {}},
      {Pattern::ARROW_T, {}},
      {Pattern::ARROW_R, {}},
      {Pattern::ARROW_B, {}},
      {Pattern::ARROW_L, {}},
  };
  // Fails when a pattern is added to the rules without a case here.
  ASSERT_EQ(cases.size(), BingoBoard::patternRules().size());
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    FakeRound fresh;
    BingoBoard card(&fresh);
    card.init(0, plainCard());
    const auto& rule = BingoBoard::patternRule(c.pattern);
    std::vector<int> numbers;
    for (int p : rule.tested) numbers.push_back(numberAt(p));
    fresh.callOrderStartingWith(numbers);
    fresh.callBalls(static_cast<int>(numbers.size()));
    // These must be automatic daubs. Many patterns complete a line partway, and taps made during
    // its celebration would be ignored, leaving the pattern unfinished.
    for (int n : numbers) card.selectNumber(n, true);
    fresh.runTimers();

    EXPECT_THAT(card.wonPatterns(), ElementsAre(c.pattern));
    EXPECT_THAT(fresh.patterns, ElementsAre(c.pattern));
    // Compared without order, because the order of the lines depends on which daub finishes each
    // of them.
    EXPECT_THAT(card.wonBingos(), UnorderedElementsAreArray(c.lines));
    EXPECT_EQ(card.patternText(), rule.bannerText);
    EXPECT_FALSE(card.animatingPattern());
  }
}

TEST_F(BingoBoardTest, PatternWaitsForTheLineCelebrationThenAnimatesWithTheCentre) {
  // The X's daubs also win the second diagonal (at 20), then the corners and the first
  // diagonal together (at 24).
  callAndDaub({0, 4, 6, 8, 16, 18, 20, 24});
  EXPECT_THAT(board.wonBingos(), ElementsAre(WinLine::DIAGONAL_2, WinLine::CORNERS, WinLine::DIAGONAL_1));
  EXPECT_TRUE(board.wonPatterns().empty());
  EXPECT_TRUE(board.animatingBingo());
  EXPECT_EQ(board.bingoText(), "<size=75>TRIPLE</size>\nBINGO!");

  // The last pass: distinct animated positions 0, 4, 20, 24, then 6, 12, 18.
  EXPECT_THAT(board.winnerIndex(), ElementsAre(0, 4, 20, 24, 6, 12, 18));
  // Two timers for each of the two celebrations, so indices 2 and 3 belong to the last one. Its
  // seven positions are 0.15 apart, which puts the last at 6 * 0.15 = 0.9, and the closing timer
  // follows 2.3 later at 3.2.
  ASSERT_EQ(round.timers.size(), 4u);
  EXPECT_FLOAT_EQ(round.timers[2].first, 6 * 0.15f);
  EXPECT_FLOAT_EQ(round.timers[3].first, 6 * 0.15f + 2.3f);

  std::vector<int> animated;
  // Reads the positions from inside the event, as a view would, instead of after the timers have
  // finished. The centre, 12, is among them though it was never daubed.
  board.PatternAnimEvent.add(this, [&] { animated = board.specialIndex(); });
  round.runTimers();
  EXPECT_FALSE(board.animatingBingo());
  EXPECT_THAT(board.wonPatterns(), ElementsAre(Pattern::LETTER_X));
  EXPECT_THAT(animated, ElementsAre(0, 4, 6, 8, 12, 16, 18, 20, 24));
}

TEST_F(BingoBoardTest, OneDaubCompletingARowAndAColumnCountsTwoLines) {
  // Everything but the crossing square: 0, 1, 3, 4 of the top row and 7, 17, 22 of the middle
  // column, whose 12 is the free centre. Position 2 then completes both at once.
  callAndDaub({0, 1, 3, 4, 7, 17, 22});
  EXPECT_TRUE(board.wonBingos().empty());
  callAndDaub({2});
  EXPECT_THAT(board.wonBingos(), ElementsAre(WinLine::HORIZONTAL_1, WinLine::VERTICAL_3));
  // Two entries for a single daub. The 2 in each is the card's index from the fixture, not the
  // number of lines.
  EXPECT_THAT(round.bingos, ElementsAre(std::make_pair(true, 2), std::make_pair(true, 2)));
  EXPECT_EQ(board.bingoText(), "<size=75>DOUBLE</size>\nBINGO!");
}

TEST_F(BingoBoardTest, LinesThroughTheFreeCentreNeedOnlyFourDaubs) {
  const auto& centre = board.squares()[BingoBoard::CENTER];
  EXPECT_TRUE(centre.isCenterSquare());
  EXPECT_TRUE(centre.freeDaubbed());
  // The centre cannot be looked up by the number 0, so selecting 0 will not find it.
  EXPECT_EQ(board.positionOf(0), -1);

  callAndDaub({0, 6, 18});
  EXPECT_TRUE(board.wonBingos().empty());
  callAndDaub({24});
  EXPECT_THAT(board.wonBingos(), ElementsAre(WinLine::DIAGONAL_1));
  EXPECT_THAT(board.winnerIndex(), ElementsAre(0, 6, 12, 18, 24));
}

TEST_F(BingoBoardTest, DaubRulesForCalledAndUncalledNumbers) {
  std::vector<int> won, selected;
  board.NumberWonEvent.add(this, [&](int n) { won.push_back(n); });
  board.NumberSelectedEvent.add(this, [&](int n) { selected.push_back(n); });
  round.callOrderStartingWith({numberAt(0)});

  // Not yet called: selected only, nothing daubed or earned.
  board.selectNumber(numberAt(0), false);
  EXPECT_TRUE(won.empty());
  // The selected event fires even when the ball is not out yet, so listeners must not take it for
  // a daub.
  EXPECT_THAT(selected, ElementsAre(numberAt(0)));
  EXPECT_EQ(round.xpGains, 0);
  EXPECT_FALSE(board.squares()[0].daubbed());

  // Called: won, one daub's experience, the round told, the square daubed.
  round.callBalls(1);
  board.selectNumber(numberAt(0), false);
  EXPECT_THAT(won, ElementsAre(numberAt(0)));
  EXPECT_EQ(round.xpGains, 1);
  EXPECT_THAT(round.numbersWon, ElementsAre(numberAt(0)));
  EXPECT_TRUE(board.squares()[0].daubbed());

  // Again: selected, but no second daub.
  board.selectNumber(numberAt(0), false);
  EXPECT_EQ(won.size(), 1u);
  // One selection before the call and two after it. The won count stays at one, because a daubed
  // square cannot be won again.
  EXPECT_EQ(selected.size(), 3u);
  EXPECT_EQ(round.xpGains, 1);

  // A number that is not on the card fires nothing.
  board.selectNumber(75, false);
  EXPECT_EQ(selected.size(), 3u);
}

TEST_F(BingoBoardTest, TapsWaitForACelebrationButAutomaticDaubsDoNot) {
  // The top row is complete, so its celebration is running, and it stays so because the test does
  // not run the timers.
  callAndDaub({0, 1, 2, 3, 4});
  ASSERT_TRUE(board.animatingBingo());
  // The first five numbers repeat what has been called already, so only the sixth is new.
  round.callOrderStartingWith({numberAt(0), numberAt(1), numberAt(2), numberAt(3), numberAt(4), numberAt(5)});
  round.callBalls(1);
  // The ball for position 5 is out, so the celebration is the one thing that can hold this tap
  // back.
  board.selectNumber(numberAt(5), false);
  EXPECT_FALSE(board.squares()[5].daubbed());
  board.selectNumber(numberAt(5), true);
  EXPECT_TRUE(board.squares()[5].daubbed());
}

TEST_F(BingoBoardTest, LineCountsOnOneCardReachTheEventLog) {
  com::ostrevan::analytics::EventLogger::reset();
  auto& log = com::ostrevan::analytics::EventLogger::instance();
  callAndDaub({0, 1, 2, 3, 4});      // 1st line
  callAndDaub({5, 6, 7, 8, 9});      // 2nd
  callAndDaub({10, 11, 13, 14});     // 3rd
  callAndDaub({15, 16, 17, 18, 19});  // 4th
  callAndDaub({20});                 // 5th and 6th: the first column and the second diagonal
  std::vector<std::string> tags;
  for (const auto& e : log.entries()) tags.push_back(e.tag);
  // A card's second, third and fourth lines add a tag of their own after "bingo_line"; the first,
  // fifth and sixth do not. The last daub finishes 0, 5, 10, 15, 20 and 4, 8, 12, 16, 20 together,
  // hence two plain entries at the end.
  EXPECT_THAT(tags, ElementsAre("bingo_line", "bingo_line", "double_bingo", "bingo_line", "triple_bingo",
                                "bingo_line", "mega_bingo", "bingo_line", "bingo_line"));
  EXPECT_EQ(log.entries()[0].description, "User won a HORIZONTAL_1 BINGO on board 3 in NONE");
  EXPECT_EQ(board.bingoText(), "<size=75>MEGA</size>\nBINGO!");
}

TEST_F(BingoBoardTest, ALateFreeDaubCountsForLinesBeforeItsBallIsCalled) {
  // Numbers 1-4 (positions 0, 5, 10, 15) come first, the rest of the card next, and 5
  // (position 20) as the 42nd ball: the only square in the late window.
  std::vector<int> order = {1, 2, 3, 4};
  // Adds the card's 19 numbers above 5. With the first four that makes 23, and 18 numbers that are
  // not on the card fill up to 41, so that 5 lands at index 41.
  for (int n : plainCard())
    if (n > 5) order.push_back(n);
  for (int n = 1; n <= 75 && order.size() < 41; ++n)
    if (board.positionOf(n) < 0) order.push_back(n);
  order.push_back(5);
  round.callOrderStartingWith(order);
  ASSERT_EQ(round.balls[41], 5);
  round.callBalls(4);
  for (int n : {1, 2, 3, 4}) board.selectNumber(n, true);
  ASSERT_TRUE(board.wonBingos().empty());

  auto& script = engine::Random::script();
  script.values = {0.25f};  // at most the useful-daub odds: the late pick
  script.ints = {0};
  board.freeDaub(0.5f, false);
  EXPECT_TRUE(board.squares()[20].freeDaubbed());
  // Four called daubs and the free one earn alike, although the free one is missing from the
  // numbers won.
  EXPECT_EQ(round.xpGains, 5);
  EXPECT_THAT(round.numbersWon, ElementsAre(1, 2, 3, 4));  // a free daub is not a won number
  // The free daub completes the first column while 5 is still uncalled, so line detection goes by
  // daubed squares and not by called balls.
  EXPECT_THAT(board.wonBingos(), ElementsAre(WinLine::VERTICAL_1));
  engine::Random::seed(1);
}

TEST_F(BingoBoardTest, ViewsHearOfFreeDaubsAndSpecialSquaresWithTheirPositions) {
  using Type = com::ostrevan::round::BingoSquare::SpecialSquareType;
  std::vector<std::tuple<int, Type, float, bool>> special;
  std::vector<std::pair<int, float>> freeDaubs;
  board.SpecialSquareSetEvent.add(this, [&](int p, Type t, float d, bool i) { special.emplace_back(p, t, d, i); });
  board.SquareFreeDaubedEvent.add(this, [&](int p, float d) { freeDaubs.emplace_back(p, d); });

  board.setSpecialSquare(3, Type::COIN, 0.75f, true);
  board.setSpecialSquare(3, Type::CHEST, 0.25f, false);  // already special: keeps its kind
  // Positions run from 0 to 24, so 25 is the first invalid one and has to be ignored without an
  // event.
  board.setSpecialSquare(25, Type::XP, 0.0f, true);      // no such square
  board.setSpecialSquare(4, Type::NONE, 0.0f, true);
  EXPECT_EQ(board.squares()[3].specialType(), Type::COIN);
  // A single event for four requests: the repeat, the position off the card and the NONE kind stay
  // silent.
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0], std::make_tuple(3, Type::COIN, 0.75f, true));

  round.callBalls(1);
  auto& script = engine::Random::script();
  script.values = {0.9f};  // above the useful-daub odds: any late square
  script.ints = {0};
  board.freeDaub(0.5f, false);
  ASSERT_EQ(freeDaubs.size(), 1u);
  EXPECT_TRUE(board.squares()[static_cast<std::size_t>(freeDaubs[0].first)].freeDaubbed());
  EXPECT_FLOAT_EQ(freeDaubs[0].second, 0.5f);
  engine::Random::seed(1);
}

TEST(BingoBoardLiveliness, NeedsOneOfTheFirstFiveAndTheDaubQuota) {
  std::vector<int> balls(75);
  std::iota(balls.begin(), balls.end(), 1);
  std::vector<int> card = plainCard();  // holds 1-5, 16-20, 31, 32, 34, 35, 46-50, 61-65
  // Of balls 1 to 30 the card holds ten numbers, so a quota of 10 is just met and 11 is just
  // missed.
  EXPECT_TRUE(BingoBoard::isFunBoard(card, 30, balls, 10));   // first 30 balls: 1-5 and 16-20
  EXPECT_FALSE(BingoBoard::isFunBoard(card, 30, balls, 11));
  std::vector<int> late = balls;
  std::rotate(late.begin(), late.begin() + 5, late.end());  // 6..75, 1..5: nothing of the first five
  // The quota is no obstacle here: the first 30 balls are 6 to 35 and hold nine of the card's
  // numbers. The card is refused because none of 6 to 10 is on it.
  EXPECT_FALSE(BingoBoard::isFunBoard(card, 30, late, 1));
  std::vector<int> fifth = late;
  std::swap(fifth[4], fifth[74]);  // the 5th ball is now 5, which is on the card
  EXPECT_TRUE(BingoBoard::isFunBoard(card, 30, fifth, 1));
}

}  // namespace
