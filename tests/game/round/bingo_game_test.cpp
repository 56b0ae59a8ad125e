/*
 * Plays whole rounds of the game in simulated time and checks what they charge, call, count and
 * pay. A test may first adjust the profile, the stored preferences or the odds, then starts the
 * round with init, which charges the tickets and builds the cards but leaves the state WAITING.
 * Frames are then stepped until a condition holds, with a time limit, while balls are called and
 * opponents' bingos pass through a delay gate. Bingos of the player and of opponents go through
 * the same incrementBingos count, which sets the place, the pay and the moment sudden death
 * begins. The closing test resets a played round and checks that its counts are back at zero.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "round_controller_fixture.h"

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoGame;
using com::ostrevan::round::BingoSettings;
using com::ostrevan::system::Ftux;
using com::ostrevan::system::MainGame;
using State = BingoGame::BingoGameState;
using testing::ElementsAre;

namespace {

class BingoGameTest : public round_test::RoundControllerTest {
 protected:
  // Marks the round's introduction as already read. Otherwise it would pause the game after the
  // first ball and upset the timing that most tests here measure.
  void prepareProfile() override {
    profile().collections.ftuxFlags = static_cast<int>(Ftux::MessageFlags::IN_GAME_INTRO);
  }
  // Offers each called number to all boards again on every use. Repeats do no harm, as a daubed
  // square is not won twice. The loop runs over a copy, so it does not depend on the game's own
  // list while daubs take effect.
  void daubEverythingCalled() {
    for (int n : std::vector<int>(game->calledNumbers())) game->selectNumberAllBoards(n);
  }
};

// ---- Set-up --------------------------------------------------------------------------

TEST_F(BingoGameTest, ARoundChargesItsTicketsAndCountsItsCards) {
  prefs().setInt("loseStreak", 3);
  ASSERT_TRUE(game->init(room, 3, 20, false));
  EXPECT_EQ(profile().Tickets(), 1000 - 60);
  EXPECT_EQ(profile().collections.cardsPlayed, 103);
  // The streak grows by the number of cards, not by one per round: 3 + 3 = 6. A win later sets it
  // back to zero.
  EXPECT_EQ(prefs().getInt("loseStreak", 0), 6) << "counted before the round is played";
  EXPECT_EQ(game->betIndex(), 1);
  EXPECT_GE(game->bingosRemaining(), 17);
  EXPECT_LE(game->bingosRemaining(), 23);
  // init returns before play begins. Tests that count bingos by hand first wait for PLAYING, as
  // the next line does.
  EXPECT_EQ(game->state(), State::WAITING);
  EXPECT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  EXPECT_EQ(game->roundEarnings().cardsPlayed, 3);
  EXPECT_EQ(game->roundEarnings().betPerCard, 20);
  EXPECT_TRUE(prefs().hasKey("gameInProgress"));
}

TEST_F(BingoGameTest, ABadStartIsRefusedAndChargesNothing) {
  EXPECT_FALSE(game->init(nullptr, 1, 10, false));
  EXPECT_FALSE(game->init(room, 0, 10, false));
  // Four cards are the most a round takes. The last attempt has a valid number of cards but costs
  // 4 * 300 = 1200 against 1000 tickets held.
  EXPECT_FALSE(game->init(room, 5, 10, false));
  EXPECT_FALSE(game->init(room, 4, 300, false));  // 1200 tickets wanted
  EXPECT_EQ(profile().Tickets(), 1000);
  EXPECT_EQ(profile().collections.cardsPlayed, 100);
  EXPECT_FALSE(prefs().hasKey("loseStreak"));
  // Sixty more frames show that a refused start has left nothing pending that could still begin a
  // round.
  tick(60, kStep);
  EXPECT_EQ(game->state(), State::WAITING);
}

TEST_F(BingoGameTest, ABetMatchingNoCostHasNoBetIndex) {
  ASSERT_TRUE(game->init(room, 1, 15, false));
  EXPECT_EQ(game->betIndex(), -1);
}

TEST_F(BingoGameTest, TheFirstCardEverIsBuiltToWinEarly) {
  // Both lifetime counts are set to zero, in place of the 100 cards the profile otherwise starts
  // with, so this counts as the player's first card.
  profile().collections.cardsPlayed = 0;
  profile().collections.bingosWon = 0;
  ASSERT_TRUE(game->init(room, 1, 10, false));
  EXPECT_EQ(game->forceEarlyWin()[0], 1);
  EXPECT_EQ(game->forceNormalWin()[0], 0);
  EXPECT_TRUE(game->board(0).checkPossibleWin(20, false, false));
  EXPECT_EQ(game->roundEarnings().shouldWin, 1);
}

TEST_F(BingoGameTest, ALongLosingStreakForcesTheFirstOfTwoCardsToWin) {
  prefs().setInt("loseStreak", 6);
  ASSERT_TRUE(game->init(room, 2, 10, false));
  // The streak of 6 is raised by both cards to 8.
  EXPECT_EQ(prefs().getInt("loseStreak", 0), 8);
  EXPECT_EQ(game->forceNormalWin()[0], 1);
  EXPECT_EQ(game->forceNormalWin()[1], 0) << "never the last card";
  auto& card = game->board(0);
  // The card may also have been picked for an early win, which takes over. Without that, a forced
  // normal win has to be possible within 30 balls but not within 20, which keeps it apart from an
  // early one.
  if (!game->forceEarlyWin()[0]) {
    EXPECT_TRUE(card.checkPossibleWin(30, false, false));
    EXPECT_FALSE(card.checkPossibleWin(20, false, false));
  }
}

TEST_F(BingoGameTest, ThreeOrFourCardsShowTheSecondContainerAndItsButtons) {
  for (int cards : {1, 2, 3, 4}) {
    SCOPED_TRACE(cards);
    // Each card count gets a round of its own, so SetUp and TearDown are called inside the loop.
    // The containers and buttons then have to be attached to the new game object before init,
    // which switches them on or off.
    SetUp();
    auto* root = game->gameObject();
    game->boardsContainer1 = root->addChild("Cards12");
    game->boardsContainer2 = root->addChild("Cards34");
    game->swapButton = root->addChild("Swap");
    game->fourUpButton = root->addChild("FourUp");
    ASSERT_TRUE(game->init(room, cards, 10, false));
    bool shown = cards > 2;
    EXPECT_EQ(game->boardsContainer2->activeSelf(), shown);
    EXPECT_EQ(game->swapButton->activeSelf(), shown);
    EXPECT_EQ(game->fourUpButton->activeSelf(), shown);
    EXPECT_FLOAT_EQ(game->boardsContainer1->rectTransform().localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(game->boardsContainer2->rectTransform().localScale().x, 0.25f);
    if (shown) {
      game->toggleFourUp();
      // Gives the change of layout time to finish before the scales and the position are read.
      tick(30, kStep);
      EXPECT_TRUE(game->fourUp());
      EXPECT_EQ(prefs().getInt("four_up", 0), 1);
      EXPECT_FLOAT_EQ(game->boardsContainer1->rectTransform().localScale().x, 0.47f);
      EXPECT_FLOAT_EQ(game->boardsContainer2->rectTransform().anchoredPosition().y, -360.0f);
    }
    TearDown();
  }
}

// ---- Ball calling --------------------------------------------------------------------

TEST_F(BingoGameTest, BallsFollowTheFirstCallDelayThenTheRoomsDelayPerCardCount) {
  // First is the time from init to the first ball, every the gap between later ones. Four cards
  // get longer waits than one.
  struct Case {
    int cards;
    double first, every;
  };
  for (const Case c : {Case{1, 3.8, 4.0}, Case{4, 6.8, 6.0}}) {
    SCOPED_TRACE(c.cards);
    SetUp();
    std::vector<double> times;
    double start = engine::Time::timeAsDouble();
    // The listener is attached before init so that the first ball cannot be missed.
    game->NumberCalledEvent.add(this, [&](int) { times.push_back(engine::Time::timeAsDouble() - start); });
    ASSERT_TRUE(game->init(room, c.cards, 10, false));
    ASSERT_TRUE(runUntil([&] { return times.size() >= 4; }, 40.0f));
    // Balls are called on frame steps, so a time may be off by a frame or so. The tolerance is two
    // steps.
    EXPECT_NEAR(times[0], c.first, 2 * kStep);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.every, 2 * kStep);
    EXPECT_EQ(game->currentCall(), 4);
    EXPECT_EQ(game->roundEarnings().ballsCalled, 4);
    // The full order is fixed in currentBalls, and the called numbers are its beginning, in the
    // same order.
    EXPECT_EQ(game->calledNumbers(), std::vector<int>(game->currentBalls().begin(), game->currentBalls().begin() + 4));
    TearDown();
  }
}

TEST_F(BingoGameTest, APausedRoundCallsNoBallUntilThePauseEnds) {
  ASSERT_TRUE(game->init(room, 1, 10, false));
  ASSERT_TRUE(runUntil([&] { return game->currentCall() == 1; }, 10.0f));
  game->pause(true);
  // Twenty seconds would be time for about five balls at this room's four-second pace with one
  // card.
  tick(static_cast<int>(20 / kStep), kStep);
  EXPECT_EQ(game->currentCall(), 1);
  game->pause(false);
  EXPECT_TRUE(runUntil([&] { return game->currentCall() == 2; }, 2.1f)) << "the retry comes within 2 s";
}

TEST_F(BingoGameTest, TheIntroTutorialFollowsTheFirstBallOnce) {
  // Only the round's introduction is due (the lobby's welcome was read).
  profile().collections.ftuxFlags = static_cast<int>(Ftux::MessageFlags::LOBBY_WELCOME);
  Ftux::clearQueue();
  auto* popups = engine::GameObject::create("Popups")->addComponent<com::ostrevan::system::PopupManager>();
  ASSERT_TRUE(game->init(room, 1, 10, false));
  ASSERT_TRUE(runUntil([&] { return game->currentCall() == 1; }, 10.0f));
  EXPECT_TRUE(Ftux::shouldShow(Ftux::MessageFlags::IN_GAME_INTRO));
  // The flag is still unread right after the first ball. The tutorial comes up about a second
  // later and pauses the round.
  tick(static_cast<int>(1.1f / kStep), kStep);
  EXPECT_TRUE(game->paused()) << "the round waits while the mascot talks";
  for (int message = 0; message < 2; ++message) {
    // Looked up anew for each message, since the popup that showed the first one may be gone after
    // it has been read.
    Ftux* mascot = popups->getOpenPopup<Ftux>(com::ostrevan::system::PopupManager::PopupId::FTUX);
    ASSERT_NE(mascot, nullptr) << "message " << message;
    mascot->onClick();  // finishes the typing
    mascot->onClick();  // reads it
    tick(10, kStep);
  }
  EXPECT_FALSE(Ftux::shouldShow(Ftux::MessageFlags::IN_GAME_INTRO)) << "both messages read";
  EXPECT_FALSE(game->paused());
  EXPECT_TRUE(runUntil([&] { return game->currentCall() == 2; }, 4.0f));
}

TEST_F(BingoGameTest, AfterThe74thBallTheRoundEndsWithoutCallingThe75th) {
  // The whole weight sits on the first entry, which stands for no bingos per call. The field
  // therefore cannot run out and end the round sooner.
  tune(R"({"_bingoOdds": [[1.0]]})");  // no opponent ever calls bingo
  ASSERT_TRUE(game->init(room, 1, 10, false));
  // With one card the 74th ball falls at about 3.8 + 73 * 4 = 295.8 seconds, so 320 leaves room
  // for the wait after it.
  ASSERT_TRUE(runUntil([&] { return game->state() == State::ENDING; }, 320.0f));
  EXPECT_EQ(game->currentCall(), 74);
  EXPECT_EQ(game->calledNumbers().size(), 74u);
  EXPECT_FALSE(game->suddenDeath());
  EXPECT_GT(game->bingosRemaining(), 0);
}

TEST_F(BingoGameTest, AfterThe74thBallTheEndWaitsForTheOpponentsBingosOnTheirWay) {
  // One opponent's bingo per ball from the 8th, and a field too large to run out.
  std::string weights(60, ' ');
  // The weight on the second entry gives exactly one bingo per call. The sixty zeros leave the
  // field size to entry 60, which makes 77 where the first entry would make 17.
  std::string json = R"({"_bingoOdds": [[0.0, 1.0]], "_oddsTotalBingos": [)";
  for (int i = 0; i < 60; ++i) json += "0,";
  json += "1]}";
  tune(json.c_str());
  ASSERT_TRUE(game->init(room, 1, 10, false));
  ASSERT_EQ(game->bingosRemaining(), 77);
  ASSERT_TRUE(runUntil([&] { return game->currentCall() == 74; }, 320.0f));
  int placesAt74 = game->bingoPlace();
  // Some opponents' bingos are drawn but not yet counted at this point, and the round must not end
  // before they are.
  EXPECT_GT(game->pendingBingos(), 0);
  ASSERT_TRUE(runUntil([&] { return game->state() == State::ENDING; }, 30.0f));
  EXPECT_EQ(game->pendingBingos(), 0);
  // Balls 8 to 74 are 67 calls. That stays below the field of 77, so sudden death does not cut the
  // count short.
  EXPECT_EQ(game->bingoPlace(), 67) << "one bingo for every ball from the 8th to the 74th";
  EXPECT_GT(game->bingoPlace(), placesAt74);
  EXPECT_EQ(game->calledNumbers().size(), 74u);
}

// ---- Opponents' bingos and sudden death ----------------------------------------------

TEST_F(BingoGameTest, OpponentsBingosWaitForTheGateAndSuddenDeathEndsTheCalling) {
  ASSERT_TRUE(game->init(room, 1, 10, false));
  ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  std::vector<int> places;
  game->BingoIncrementedEvent.add(this, [&](bool self, int place, int board) {
    EXPECT_FALSE(self);
    // Opponents' bingos belong to no card and carry -1 as their board.
    EXPECT_EQ(board, -1);
    places.push_back(place);
  });
  int left = game->bingosRemaining();
  game->incrementBingos(false, -1);
  game->incrementBingos(false, -1);  // due at the same moment: held back by the gate
  // Places are counted from zero, so the first bingo reports 0. The second is kept waiting and not
  // lost, as the wait below shows.
  EXPECT_THAT(places, ElementsAre(0));
  EXPECT_TRUE(game->bingoDelay());
  EXPECT_TRUE(runUntil([&] { return places.size() == 2; }, 6.0f));
  EXPECT_EQ(game->bingosRemaining(), left - 2);

  // Count the rest of the field: the next call ends the round instead of calling a ball.
  while (!game->suddenDeath()) {
    // Waiting for the gate first lets each bingo be counted straight away, so the loop moves one
    // step closer to an empty field on each pass.
    runUntil([&] { return !game->bingoDelay(); }, 8.0f);
    game->incrementBingos(false, -1);
  }
  EXPECT_EQ(game->bingosRemaining(), 0);
  int calls = game->currentCall();
  game->incrementBingos(false, -1);
  EXPECT_EQ(game->bingosRemaining(), 0) << "an opponent's bingo is dropped in sudden death";
  ASSERT_TRUE(runUntil([&] { return game->state() == State::ENDING; }, 12.0f));
  EXPECT_EQ(game->currentCall(), calls);
}

// ---- Payouts -------------------------------------------------------------------------

TEST_F(BingoGameTest, ThePlayersLinesPayCoinsByPlaceAndTheBetBackInTickets) {
  // Opponents draw no bingos of their own, so the two added by hand decide the player's place.
  tune(R"({"_bingoOdds": [[1.0]]})");
  profile().collections.cardsPlayed = 0;  // the first card ever wins early
  profile().collections.bingosWon = 0;
  prefs().setInt("loseStreak", 4);
  ASSERT_TRUE(game->init(room, 1, 20, false));
  ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  // Two opponents first: the player's line takes the third place.
  game->incrementBingos(false, -1);
  ASSERT_TRUE(runUntil([&] { return !game->bingoDelay(); }, 5.0f));
  game->incrementBingos(false, -1);
  // Read after the bet was charged, so the differences below contain nothing but winnings.
  int coins = profile().Coins();
  int tickets = profile().Tickets();
  std::vector<std::tuple<bool, int, int>> counted;
  game->BingoIncrementedEvent.add(this, [&](bool self, int place, int board) { counted.emplace_back(self, place, board); });

  // The condition daubs before it looks, so on each frame the called balls are marked until the
  // first line stands. The round does not daub for the player.
  ASSERT_TRUE(runUntil(
      [&] {
        daubEverythingCalled();
        return !game->board(0).wonBingos().empty();
      },
      120.0f));
  ASSERT_GE(counted.size(), 1u);
  // Place 2 is the third, counted from zero after the two opponents, and 0 is the player's only
  // card.
  EXPECT_EQ(counted[0], std::make_tuple(true, 2, 0));
  EXPECT_LE(game->currentCall(), 20) << "an early winner";
  int lines = static_cast<int>(game->board(0).wonBingos().size());
  // Third place pays 500, every later one 50 (one daub can finish more than one line).
  int expectedCoins = 500 + 50 * (lines - 1);
  EXPECT_EQ(profile().Coins() - coins, expectedCoins);
  EXPECT_EQ(game->roundEarnings().coins, expectedCoins);
  EXPECT_EQ(profile().Tickets() - tickets, 20 * lines);
  EXPECT_EQ(game->roundEarnings().tickets, 20 * lines);
  EXPECT_EQ(game->roundEarnings().bingos, lines);
  EXPECT_EQ(game->roundEarnings().places.front(), 2);
  EXPECT_EQ(profile().collections.bingosWon, lines);
  EXPECT_EQ(profile().collections.cardsWon, 1);
  // The streak stood at 5 after init had added this card, and the win clears it.
  EXPECT_EQ(prefs().getInt("loseStreak", -1), 0);
  EXPECT_EQ(game->roundEarnings().xp, 10 * static_cast<int>(game->board(0).winningNumbers().size()));
}

TEST_F(BingoGameTest, TheFifthBingoOfTheRoundPaysTheLastPlace) {
  ASSERT_TRUE(game->init(room, 1, 50, false));
  ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  // Takes places 0 to 3 for opponents, waiting for the gate each time so that none of them is
  // still held back when the player's bingo arrives.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(runUntil([&] { return !game->bingoDelay(); }, 8.0f));
    game->incrementBingos(false, -1);
  }
  int coins = profile().Coins();
  int tickets = profile().Tickets();
  game->incrementBingos(true, 0);  // the player's bingo never waits for the gate
  EXPECT_EQ(game->bingoPlace(), 5);
  // The two amounts of 50 have different sources: the coins are what the last place pays, the
  // tickets are the bet of 50 coming back.
  EXPECT_EQ(profile().Coins() - coins, 50);
  EXPECT_EQ(profile().Tickets() - tickets, 50);
  // The stored place is 4, counted from zero, while bingoPlace already stands at 5 because it has
  // moved on past this bingo.
  EXPECT_THAT(game->roundEarnings().places, ElementsAre(4));
}

// ---- Reset ---------------------------------------------------------------------------

TEST_F(BingoGameTest, ResetClearsTheRoundForTheHandOver) {
  ASSERT_TRUE(game->init(room, 2, 10, false));
  ASSERT_TRUE(runUntil([&] { return game->currentCall() >= 3; }, 20.0f));
  // Marks the called numbers so that reset has more than ball counts to clear, such as winning
  // numbers and any experience earned.
  daubEverythingCalled();
  int resets = 0;
  game->ResetEvent.add(this, [&] { ++resets; });
  game->reset();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(game->state(), State::WAITING);
  EXPECT_EQ(game->currentCall(), 0);
  EXPECT_EQ(game->bingoPlace(), 0);
  EXPECT_TRUE(game->calledNumbers().empty());
  // The list keeps four entries, one for each possible card, even though this round was played
  // with two.
  EXPECT_EQ(game->forceEarlyWin(), std::vector<int>(4, 0));
  EXPECT_EQ(game->roundEarnings().xp, 0);
  // Cards remain reachable after the reset, but emptied, so a caller may still ask for board 0.
  EXPECT_TRUE(game->board(0).winningNumbers().empty());
  EXPECT_TRUE(game->board(0).calledSquares().empty());
}

}  // namespace
