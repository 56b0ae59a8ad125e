// The round controller's rules beyond ball calling: special squares paid when daubed, the
// powerup meter, the end countdown, the early end and the abandon, the daub-security claim,
// the hand-over of the results and the saved progress.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/data/location_context.h"
#include "game/data/settings_context.h"
#include "game/data/user_info.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/round/powerup_manager.h"
#include "game/round/round_event_squares.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "round_controller_fixture.h"

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::progression::BoostManager;
using com::ostrevan::round::BingoGame;
using com::ostrevan::round::BingoSettings;
using com::ostrevan::round::BingoSquare;
using com::ostrevan::round::GameGeneratedSaveContext;
using com::ostrevan::round::PowerupManager;
using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::round::RoundEventSquares;
using com::ostrevan::round::RoundResultsHandOver;
using com::ostrevan::system::Ftux;
using com::ostrevan::system::MainGame;
using State = BingoGame::BingoGameState;
using T = BingoSquare::SpecialSquareType;
using Powerup = PowerupManager::Powerup;
using Destination = RoundResultsHandOver::Destination;

namespace {

// Runs a real round controller with a powerup meter attached and replaces the shell's side of the
// hand-over with recorders. Several tests call TearDown() and SetUp() inside a loop to get a fresh
// round per case, so both must work repeatedly on one fixture object.
class RoundRulesTest : public round_test::RoundControllerTest {
 protected:
  // The recorders are emptied here and not only at construction, because a looped SetUp() would
  // otherwise carry the popups and refunds of one case into the next.
  void prepareProfile() override {
    Ftux::markAllComplete();
    boosts = std::make_unique<BoostManager>();
    destinations.clear();
    popups.clear();
    refundsLogged.clear();
    notices = 0;
  }
  // The meter listens to the game's events once bound. The pointer is replaced on every SetUp(),
  // so a copy kept across a restart would refer to the previous room's meter.
  void addToGameRoom(engine::GameObject& roomObject) override {
    meter = roomObject.addComponent<PowerupManager>();
    meter->bind(game);
  }
  // The base set-up has to run first, since it provides the game and the room used below. The 25
  // and 250 are the payouts the special-square cases expect.
  void SetUp() override {
    RoundControllerTest::SetUp();
    game->handOverServices() = recordingServices();
    room->_xpPerXpSquare = 25;
    room->_coinsPerCoinSquare = 250;
  }
  // These hooks are static and tests store lambdas in them that capture local variables by
  // reference, so they must be emptied before the next test can call them. The boosts go last,
  // after the controller has been torn down.
  void TearDown() override {
    RoundEventSquares::instance() = {};
    BingoGame::openNoPowerupsPopup() = nullptr;
    RoundControllerTest::TearDown();
    boosts.reset();
  }

  // Records each call instead of acting on it, except clearEpicMemory, which writes through to the
  // shell so that tests can read the result there. refundLeaderboardScore is left unset.
  RoundResultsHandOver::Services recordingServices() {
    RoundResultsHandOver::Services s;
    s.switchShellState = [this](Destination d) { destinations.push_back(d); };
    s.openPopup = [this](Destination d, const RoundEarningsContext& copy) { popups.emplace_back(d, copy); };
    s.logGameRefund = [this](int tickets) { refundsLogged.push_back(tickets); };
    s.scheduleRefundNotice = [this] { ++notices; };
    s.clearEpicMemory = [this](int cards, int bet) { shell->setGameGeneratedSaveData(cards, bet, std::nullopt); };
    return s;
  }

  // Simulates whole steps of kStep. The division is truncated, so the time run can fall just short
  // of the request; the tests keep a margin around their time limits.
  void run(float seconds) { tick(static_cast<int>(seconds / kStep), kStep); }
  // A failed ASSERT in here leaves only this helper; the calling test goes on with its next line.
  void startPlaying(int cards = 1, int bet = 10, bool maxBet = false) {
    ASSERT_TRUE(game->init(room, cards, bet, maxBet));
    ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  }
  /// A square of card 0 that is still plain, made special.
  int makeSpecial(T kind) {
    // Takes the first square that is neither the centre nor already special, so the same deal
    // gives the same position. The result is -1 when no such square is left.
    auto& squares = game->board(0).squares();
    for (int p = 0; p < 25; ++p)
      if (!squares[static_cast<std::size_t>(p)].isCenterSquare() &&
          squares[static_cast<std::size_t>(p)].specialType() == T::NONE) {
        game->board(0).setSpecialSquare(p, kind, 0.0f, true);
        return p;
      }
    return -1;
  }
  // A missing or unreadable record fails the expectation and yields empty earnings, so the
  // caller's comparisons can still run.
  RoundEarningsContext savedRound() {
    auto stored = platform::json::read<RoundEarningsContext>(prefs().getString("gameInProgress"));
    EXPECT_TRUE(stored);
    return stored ? *stored : RoundEarningsContext{};
  }

  // Owned by the fixture: created in prepareProfile(), which belongs to set-up, and released at
  // the very end of TearDown().
  std::unique_ptr<BoostManager> boosts;
  PowerupManager* meter = nullptr;
  std::vector<Destination> destinations;
  // Holds the earnings by value, so they can still be checked after the controller has been reset.
  std::vector<std::pair<Destination, RoundEarningsContext>> popups;
  std::vector<int> refundsLogged;
  int notices = 0;
};

// ---- Special squares paid ----------------------------------------------------------------

TEST_F(RoundRulesTest, EachSpecialSquarePaysItsKindAndSavesTheRound) {
  // amount is what the paid event reports; the columns after it are the totals expected in the
  // round earnings, with one of them filled per case.
  struct Case {
    const char* what;
    T kind;
    bool extraCash;
    int lowestCost;
    int amount, coins, tickets, xp, chests, epicChests, stamps;
  };
  const Case cases[] = {
      {"coin", T::COIN, false, 10, 250, 250, 0, 0, 0, 0, 0},
      {"coin with extra cash: 312.5 goes to the even 312", T::COIN, true, 10, 312, 312, 0, 0, 0, 0, 0},
      {"ticket in a room whose lowest bet costs 1", T::TICKET, false, 1, 1, 0, 1, 0, 0, 0, 0},
      {"experience", T::XP, false, 10, 25, 0, 0, 25, 0, 0, 0},
      {"chest", T::CHEST, false, 10, 1, 0, 0, 0, 1, 0, 0},
      {"epic chest", T::EPIC_CHEST, false, 10, 1, 0, 0, 0, 0, 1, 0},
      {"stamp", T::STAMP, false, 10, 1, 0, 0, 0, 0, 0, 1},
      {"epic stamp", T::EPIC_STAMP, false, 10, 1, 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts every case from zero earnings and an untouched profile. GoogleTest's own TearDown()
    // then closes the last case.
    TearDown();
    SetUp();
    // Room cost and boost are set before the round starts, so that the whole round runs under the
    // case's conditions.
    room->_cardTicketCosts[0] = c.lowestCost;
    profile().collections.eCTi = c.extraCash ? 1.0 : 0.0;
    startPlaying();
    // The balances are read after the start, because starting a round may already have changed
    // them; only the gain from the square is compared.
    int coins = profile().Coins(), tickets = profile().Tickets();
    int pos = makeSpecial(c.kind);
    std::vector<int> paid;
    game->SpecialSquarePaidEvent.add(this, [&](int card, int p, T kind, int amount) {
      EXPECT_EQ(card, 0);
      EXPECT_EQ(p, pos);
      EXPECT_EQ(kind, c.kind);
      paid.push_back(amount);
    });
    int gains = 0;
    game->RoundStatsGainedEvent.add(this, [&] { ++gains; });
    // Calls the payout directly, without a daub, so no experience or bingo from daubing mixes into
    // the totals.
    game->onSpecialSquareWon(0, pos);
    EXPECT_EQ(paid, std::vector<int>{c.amount});
    // Only a lower bound: the rule is that a gain is announced, not how many times.
    EXPECT_GE(gains, 1);
    const auto& e = game->roundEarnings();
    EXPECT_EQ(e.coins, c.coins);
    EXPECT_EQ(e.tickets, c.tickets);
    EXPECT_EQ(e.xp, c.xp);
    EXPECT_EQ(e.chests, c.chests);
    EXPECT_EQ(e.epicChests, c.epicChests);
    EXPECT_EQ(e.stampEarningsContext.totalStamps(), c.stamps);
    EXPECT_EQ(profile().Coins(), coins + c.coins);
    EXPECT_EQ(profile().Tickets(), tickets + c.tickets);
    // Compares the record read back from the preferences with the live earnings, so a payout that
    // forgets to save fails here even if its totals are right.
    EXPECT_EQ(savedRound(), e) << "the gain is saved at once";
    // The two kinds use separate ranges: 1 to 5 for ordinary stamps and 6 to 8 for epic ones.
    int rank = game->board(0).squares()[static_cast<std::size_t>(pos)].stampRank();
    if (c.kind == T::STAMP) EXPECT_TRUE(rank >= 1 && rank <= 5) << rank;
    if (c.kind == T::EPIC_STAMP) EXPECT_TRUE(rank >= 6 && rank <= 8) << rank;
  }
}

// A rank is the drawn index plus one. With nine weights and everything on index 8 the draw would
// give 9, and the result is held at 5, the highest ordinary rank.
TEST_F(RoundRulesTest, AStampRankFromOddsLongerThanTheRanksStaysWithinThem) {
  auto& tuning = BingoGame::tuningSettings();
  // The tuning is shared by all rounds in the process, so a copy is kept. It is put back before
  // the expectations run, which means a failing one cannot leave the odd weights behind.
  auto keep = tuning.stampColorOdds();
  tuning.setStampColorOdds({0, 0, 0, 0, 0, 0, 0, 0, 1.0f});  // would give rank 9
  startPlaying();
  int pos = makeSpecial(T::STAMP);
  game->onSpecialSquareWon(0, pos);
  tuning.setStampColorOdds(keep);
  EXPECT_EQ(game->board(0).squares()[static_cast<std::size_t>(pos)].stampRank(), 5);
  EXPECT_EQ(game->roundEarnings().stampEarningsContext.getStamps(5), 1);
}

// The addCurrency hook decides whether a payout counts: when it returns false the round earnings
// must not list the event either, or the results would show currency the player never received.
TEST_F(RoundRulesTest, EventCurrencyIsPaidOnlyToAnEventWithProgress) {
  std::vector<std::tuple<std::string, int, int>> added;
  bool hasProgress = false;
  RoundEventSquares::instance().addCurrency = [&](const std::string& name, int index, int amount) {
    if (!hasProgress) return false;
    added.emplace_back(name, index, amount);
    return true;
  };
  startPlaying();
  auto& squares = game->board(0).squares();
  int pos = makeSpecial(T::NONE);  // finds a plain square without changing it
  // Moves on to the last plain square other than 12, the centre of the 5 by 5 card.
  for (int p = 0; p < 25; ++p)
    if (squares[static_cast<std::size_t>(p)].specialType() == T::NONE && p != 12) pos = p;
  game->board(0).setEventSquare(pos, "Hatch", 1, 7, 0.0f, true);

  game->onSpecialSquareWon(0, pos);
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(game->roundEarnings().eventEarningsContext.events.empty());

  hasProgress = true;
  // Two direct payouts count twice, 7 + 7 = 14, while the event name is listed once. The rule that
  // a square pays only once belongs to the daub, not to this call.
  game->onSpecialSquareWon(0, pos);
  game->onSpecialSquareWon(0, pos);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0], std::make_tuple(std::string("Hatch"), 1, 7));
  const auto& events = game->roundEarnings().eventEarningsContext;
  EXPECT_EQ(events.events, std::vector<std::string>{"Hatch"});
  EXPECT_EQ(events.currency("Hatch", 1), 14);
  EXPECT_EQ(savedRound(), game->roundEarnings());
}

// Covers the whole path from a selected number through the daub to the payout, where the tests
// above call the payout themselves.
TEST_F(RoundRulesTest, DaubingACalledSpecialSquarePaysItAfterTheDaub) {
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return game->currentCall() >= 1; }, 10.0f));
  int ball = game->calledNumbers()[0];
  int pos = game->board(0).positionOf(ball);
  // The deal and the balls are random, so the first ball may not be on this card; the test is then
  // skipped because there is nothing to daub.
  if (pos < 0) GTEST_SKIP() << "the first ball is not on the card with this seed";
  auto& square = game->board(0).squares()[static_cast<std::size_t>(pos)];
  // The square may have been dealt as special, so its kind is cleared before the coin is laid.
  square.setSpecialType(T::NONE);
  game->board(0).setSpecialSquare(pos, T::COIN, 0.0f, true);
  // Taken just before the daub, so only the 250 from this square is counted.
  int coins = game->roundEarnings().coins;
  game->board(0).selectNumber(ball, false);
  EXPECT_EQ(game->roundEarnings().coins, coins + 250);
  game->board(0).selectNumber(ball, false);
  EXPECT_EQ(game->roundEarnings().coins, coins + 250) << "a square pays once";
}

// The record is kept per pair of card count and bet index; a bet of 20 is index 1, hence the key
// (2, 1).
TEST_F(RoundRulesTest, APlayedRoundRemembersItsEpicRollsOnceAndReusesThem) {
  startPlaying(2, 20, false);
  auto first = shell->getGameGeneratedSaveData(2, 1);
  ASSERT_TRUE(first);
  int epics = 0;
  // Adds one for each epic stamp found on the two cards, which must match the number the first
  // round stored.
  for (int c = 0; c < 2; ++c)
    for (const auto& s : game->board(c).squares()) epics += s.specialType() == T::EPIC_STAMP;
  EXPECT_EQ(first->epicStamps(), epics);
  // Another round at the same pairing keeps the record as it was.
  shell->setGameGeneratedSaveData(2, 1, GameGeneratedSaveContext(4, 0));
  // The controller is reset before it is initialised again; the replaced record of 4 epics then
  // has to shape the new deal.
  game->reset();
  ASSERT_TRUE(game->init(room, 2, 20, false));
  ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 1.0f));
  epics = 0;
  for (int c = 0; c < 2; ++c)
    for (const auto& s : game->board(c).squares()) epics += s.specialType() == T::EPIC_STAMP;
  EXPECT_EQ(epics, 4) << "two per card at the second level, all four epic as remembered";
  // The second round may read the record but must not overwrite it with rolls of its own.
  EXPECT_EQ(shell->getGameGeneratedSaveData(2, 1), GameGeneratedSaveContext(4, 0));
}

// ---- The powerup meter ---------------------------------------------------------------

TEST_F(RoundRulesTest, TheMeterFillsInTwoDaubsWithFewCardsAndThreeWithMore) {
  // Runs both sides of the limit: 1 and 2 cards need two daubs, 3 and 4 cards need three.
  for (int cards : {1, 2, 3, 4}) {
    SCOPED_TRACE(cards);
    TearDown();
    SetUp();
    tune(R"({"_powerupOdds": [0, 0, 1.0]})");  // always a coin square
    startPlaying(cards);
    int needed = cards < 3 ? 2 : 3;
    std::vector<Powerup> drawn;
    meter->PowerupReadyEvent.add(this, [&](Powerup p) { drawn.push_back(p); });
    // Raises the event directly, so the meter sees an exact number of daubs whatever the cards
    // hold. One short of the need must leave it unready even after a full second.
    for (int i = 0; i < needed - 1; ++i) game->NumberWonEvent.invoke(1);
    run(1.0f);
    EXPECT_FALSE(meter->ready());
    EXPECT_TRUE(drawn.empty());
    game->NumberWonEvent.invoke(1);
    // The powerup is already drawn after 0.6 s but cannot be used until the icon has stopped; the
    // further 0.4 s completes that turn.
    run(0.6f);
    EXPECT_EQ(drawn, std::vector<Powerup>{Powerup::COIN});
    EXPECT_FALSE(meter->ready()) << "the icon is still turning";
    run(0.4f);
    EXPECT_TRUE(meter->ready());
    EXPECT_FLOAT_EQ(meter->fillAmount(), 1.0f);
    game->NumberWonEvent.invoke(1);
    run(0.6f);
    EXPECT_EQ(drawn.size(), 1u) << "a daub while ready adds nothing";
    EXPECT_FLOAT_EQ(meter->powerupState(), needed == 2 ? 3.0f : 3.0f);
  }
}

// The cooldown is 10 s, plus 3 with unlimited powerups and minus 3 with fast ones, so both
// together give 10 + 3 - 3 = 10. Only the unlimited boost removes the cost.
TEST_F(RoundRulesTest, UsingAPowerupCostsOneAndCoolsTheMeterDown) {
  struct Case {
    const char* what;
    bool unlimited, fast;
    float cooldown;
    int cost;
  };
  const Case cases[] = {
      {"neither boost", false, false, 10.0f, 1},
      {"unlimited powerups", true, false, 13.0f, 0},
      {"fast powerups", false, true, 7.0f, 1},
      {"both", true, true, 10.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    profile().collections.uPTi = c.unlimited ? 1.0 : 0.0;
    profile().collections.fPTi = c.fast ? 1.0 : 0.0;
    tune(R"({"_powerupOdds": [0, 0, 1.0]})");
    startPlaying();
    EXPECT_EQ(meter->unlimitedPowerups(), c.unlimited);
    // Set once the round is running, so the expected balance is simply 5 minus the cost of the
    // case.
    profile().setPowerups(5);
    game->NumberWonEvent.invoke(1);
    game->NumberWonEvent.invoke(1);
    run(1.0f);
    ASSERT_TRUE(meter->ready());
    std::vector<float> cooldowns;
    meter->CooldownEvent.add(this, [&](float s) { cooldowns.push_back(s); });
    int coinsLaid = 0;
    game->SpecialSquareLaidEvent.add(this, [&](int, int, T kind, float, bool) { coinsLaid += kind == T::COIN; });
    meter->onClick();
    EXPECT_EQ(profile().Powerups(), 5 - c.cost);
    // The use is counted even when it was free.
    EXPECT_EQ(profile().collections.powerupsUsed, 1);
    EXPECT_EQ(coinsLaid, 1) << "one coin square per card";
    EXPECT_FALSE(meter->ready());
    EXPECT_TRUE(meter->coolingDown());
    game->NumberWonEvent.invoke(1);
    EXPECT_FLOAT_EQ(meter->powerupState(), 0.0f) << "a daub during the cooldown adds nothing";
    // Brackets the end of the cooldown: still running 0.2 s before it, finished 0.2 s after it.
    run(c.cooldown - 0.2f);
    EXPECT_TRUE(meter->coolingDown());
    run(0.4f);
    EXPECT_FALSE(meter->coolingDown());
    // The event fires twice, with the full length at the start and with 0 at the end.
    EXPECT_EQ(cooldowns, (std::vector<float>{c.cooldown, 0.0f}));
    EXPECT_NEAR(meter->fillAmount(), PowerupManager::COOLDOWN_FLOOR, 1e-4);
    std::vector<std::pair<float, float>> charged;
    meter->MeterChargedEvent.add(this, [&](float from, float to, float) { charged.emplace_back(from, to); });
    game->NumberWonEvent.invoke(1);
    ASSERT_EQ(charged.size(), 1u);
    // Charging starts from the floor the cooldown leaves, about 0.05, and not from empty. With one
    // card the first of two daubs brings it to 0.5.
    EXPECT_NEAR(charged[0].first, 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(charged[0].second, 0.5f);
  }
}

// An empty stock must not consume the offer: the meter stays ready, no use is announced and the
// balance does not drop below 0.
TEST_F(RoundRulesTest, WithNoPowerupsLeftTheTapOpensThePopupPausesAndKeepsTheOffer) {
  tune(R"({"_powerupOdds": [1.0]})");
  int opened = 0;
  // Returning true tells the caller that the popup was opened; the game is expected to be paused
  // after that.
  BingoGame::openNoPowerupsPopup() = [&] {
    ++opened;
    return true;
  };
  startPlaying();
  profile().setPowerups(0);
  game->NumberWonEvent.invoke(1);
  game->NumberWonEvent.invoke(1);
  run(1.0f);
  ASSERT_TRUE(meter->ready());
  int used = 0;
  game->PowerupUsedEvent.add(this, [&](Powerup) { ++used; });
  meter->onClick();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(used, 0);
  EXPECT_TRUE(game->paused());
  EXPECT_TRUE(meter->ready());
  EXPECT_EQ(profile().Powerups(), 0);
}

// Once a free daub has been used in a round, the double daub may no longer be drawn, even though
// half the weight could otherwise go to it.
TEST_F(RoundRulesTest, ADaubPowerupFreeDaubsEachCardAndRulesOutTheDoubleDaub) {
  // A single row with all its weight on index 0 gives the opponents no bingo at any ball, so they
  // cannot use up the bingos while the long loop below runs.
  tune(R"({"_powerupOdds": [0.5, 0.5], "_bingoOdds": [[1.0]]})");
  startPlaying(2);
  profile().setPowerups(3);
  int freeDaubs = 0;
  for (int c = 0; c < 2; ++c) game->board(c).SquareFreeDaubedEvent.add(this, [&](int, float) { ++freeDaubs; });
  game->usePowerup(Powerup::DAUB);
  EXPECT_EQ(freeDaubs, 2);
  EXPECT_TRUE(game->DaubUsed());
  // Listens only from here on, since the rule applies to draws made after the free daub.
  std::vector<Powerup> drawn;
  meter->PowerupReadyEvent.add(this, [&](Powerup p) { drawn.push_back(p); });
  run(11.0f);  // past the cooldown
  // Each pass fills the meter with the two daubs that 2 cards need, waits out the icon's turn, and
  // then outlasts the 10 s cooldown.
  for (int use = 0; use < 8; ++use) {
    game->NumberWonEvent.invoke(1);
    game->NumberWonEvent.invoke(1);
    run(1.0f);
    if (meter->ready()) meter->onClick();
    run(11.0f);
  }
  ASSERT_EQ(game->state(), State::PLAYING);
  // Without this check the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(drawn.empty());
  for (Powerup p : drawn) EXPECT_NE(p, Powerup::DOUBLE_DAUB);
}

// ---- The end countdown and the end of the round --------------------------------------

TEST_F(RoundRulesTest, TheCountdownAnnouncesEachSecondOnceDownToZeroThenEndsTheRound) {
  // The countdown is shortened to 5 s, so the full list of ticks is 5, 4, 3, 2, 1, 0.
  tune(R"({"_roundEndCountdownLength": 5})");
  startPlaying();
  std::vector<int> ticks;
  game->RoundEndCountdownTickEvent.add(this, [&](int t) { ticks.push_back(t); });
  game->switchState(State::ENDING);
  // The first number is announced on entering the state, before any time has passed.
  EXPECT_EQ(ticks, std::vector<int>{5});
  run(4.9f);
  EXPECT_EQ(game->state(), State::ENDING);
  ASSERT_TRUE(runUntil([&] { return game->state() != State::ENDING; }, 1.0f));
  EXPECT_EQ(ticks, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // States the rule behind the list above: the countdown runs every frame, but a second is
  // announced only when it changes.
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NE(ticks[i], ticks[i - 1]);
}

// The early end and the running countdown could both finish the round. Whichever comes first must
// win, so GAME_OVER is entered only once.
TEST_F(RoundRulesTest, TheEarlyEndIsTakenOnlyWhileEndingAndStopsTheCountdown) {
  startPlaying();
  EXPECT_FALSE(game->endRoundEarly()) << "not while playing";
  std::vector<int> ticks;
  game->RoundEndCountdownTickEvent.add(this, [&](int t) { ticks.push_back(t); });
  std::vector<State> states;
  game->BingoGameStateChangedEvent.add(this, [&](State s) { states.push_back(s); });
  game->switchState(State::ENDING);
  run(3.2f);
  EXPECT_TRUE(game->endRoundEarly());
  EXPECT_EQ(states, (std::vector<State>{State::ENDING, State::GAME_OVER}));
  run(3.0f);
  EXPECT_EQ(ticks.back(), 0) << "the running countdown sees the end and announces 0";
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 0), 1);
  // Counts this one state instead of comparing the whole list, because the round may move on to
  // further states during the 3 s.
  EXPECT_EQ(std::count(states.begin(), states.end(), State::GAME_OVER), 1) << "and does not end the round again";
}

// Three outcomes of leaving early. The refund is 2 cards at 20, so 40 tickets, and it is given
// only for a short round without any gain; a refunded round also keeps its remembered epic rolls.
TEST_F(RoundRulesTest, AbandoningEndsTheRoundIntoItsRefundOrItsResults) {
  struct Case {
    const char* what;
    int balls;
    bool daub;
    Destination destination;
    bool refund;
    bool memoryKept;
    bool savedRoundGone;
  };
  const Case cases[] = {
      {"ball 5, nothing daubed: refunded to the lobby", 5, false, Destination::MAIN_LOBBY, true, true, true},
      {"ball 11, nothing daubed: the lobby, no refund", 11, false, Destination::MAIN_LOBBY, false, false, true},
      {"ball 8 after a daub: the earnings", 8, true, Destination::ROUND_EARNINGS, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    tune(R"({"_bingoOdds": [[1.0]]})");
    startPlaying(2, 20, false);
    // Replaces whatever the start stored, so a known record exists that the hand-over either keeps
    // or clears.
    shell->setGameGeneratedSaveData(2, 1, GameGeneratedSaveContext(1, 0));
    int tickets = profile().Tickets();
    ASSERT_TRUE(runUntil([&] { return game->currentCall() == c.balls; }, 60.0f));
    if (c.daub) {
      for (int n : game->calledNumbers()) game->selectNumberAllBoards(n);
      // Skipping leaves the whole test, not just this case; the daub case stands last so that the
      // other two have already been checked.
      if (game->roundEarnings().isEmpty()) GTEST_SKIP() << "no called number on the cards with this seed";
    }
    game->abandonRound();
    run(3.0f);
    ASSERT_TRUE(game->lastHandOver());
    EXPECT_EQ(game->lastHandOver()->destination, c.destination);
    EXPECT_EQ(destinations, std::vector<Destination>{c.destination});
    EXPECT_EQ(game->state(), State::WAITING) << "reset after the hand-over";
    // Tickets won from daubed squares are paid during the round, so they are added to the refund
    // in the expected difference.
    EXPECT_EQ(profile().Tickets() - tickets, (c.refund ? 40 : 0) + game->roundEarnings().tickets);
    EXPECT_EQ(refundsLogged, c.refund ? std::vector<int>{40} : std::vector<int>{});
    EXPECT_EQ(notices, c.refund ? 1 : 0);
    EXPECT_EQ(shell->getGameGeneratedSaveData(2, 1).has_value(), c.memoryKept);
    EXPECT_EQ(!prefs().hasKey("gameInProgress"), c.savedRoundGone);
    if (c.destination == Destination::ROUND_EARNINGS) {
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_GT(popups[0].second.xp, 0) << "the popup has its own copy of the earnings";
    }
  }
}

// With the boost on, a line the player failed to claim is won on leaving, and the results wait so
// that it can be shown. A round headed for a refund is left alone, because a won line would turn
// it into a paid round.
TEST_F(RoundRulesTest, DaubSecurityClaimsAMissedLineAndWaitsLongerForIt) {
  struct Case {
    const char* what;
    bool security;
    int balls;
    bool daubed;
    bool claims;
  };
  const Case cases[] = {
      {"boost on, a line missed", true, 30, false, true},
      {"boost off", false, 30, false, false},
      {"boost on, headed for a refund: no claim", true, 8, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    profile().collections.nMTi = c.security ? 1.0 : 0.0;
    profile().collections.cardsPlayed = 0;  // the first card ever is built to win early
    profile().collections.bingosWon = 0;
    // Keeps the opponents from winning, so the round is still open when ball 30 is reached.
    tune(R"({"_bingoOdds": [[1.0]]})");
    startPlaying();
    ASSERT_TRUE(runUntil([&] { return game->currentCall() == c.balls; }, 200.0f));
    // Asked before the abandon, because the claim itself wins the line and changes the card.
    bool possible = game->board(0).checkPossibleWin(c.balls, false, false);
    std::vector<int> missed;
    game->MissedLineEvent.add(this, [&](int card) { missed.push_back(card); });
    game->abandonRound();
    if (c.claims) {
      // Confirms that a line really was there to claim; otherwise a wrong deal would look like a
      // broken claim.
      ASSERT_TRUE(possible);
      EXPECT_EQ(missed, std::vector<int>{0});
      run(4.5f);
      EXPECT_FALSE(game->lastHandOver()) << "the results wait 5 s after a claim";
      EXPECT_GE(game->roundEarnings().bingos, 1) << "the missed line was won and paid";
      // Brings the total to 6 s, past the wait of 5 s.
      run(1.5f);
      ASSERT_TRUE(game->lastHandOver());
      EXPECT_EQ(game->lastHandOver()->destination, Destination::ROUND_EARNINGS);
    } else {
      EXPECT_TRUE(missed.empty());
      run(1.0f);
      EXPECT_TRUE(game->lastHandOver()) << "no wait without a claim";
    }
  }
}

TEST_F(RoundRulesTest, TheSavedRoundReadsBackExactly) {
  // Accepts all currency; with a hook that refuses, the event gain below would not reach the
  // earnings.
  RoundEventSquares::instance().addCurrency = [](const std::string&, int, int) { return true; };
  startPlaying(2, 20, true);
  ASSERT_TRUE(runUntil([&] { return game->currentCall() == 3; }, 20.0f));
  // Makes one gain of nearly every kind, so that a field lost in writing or reading shows up in
  // the comparison. Each gain saves the round, and the last one leaves the full state stored.
  game->gainCoins();
  game->gainTickets();
  game->gainChest();
  game->gainEpicChest();
  game->gainStampPiece(7, 2);
  game->gainEventCurrency("Marketplace", 2, 9);
  game->gainXp(40);
  RoundEarningsContext saved = savedRound();
  EXPECT_EQ(saved, game->roundEarnings());
  EXPECT_EQ(saved.ballsCalled, 3);
  EXPECT_EQ(saved.stampEarningsContext.getStamps(7), 2);
  EXPECT_EQ(saved.eventEarningsContext.currency("Marketplace", 2), 9);
  // Writing the loaded record again must give the identical text, which also catches a stored
  // value that changes form on its way through the reader.
  EXPECT_EQ(platform::json::toJson(saved).dump(), prefs().getString("gameInProgress"));
}

}  // namespace
