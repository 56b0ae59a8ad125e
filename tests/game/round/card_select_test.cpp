// The card-select popup with its two panels: what it restores for a room, the fan and the marks
// by card count and bet level, the level gating of the bet, the cost check, the rooms it can
// move to by arrow and by swipe, and the taps it must refuse while it is busy.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/tween.h"
#include "engine/input/pointer_driver.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_math.h"
#include "game/collectibles/chest.h"
#include "game/collectibles/stamp_progress_display.h"
#include "game/round/bonus_tile.h"
#include "game/round/round_preferences.h"
#include "game/shell/error.h"
#include "game/shell/ftux.h"
#include "game/shell/shell_widgets.h"
#include "game/shop/no_tickets_popup.h"
#include "game/social/leaderboard_manager.h"
#include "game/social/leaderboard_popup.h"
#include "game/ui/utils.h"
#include "tests/game/round/round_entry_fixture.h"

namespace com::ostrevan::round::testing {
namespace {

using collectibles::Chest;
namespace widgets = system::widgets;

std::string textOf(const engine::Handle<engine::GameObject>& o) { return widgets::text(o.get()); }
float rotationOf(const engine::Handle<engine::GameObject>& o) { return o->rectTransform().localRotation(); }

class CardSelectTest : public RoundEntryTest {
 protected:
  /// Starts a swipe at x, moves the pointer to x + dx over `seconds` and releases it.
  void swipe(CardSelect* p, float dx, float seconds, float x = 960) {
    // The pointer is placed before the drag starts, so the distance is measured from x and not
    // from wherever the last swipe ended.
    p->setPointerPosition({x, 540});
    p->onDragStart();
    // At least one frame, so that even a very short swipe moves and the division below is never by
    // zero.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    for (int i = 1; i <= frames; ++i) {
      // The steps are even and the last one lands exactly on x + dx. The release follows without a
      // pause, so the speed at release is about dx / seconds.
      p->setPointerPosition({x + dx * static_cast<float>(i) / frames, 540});
      tick(1, kStep);
    }
    p->onDragEnd();
  }
  // Counts changes into the waiting room, the sign that a round was started. It adds up across a
  // whole test, so a test that loops over cases has to reset it.
  int roundsStarted = 0;
  void countRounds() {
    game->StateChangedEvent.add(this, [this](MainGame::GameState, MainGame::GameState now) {
      if (now == MainGame::GameState::WAITING_ROOM) ++roundsStarted;
    });
  }
};

TEST_F(CardSelectTest, OpensOnTheRoomsLastCountAndBetBroughtIntoRange) {
  struct Case {
    std::optional<int> cards, bet;
    int expectedCards, expectedBet;
  };
  // With nothing stored the popup opens on 1 card and bet index 0. Cards are held to 1..4 and the
  // index to 0..3, each on its own: {9, 7} becomes {4, 3}, while {-3, 2} becomes {1, 2} with the
  // bet untouched.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1, 0}, {4, 3, 4, 3}, {9, 7, 4, 3}, {0, -2, 1, 0}, {-3, 2, 1, 2},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Each case gets its own room, because the stored values are keyed by room name and would
    // otherwise carry over into the next case.
    const auto& r = rooms[i];
    if (c.cards) prefs().setInt("LastCardAmount" + r->name(), *c.cards);
    if (c.bet) prefs().setInt("LastTicketBet" + r->name(), *c.bet);
    CardSelect* p = open(r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cardPanel()->currentCards(), c.expectedCards) << r->name();
    EXPECT_EQ(p->betPanel()->currentIndex(), c.expectedBet) << r->name();
    EXPECT_EQ(p->betPanel()->currentTicketAmount(), r->cardTicketCosts()[c.expectedBet]);
    EXPECT_EQ(textOf(p->titleText), r->name());
    // The popup needs time to leave before the next case opens one, and the assertion stops the
    // test if it is still there.
    p->close();
    run(0.6f);
    ASSERT_EQ(popup(), nullptr);
  }
  // The first case stored nothing for Alpha, so the key could exist only if opening the popup had
  // written it.
  EXPECT_FALSE(prefs().hasKey("LastCardAmountAlpha")) << "opening stores nothing; only a change does";
}

TEST_F(CardSelectTest, TheFanTurnsByCardCountAndHidesTheCardsNotPlayed) {
  // Rows are card counts, columns are cards. A card in play stands at 7.5 x (n - 1) - 15 x i
  // degrees: with 3 cards that is 15, 0 and -15. A hidden card takes the angle of the place before
  // its own, so with 3 cards the fourth waits at -15, level with the last one shown.
  const float angles[4][4] = {{0, 0, -15, -30}, {7.5f, -7.5f, -7.5f, -22.5f}, {15, 0, -15, -15}, {22.5f, 7.5f, -7.5f, -22.5f}};
  CardSelect* p = open(rooms[0]);
  CardSelectPanel* cards = p->cardPanel();
  // The order goes both up and down, so cards have to disappear and come back, not just be added
  // one by one.
  for (int n : {4, 2, 1, 3}) {
    cards->setCardCount(n);
    // The fan turns over time; the rotations are compared only once it has come to rest.
    run(0.4f);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(CardSelectPanel::fanAngle(i, n), angles[n - 1][i]) << n << " cards, card " << i;
      EXPECT_NEAR(rotationOf(cards->_cards[i]), angles[n - 1][i], 1e-3) << n << " cards, card " << i;
      EXPECT_EQ(cards->_cards[i]->activeSelf(), i < n) << n << " cards, card " << i;
    }
    // The extra container turns with the last card in play, so with 2 cards it stands at -7.5
    // degrees.
    EXPECT_NEAR(rotationOf(cards->_extraContainer), angles[n - 1][n - 1], 1e-3);
    EXPECT_EQ(textOf(cards->cardAmountText), std::to_string(n));
    EXPECT_EQ(prefs().getInt("LastCardAmountAlpha", 0), n);
  }
}

TEST_F(CardSelectTest, TheCardButtonsStopAtOneAndFourButStillSoundRaiseAndSave) {
  CardSelect* p = open(rooms[0]);
  CardSelectPanel* cards = p->cardPanel();
  int raised = 0;
  cards->CardAmountChangedEvent.add(this, [&raised] { ++raised; });
  // The count is already at its minimum, so this press changes nothing. Finding 1 stored
  // afterwards, and not the default 0, shows that the refused press saved all the same.
  cards->incrementCards(-1);
  EXPECT_EQ(cards->currentCards(), 1);
  EXPECT_EQ(prefs().getInt("LastCardAmountAlpha", 0), 1);
  for (int i = 0; i < 5; ++i) cards->incrementCards(+1);
  EXPECT_EQ(cards->currentCards(), 4);
  // One press down and five up make six events, although only three of them changed the count.
  EXPECT_EQ(raised, 6);
  // At four cards the plus button is drawn at half opacity while the minus button stays fully
  // opaque.
  EXPECT_EQ(cards->plusButtonImage->getComponent<engine::ui::Image>()->color(), (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(cards->minusButtonImage->getComponent<engine::ui::Image>()->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(p->playLabel(), "Play - <color=#FFFFFF>4</color>") << "the label follows the count";
}

TEST_F(CardSelectTest, EachBetLevelShowsItsMarksGaugeAndTiles) {
  struct Row {
    const char* caption;
    float fill;
    const char* stampText;
    int pieces;
    Chest::ChestType chest;
    Chest::ChestState chestState;
    const char* stampTile;
    const char* chestTile;
  };
  // The gauge fills by a quarter per level. Stamps grow with the level up to three; the top level
  // adds no fourth stamp but brings the chest instead.
  const Row rows[] = {
      {"<color=white>Boost Level</color> 1", 0.25f, "+1", 1, Chest::ChestType::NONE, Chest::ChestState::NORMAL, "1", "0"},
      {"<color=white>Boost Level</color> 2", 0.5f, "+2", 2, Chest::ChestType::NONE, Chest::ChestState::NORMAL, "2", "0"},
      {"<color=white>Boost Level</color> 3", 0.75f, "+3", 3, Chest::ChestType::NONE, Chest::ChestState::NORMAL, "3", "0"},
      {"MAX BOOST!", 1.0f, "+3", 3, Chest::ChestType::NORMAL, Chest::ChestState::READY, "3", "1"},
  };
  CardSelect* p = open(rooms[0]);
  TicketBetPanel* bets = p->betPanel();
  CardSelectPanel* cards = p->cardPanel();
  for (int index = 0; index < 4; ++index) {
    if (index > 0) bets->incrementTickets(+1);
    // Gives the animated marks time to settle before they are counted.
    run(0.3f);
    const Row& row = rows[index];
    ASSERT_EQ(bets->currentIndex(), index);
    EXPECT_EQ(textOf(bets->_boostLevelText), row.caption);
    EXPECT_FLOAT_EQ(bets->_boostLevelFillImage->getComponent<engine::ui::Image>()->fillAmount(), row.fill);
    EXPECT_EQ(textOf(cards->_stampPieceText), row.stampText);
    int shown = 0;
    for (auto& piece : cards->_stampPieces) shown += piece->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, row.pieces) << index;
    EXPECT_EQ(cards->_chest->type(), row.chest) << index;
    EXPECT_EQ(cards->_chest->state(), row.chestState) << index;
    EXPECT_EQ(bets->_chest->type(), row.chest) << index;
    EXPECT_EQ(textOf(bets->_stampBonusSquare->_amountText), row.stampTile);
    EXPECT_EQ(textOf(bets->_chestBonusSquare->_amountText), row.chestTile);
    EXPECT_EQ(bets->isMaxBet(), index == 3);
    EXPECT_EQ(bets->currentTicketAmount(), rooms[0]->cardTicketCosts()[index]);
    // Nothing is stored for the level the popup opened on, so the default -1 comes back until the
    // first press.
    EXPECT_EQ(prefs().getInt("LastTicketBetAlpha", -1), index > 0 ? index : -1);
  }
  // Falling back from the top hides the top piece and takes the chest away again.
  bets->incrementTickets(-1);
  run(0.3f);
  EXPECT_EQ(cards->_chest->type(), Chest::ChestType::NONE);
  EXPECT_EQ(cards->_chest->state(), Chest::ChestState::NORMAL);
  // The third level has three stamp pieces, just like the top one, so the last piece stays visible
  // and only the chest goes.
  EXPECT_TRUE(cards->_stampPieces[2]->activeSelf());
}

TEST_F(CardSelectTest, HigherBetLevelsWaitForThePlayersLevel) {
  struct Case {
    int playerLevel;
    int highest;
    const char* bubble;
  };
  // Bet index 2 opens at player level 3 and index 3 at level 4; indices 0 and 1 are open from the
  // start. The bubble names the level needed for the next step, so a player at level 3 stops at
  // index 2 and reads "level 4".
  const Case cases[] = {{1, 1, "Unlock at level 3!"}, {2, 1, "Unlock at level 3!"}, {3, 2, "Unlock at level 4!"},
                        {4, 3, nullptr}, {9, 3, nullptr}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    profile().level = c.playerLevel;
    // A new room for each case, so the bet index stored by the presses of one case is not restored
    // in the next.
    CardSelect* p = open(rooms[i]);
    TicketBetPanel* bets = p->betPanel();
    int raised = 0;
    bets->BetChangedEvent.add(this, [&raised] { ++raised; });
    // Four presses are one more than the steps available. At level 3 two succeed and two are
    // refused, giving 2 events; at level 4 three succeed and the fourth, at the top, still raises,
    // giving 4.
    for (int press = 0; press < 4; ++press) bets->incrementTickets(+1);
    EXPECT_EQ(bets->currentIndex(), c.highest) << "player level " << c.playerLevel;
    EXPECT_EQ(bets->_infoBubble->activeSelf(), c.bubble != nullptr) << c.playerLevel;
    EXPECT_EQ(bets->_boostLock->activeSelf(), c.bubble != nullptr) << c.playerLevel;
    if (c.bubble) EXPECT_EQ(textOf(bets->_infoBubbleText), c.bubble);
    // A refused press raises nothing; a press at the top still does.
    EXPECT_EQ(raised, c.bubble ? c.highest : 4) << c.playerLevel;
    bets->incrementTickets(-1);
    EXPECT_FALSE(bets->_infoBubble->activeSelf()) << "the next allowed press hides the hint";
    // The handler holds a reference to the local counter, which ends with this pass while the
    // popup is still closing, so it has to be removed first.
    bets->BetChangedEvent.remove(this);
    p->close();
    run(0.6f);
  }
}

TEST_F(CardSelectTest, PlayNeedsTicketsForEveryCardAtTheBet) {
  countRounds();
  prefs().setInt("LastCardAmountAlpha", 4);
  prefs().setInt("LastTicketBetAlpha", 3);  // 5 tickets a card: 20 in all
  // One ticket short of the 4 x 5 = 20 needed, the closest the check can come to passing.
  profile().setTickets(19);
  CardSelect* p = open(rooms[0]);
  EXPECT_EQ(p->playLabel(), "Play - <color=#FF0000>20</color>");
  p->onPlayClick();
  run(0.5f);
  EXPECT_NE(manager->getOpenPopup<shop::NoTicketsPopup>(PopupManager::PopupId::NO_TICKETS), nullptr);
  EXPECT_EQ(popup(), p) << "the card select stays open under the prompt";
  EXPECT_FLOAT_EQ(widgets::alpha(p->contentCanvasGroup.get()), 0.0f) << "its controls hide behind the blur";
  EXPECT_EQ(roundsStarted, 0);
  EXPECT_EQ(game->state(), MainGame::GameState::MAIN_LOBBY);

  // The prompt is closed before the tickets are topped up, so the controls must come back because
  // it closed and not because the player can now pay.
  manager->getOpenPopup<shop::NoTicketsPopup>(PopupManager::PopupId::NO_TICKETS)->close();
  run(0.5f);
  EXPECT_FLOAT_EQ(widgets::alpha(p->contentCanvasGroup.get()), 1.0f);
  profile().setTickets(20);
  EXPECT_EQ(textOf(p->playText), "Play - <color=#FFFFFF>20</color>") << "a ticket change refreshes the label";
  p->onPlayClick();
  // Checked with no frame in between: the state change happens inside the click, before the exit
  // animation has run.
  EXPECT_EQ(roundsStarted, 1);
  EXPECT_EQ(game->state(), MainGame::GameState::WAITING_ROOM);
  EXPECT_EQ(game->currentLocation(), rooms[0]);
  EXPECT_EQ(profile().Tickets(), 20) << "the round controller takes the tickets, not the play button";
}

TEST_F(CardSelectTest, TapsWhileBusyStartNothingAndChargeNothingTwice) {
  countRounds();
  int waitingRooms = 0;
  // The hook only counts its calls and never calls its Done argument, so the waiting room never
  // reports back during this test.
  system::FeatureHooks::instance().openWaitingRoom = [&waitingRooms](system::FeatureHooks::Done) { ++waitingRooms; };
  CardSelect::open(rooms[0]);
  // Stops partway through the entrance. The animating check below makes sure of that, since the
  // refusals that follow would prove nothing once the popup had settled.
  run(0.15f);
  CardSelect* p = popup();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->animating());
  p->onPlayClick();
  p->close();
  p->setPointerPosition({960, 540});
  // A full swipe of 760 to the left with no frame in between, so that it starts and ends while the
  // entrance is still running.
  p->onDragStart();
  p->setPointerPosition({200, 540});
  p->onDragEnd();
  run(0.5f);
  EXPECT_EQ(roundsStarted, 0) << "play during the entrance";
  EXPECT_EQ(popup(), p) << "close during the entrance";
  EXPECT_EQ(p->currentLocation(), rooms[0]) << "a swipe while the popup opens";

  p->onPlayClick();
  // The second tap comes in the same frame as the first and the third 0.2 seconds into the exit,
  // so the guard has to be up at once and stay up.
  p->onPlayClick();
  run(0.2f);
  p->onPlayClick();
  EXPECT_EQ(roundsStarted, 1);
  EXPECT_EQ(waitingRooms, 1);
  // Long enough for the whole exit: the popup holds for about four seconds, fades, and closes some
  // time after that.
  run(6.0f);
  EXPECT_EQ(popup(), nullptr) << "the play exit runs to its end";
  EXPECT_EQ(roundsStarted, 1);
}

TEST_F(CardSelectTest, ThePlayExitHoldsTheRoomOnScreenBeforeFading) {
  system::FeatureHooks::instance().openWaitingRoom = [](system::FeatureHooks::Done) {};
  const char* plus = "CardSelect/Content/Panels/CardSelectPanel/PlusButton";
  CardSelect* p = open(rooms[0]);
  // Taps go through the pointer driver by path and not by calling the panel, because only that
  // route shows whether the popup still receives input. This first tap also proves the path is
  // right; otherwise the later tap without effect would mean nothing.
  engine::input::PointerDriver::tap(plus);
  tick(1, kStep);
  ASSERT_EQ(p->cardPanel()->currentCards(), 2);
  p->onPlayClick();
  run(0.5f);
  engine::input::PointerDriver::tap(plus);
  tick(1, kStep);
  EXPECT_EQ(p->cardPanel()->currentCards(), 2) << "the leaving popup takes no taps meant for the screens behind it";
  // About 4 seconds after the play tap the popup is still opaque, half a second later it is fully
  // transparent but still open, and by about 6 seconds it has closed.
  run(3.5f);
  EXPECT_FLOAT_EQ(widgets::alpha(p->canvasGroup.get()), 1.0f);
  run(0.5f);
  EXPECT_FLOAT_EQ(widgets::alpha(p->canvasGroup.get()), 0.0f);
  EXPECT_EQ(popup(), p);
  run(1.5f);
  EXPECT_EQ(popup(), nullptr);
}

class CardSelectRooms : public CardSelectTest {
 protected:
  void SetUp() override {
    CardSelectTest::SetUp();
    // Becomes rooms[5]. With the three changes below, only rooms 0, 1 and 5 can be entered from
    // the normal lobby, which the index checks in these tests rely on.
    rooms.push_back(room("Foxtrot", Location::PLAZA_NUEVA));
    rooms[2]->_unlockLevel = 50;                        // locked
    rooms[3]->_unlockVipTier = data::VIPTier::SILVER;  // a VIP room, in the normal lobby
    rooms[4]->_isDownloadedLevel = true;                // not on the device
    // The player holds a VIP tier, yet the expected order still passes over rooms[3].
    profile().vipTier = data::VIPTier::GOLD;
    layOut();
  }
};

TEST_F(CardSelectRooms, TheRoomOrderPassesOverRoomsThatCannotBeEntered) {
  struct Case {
    int start, direction, expected;
  };
  // The result is -1 when no room is left in that direction. From 1 upwards the search skips 2, 3
  // and 4 and gives 5, and back down from 5 it gives 1. The start need not be open itself: locked
  // room 2 also leads to 5.
  const Case cases[] = {{0, +1, 1}, {1, +1, 5}, {5, -1, 1}, {1, -1, 0}, {0, -1, -1}, {5, +1, -1}, {2, +1, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(CardSelect::getNextUnlockedIndex(c.start, c.direction), c.expected) << c.start << " " << c.direction;
}

TEST_F(CardSelectRooms, ArrowsShowOnlyTowardsARoomAndMoveThePanelsToIt) {
  // Foxtrot gets values unlike the defaults, so the checks at the end can tell that the panels
  // were bound to it and do not still show the room before.
  prefs().setInt("LastCardAmountFoxtrot", 3);
  prefs().setInt("LastTicketBetFoxtrot", 2);
  CardSelect* p = open(rooms[0]);
  EXPECT_FALSE(p->leftArrow->activeSelf());
  EXPECT_TRUE(p->rightArrow->activeSelf());
  p->incrementLocation(+1);
  // The first move has to finish before the next one is asked for, since a running move refuses
  // others.
  run(0.5f);
  ASSERT_EQ(p->currentLocation(), rooms[1]);
  p->incrementLocation(+1);
  run(0.1f);
  p->incrementLocation(+1);  // refused: the move is still running
  EXPECT_TRUE(p->animating());
  run(0.4f);
  EXPECT_FALSE(p->animating());
  EXPECT_EQ(p->currentLocation(), rooms[5]) << "past the locked, the VIP and the missing room";
  EXPECT_EQ(p->cardPanel()->currentCards(), 3);
  EXPECT_EQ(p->betPanel()->currentIndex(), 2);
  // The label follows the new room as well: 3 cards at 3 tickets each make 9.
  EXPECT_EQ(p->playLabel(), "Play - <color=#FFFFFF>9</color>");
  EXPECT_TRUE(p->leftArrow->activeSelf());
  EXPECT_FALSE(p->rightArrow->activeSelf());
  EXPECT_FLOAT_EQ(p->cardPanel()->gameObject()->rectTransform().localScale().x, 1.0f) << "the panels grew back";
}

TEST_F(CardSelectRooms, ASwipeMovesWhenFarOrFastEnoughAndSpringsBackOtherwise) {
  struct Case {
    const char* what;
    float dx, seconds;
    bool moves;
  };
  // Either distance or speed is enough. 480 in one second is too short and too slow; 1000 in one
  // second passes on distance; 200 in a tenth of a second is shorter still but moves at 2000 per
  // second. All swipes go left because rooms[0] has no room before it.
  const Case cases[] = {
      {"inside the dead zone", -2, 0.2f, false},
      {"half the distance, slowly", -480, 1.0f, false},
      {"beyond the distance", -1000, 1.0f, true},
      {"a quick flick", -200, 0.1f, true},
  };
  for (const Case& c : cases) {
    CardSelect* p = open(rooms[0]);
    swipe(p, c.dx, c.seconds);
    run(0.5f);
    EXPECT_FALSE(p->animating()) << c.what;
    EXPECT_EQ(p->currentLocation(), c.moves ? rooms[1] : rooms[0]) << c.what;
    // Background and panels must be back at rest whether the swipe moved on or sprang back, or the
    // next drag would start from a shifted picture.
    EXPECT_FLOAT_EQ(p->backgroundImage->rectTransform().anchoredPosition().x, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(p->cardPanel()->gameObject()->rectTransform().localScale().x, 1.0f) << c.what;
    p->close();
    run(0.6f);
  }
}

TEST_F(CardSelectRooms, DuringASwipeThePanelsShowTheRoomAReleaseWouldLeave) {
  // Bravo's stored 4 against Alpha's default of 1 makes the card count show which room the panels
  // are bound to.
  prefs().setInt("LastCardAmountBravo", 4);
  CardSelect* p = open(rooms[0]);
  p->setPointerPosition({1500, 540});
  p->onDragStart();
  // The pointer ends 1100 left of where the drag began, beyond the distance that moves to the next
  // room.
  for (float x : {1400.0f, 1000.0f, 400.0f}) {
    p->setPointerPosition({x, 540});
    tick(1, kStep);
  }
  EXPECT_EQ(p->cardPanel()->currentCards(), 4) << "beyond the distance: the neighbour's count";
  p->setPointerPosition({1100, 540});
  tick(20, kStep);  // held a while: the release is no fling
  EXPECT_EQ(p->cardPanel()->currentCards(), 1) << "back within it: the current room's";
  // The panels shrink with the distance dragged, here 1500 - 1100 = 400 of 960, which leaves a
  // scale of about 0.583.
  EXPECT_NEAR(p->cardPanel()->gameObject()->rectTransform().localScale().x, 1.0f - 400.0f / 960.0f, 1e-3);
  p->onDragEnd();
  run(0.5f);
  EXPECT_EQ(p->currentLocation(), rooms[0]);
}

TEST_F(CardSelectRooms, ASwipeThatReversesPastItsStartNeverEntersTheRoomBehindIt) {
  // Runs once with a slow return and once with a fast one, so that the distance rule and the speed
  // rule are both tried against the missing room.
  for (float seconds : {1.0f, 0.1f}) {
    CardSelect* p = open(rooms[5]);
    // Right uncovers the previous room; then back left, far past the start, where no room is.
    p->setPointerPosition({600, 540});
    p->onDragStart();
    for (float x : {700.0f, 900.0f}) {
      p->setPointerPosition({x, 540});
      tick(1, kStep);
    }
    int frames = static_cast<int>(seconds / kStep);
    for (int i = 1; i <= frames; ++i) {
      // Travels 1500 to the left from 900 and ends at -600, which is 1200 beyond the start at 600.
      // Neither the previous room uncovered at first nor a next room, which does not exist, may be
      // entered.
      p->setPointerPosition({900 - 1500.0f * i / frames, 540});
      tick(1, kStep);
    }
    p->onDragEnd();
    run(0.5f);
    EXPECT_EQ(p->currentLocation(), rooms[5]) << seconds;
    EXPECT_FALSE(p->animating());
    p->close();
    run(0.6f);
  }
}

TEST_F(CardSelectRooms, ARoomNotOnTheDeviceSaysSoInsteadOfOpening) {
  CardSelect::open(rooms[4]);
  run(0.6f);
  // The card select must not open at all. The error takes its place and names the room, so the
  // player knows which one is meant.
  EXPECT_EQ(popup(), nullptr);
  auto* dialog = manager->getOpenPopup<system::Error>(PopupManager::PopupId::ERROR);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textOf(dialog->titleText), "UH OH!");
  EXPECT_NE(textOf(dialog->messageText).find("Echo"), std::string::npos);
}


// ---- The finished leaderboard before a round ------------------------------------------------

class CardSelectLeaderboard : public CardSelectTest {
 protected:
  void SetUp() override {
    CardSelectTest::SetUp();
    http = &testsupport::FakeHttpClient::install();
    // Does nothing, so a started round stays in the waiting room until the test itself leads it
    // back to the lobby.
    system::FeatureHooks::instance().openWaitingRoom = [](system::FeatureHooks::Done) {};
  }
  /// A full group whose reset lies `hoursToReset` ahead (behind when negative).
  void groupResettingIn(double hoursToReset) {
    auto& group = profile().leaderboards;
    // The list is filled to the manager's own count, because a short group is flushed whatever its
    // reset time is.
    group._players = std::vector<data::LeaderboardPlayerContext>(social::LeaderboardManager::LEADERBOARD_COUNT);
    group._ts = ui::Utils::ConvertToLocalTimestamp(engine::DateTime::now().addHours(hoursToReset));
  }
  void connection(bool answered) {
    // Starts a connection check, then gives the same answer to every request waiting, one per
    // pass, until none is left to take it. The answer carries the current UTC time.
    game->checkInternetStatus(nullptr, true);
    if (answered)
      while (http->reply(200, R"({"success":true,"time":")" + engine::DateTime::utcNow().toIsoString() + "\"}")) {
      }
    else
      while (http->failWith(platform::http::RequestState::ERROR)) {
      }
  }
  testsupport::FakeHttpClient* http = nullptr;
};

TEST_F(CardSelectLeaderboard, AFinishedBoardIsShownInsteadOfTheRound) {
  using Status = social::LeaderboardManager::LeaderboardStatus;
  struct Case {
    const char* what;
    bool board;
    double hoursToReset;
    int level;
    bool reachable;
    Status status;
    bool showsBoard;
  };
  // All three conditions are needed to show the board: its reset time has passed, the player has
  // reached level 3 and the server has answered. Each of the next two rows breaks just one of
  // them. The status depends on the group alone, so it stays FINISHED there.
  const Case cases[] = {
      {"finished, level 3, server reachable", true, -1, 3, true, Status::FINISHED, true},
      {"finished, but level 2", true, -1, 2, true, Status::FINISHED, false},
      {"finished, but the server did not answer", true, -1, 3, false, Status::FINISHED, false},
      {"still running", true, 2, 3, true, Status::VALID, false},
      {"reset more than a day away", true, 30, 3, true, Status::FLUSH, false},
      {"no leaderboard", false, -1, 3, true, Status::FLUSH, false},
  };
  countRounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The manager lives for one case only. In the last row none is created, although the group is
    // filled and past its reset, and play must then start the round as usual.
    std::unique_ptr<social::LeaderboardManager> board;
    if (c.board) board = std::make_unique<social::LeaderboardManager>();
    groupResettingIn(c.hoursToReset);
    profile().level = c.level;
    connection(c.reachable);
    if (board) {
      EXPECT_EQ(board->getLeaderboardStatus(), c.status);
      EXPECT_EQ(board->isCompleteAndCanShow(), c.showsBoard);
    }
    // The counter belongs to the fixture and would otherwise still hold the rounds of the earlier
    // cases.
    roundsStarted = 0;
    CardSelect* p = open(rooms[0]);
    // Read before the tap, so the comparison below shows that neither way out takes tickets at
    // this point.
    int tickets = profile().Tickets();
    p->onPlayClick();
    run(0.5f);
    auto* shown = manager->getOpenPopup<social::LeaderboardPopup>(PopupManager::PopupId::LEADERBOARD);
    EXPECT_EQ(shown != nullptr, c.showsBoard);
    EXPECT_EQ(roundsStarted, c.showsBoard ? 0 : 1);
    EXPECT_EQ(profile().Tickets(), tickets);
    if (shown) {
      EXPECT_TRUE(shown->fromCardSelect());
      EXPECT_EQ(popup(), p) << "the card select waits under the board";
      // Closing the board does not remove it at once, which is why its text can still be read half
      // a second later.
      shown->close();
      run(0.5f);
      EXPECT_EQ(textOf(shown->_messageText), social::LeaderboardPopup::JOINING_TEXT);
      EXPECT_NE(manager->getOpenPopup<social::LeaderboardPopup>(PopupManager::PopupId::LEADERBOARD), nullptr)
          << "it says so for two seconds before closing";
      run(2.0f);
      EXPECT_EQ(manager->getOpenPopup<social::LeaderboardPopup>(PopupManager::PopupId::LEADERBOARD), nullptr);
      p->close();
    } else {
      // The empty waiting room hook never moves the game on, so it is led back to the lobby by
      // hand for the next case.
      game->switchState(MainGame::GameState::MAIN_LOBBY);
    }
    // Covers the long exit after play, about six seconds, as well as the short one after close.
    run(6.5f);
    ASSERT_EQ(popup(), nullptr);
  }
}

TEST(LeaderboardStatus, AnIncompleteOrUntimedGroupIsFlushed) {
  // This test has no fixture, and the profile is a global instance. It is dropped here to start
  // from a new one and again at the end, so the group written below does not reach later tests.
  UserInfo::setInstance(nullptr);
  social::LeaderboardManager board;
  auto& group = UserInfo::instance().leaderboards;
  EXPECT_EQ(board.getLeaderboardStatus(), social::LeaderboardManager::LeaderboardStatus::FLUSH) << "a new profile";
  group._players = std::vector<data::LeaderboardPlayerContext>(24);
  // The reset time lies an hour back, which would count as finished for a full group, so the
  // missing entry alone causes the flush.
  group._ts = ui::Utils::ConvertToLocalTimestamp(engine::DateTime::now().addHours(-1));
  EXPECT_EQ(board.getLeaderboardStatus(), social::LeaderboardManager::LeaderboardStatus::FLUSH) << "24 entries";
  // Completing the group leaves the reset time of zero as the only reason for the last flush.
  group._players->resize(25);
  group._ts = 0;
  EXPECT_EQ(board.getLeaderboardStatus(), social::LeaderboardManager::LeaderboardStatus::FLUSH) << "no reset time";
  UserInfo::setInstance(nullptr);
}

// ---- The first visit's tutorial -------------------------------------------------------------

TEST_F(CardSelectTest, TheFirstVisitWalksThroughFourBubblesAtTheirControls) {
  using system::Ftux;
  // The message queue is shared by all Ftux users, and the sizes checked below count from an empty
  // one.
  system::Ftux::clearQueue();
  // Marks the other tutorials covered by the mask as seen and leaves the card select welcome open,
  // so that it is the one to appear.
  profile().collections.ftuxFlags = Ftux::ALL_BUT_VIP_POPUP & ~static_cast<int>(Ftux::MessageFlags::CARD_SELECT_WELCOME);
  // Starts on three cards so that the first bubble's change to one card can be seen.
  prefs().setInt("LastCardAmountAlpha", 3);
  CardSelect* p = open(rooms[0], 1.5f);
  auto* mascot = manager->getOpenPopup<Ftux>(PopupManager::PopupId::FTUX);
  ASSERT_NE(mascot, nullptr);
  struct Step {
    const char* text;
    engine::GameObject* anchor;
    float arrowTurn;
  };
  // The anchors are raw pointers into the open popup, so it has to stay open until the loop is
  // done. A null anchor means the bubble shows no arrow.
  const Step steps[] = {
      {"Choose how many cards to play! Let's start with 1.", nullptr, 0},
      {"Each card you buy has a colored stamp. <color=yellow>Daub the square to win the stamp!</color>",
       p->_step1Ftux.get(), 0},
      {"Boost your cards to get more <color=yellow>stamps</color> and a <color=yellow>chest!</color>",
       p->_step2Ftux.get(), 180},
      {"When ready, press play!", p->_step3Ftux.get(), 180},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index);
    // The bubble on screen stays at the front of the queue until it is clicked away, so the size
    // runs 4, 3, 2, 1.
    ASSERT_EQ(Ftux::messageQueue().size(), 4u - index);
    EXPECT_EQ(Ftux::messageQueue().front()->message, step.text);
    EXPECT_TRUE(Ftux::messageQueue().front()->bypassSkip);
    EXPECT_FALSE(mascot->skipButton->activeSelf());
    engine::GameObject* arrow = mascot->arrow.get();
    EXPECT_EQ(arrow->activeSelf(), step.anchor != nullptr);
    if (step.anchor) {
      // The positions are compared through RectMath because the arrow and the control belong to
      // different popups, so their local coordinates have no common origin.
      engine::Vector2 at = engine::ui::RectMath::position(*arrow), want = engine::ui::RectMath::position(*step.anchor);
      EXPECT_NEAR(at.x, want.x, 0.5f);
      EXPECT_NEAR(at.y, want.y, 0.5f);
      EXPECT_FLOAT_EQ(arrow->rectTransform().localRotation(), step.arrowTurn);
    }
    // It takes two clicks per bubble: the first completes text still being written, the second
    // moves on. With one click the steps and the queue would drift apart.
    mascot->onClick();  // the whole text
    mascot->onClick();  // the next bubble
    run(0.1f);
    if (index == 0) EXPECT_EQ(p->cardPanel()->currentCards(), 1) << "the first bubble sets one card";
    // The tutorial counts as seen once the third bubble is gone, before the last one is dismissed.
    if (index == 2) EXPECT_FALSE(Ftux::shouldShow(Ftux::MessageFlags::CARD_SELECT_WELCOME));
    ++index;
  }
  EXPECT_TRUE(Ftux::messageQueue().empty());
  p->close();
  run(1.0f);
  CardSelect::open(rooms[0]);
  run(1.5f);
  EXPECT_TRUE(Ftux::messageQueue().empty()) << "seen once, the tutorial stays away";
}

// ---- The stamp badges ------------------------------------------------------------------------

TEST_F(CardSelectTest, TheStampBadgesCountTheStampsTowardTheNextTurnIn) {
  using collectibles::StampProgressDisplay;
  struct Case {
    const char* what;
    int ranksCompleted;  // ranks whose completion index is 1
    int turnIns;
    const char* series;
    int count;
  };
  // A stamp counts when its completion index is above the number of turn-ins. With all eight at
  // index 1 and no turn-in the badge reads 8; after one turn-in the same stamps count 0 and the
  // series goes up to 2.
  const Case cases[] = {
      {"a room never played", 0, 0, "Series\n<size=+21>1</size>", 0},
      {"three stamps completed", 3, 0, "Series\n<size=+21>1</size>", 3},
      {"every stamp completed once", 8, 0, "Series\n<size=+21>1</size>", 8},
      {"after the turn-in", 8, 1, "Series\n<size=+21>2</size>", 0},
  };
  CardSelect* p = open(rooms[0]);
  auto* button = p->stampProgressButton->getComponent<StampProgressDisplay>();
  auto* frameBadge = p->stampProgress->getComponent<StampProgressDisplay>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(frameBadge, nullptr);
  // The frame's badge is hidden while the popup is open, but its text is still kept up to date, as
  // the loop below checks.
  EXPECT_FALSE(p->stampProgress->activeSelf()) << "the frame's badge belongs to the tile size";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stamp contexts are numbered from zero, one below the value of the location.
    auto& progress = profile().stamps.getOrCreateContextByLocationIndex(static_cast<int>(rooms[0]->location()) - 1);
    std::vector<int>* ranks[] = {&progress.r, &progress.b, &progress.g, &progress.o,
                                 &progress.p, &progress.bs, &progress.ss, &progress.gs};
    // Sets the first ranksCompleted ranks to completion index 1 and the rest to 0. Both entries
    // are replaced every time, so no case builds on the one before.
    for (int k = 0; k < 8; ++k) *ranks[k] = {k < c.ranksCompleted ? 4 : 0, k < c.ranksCompleted ? 1 : 0};
    progress.d = c.turnIns;
    // The progress fields are written directly, so the update event is raised by hand to make both
    // badges read them again.
    profile().UserInfoUpdatedEvent.invoke(UserInfo::UserInfoData::COLLECTIONS);
    const std::string n = "<color=#FFD900>" + std::to_string(c.count) + "</color> / 8";
    EXPECT_EQ(textOf(button->_completionIndexText), c.series);
    EXPECT_EQ(textOf(button->progressText), n);
    EXPECT_EQ(textOf(frameBadge->progressText), n + " STAMPS");
    // Each of the eight stamps fills an eighth of the bar: three give 0.375 and all eight give 1.
    EXPECT_FLOAT_EQ(button->fillImage->getComponent<engine::ui::Image>()->fillAmount(), c.count * 0.125f);
  }
  p->close();
  // Only part of the closing animation has run, so the badge must come back at its start and not
  // when the popup is gone.
  run(0.2f);
  EXPECT_TRUE(p->stampProgress->activeSelf()) << "shown again as the room shrinks back into its tile";
}

}  // namespace
}  // namespace com::ostrevan::round::testing
