// The two boards of the round screen: the bingos left with the end countdown, and the places.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/input/pointer_driver.h"
#include "engine/ui/image.h"
#include "game/content/user_display.h"
#include "engine/ui/text.h"
#include "game/bots/bot_names.h"
#include "game/round/bingos_left_board.h"
#include "game/round/places_board.h"
#include "round_scene_fixture.h"

namespace {

using namespace round_test;
using com::ostrevan::round::BingoLeaderboard;
using com::ostrevan::round::BingoPlaceBadge;
using com::ostrevan::round::BingoPlaceDisplay;
using com::ostrevan::round::BingosLeftBoard;
using State = BingoGame::BingoGameState;

// A missing object or one without a Text reads as empty, so where text is expected the comparison
// fails instead of the test crashing.
std::string textOf(engine::GameObject* o) {
  auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
  return t ? t->text() : "";
}

/// The start factor of the last scale tween recorded on `path` (0 when there is none).
float lastPopFrom(const std::string& path) {
  // Records are walked in order and each match overwrites the value, so the newest one wins; a
  // tween without a start value is passed over.
  float from = 0.0f;
  for (const auto& r : engine::TweenRecorder::records())
    if (r.target == path && r.property == "scale" && !r.from.empty()) from = r.from[0];
  return from;
}

// Each test starts with a round under way. The two board pointers are borrowed from objects in the
// scene, so they are good only while that scene stands.
class RoundBoardsTest : public RoundSceneTest {
 protected:
  void SetUp() override {
    RoundSceneTest::SetUp();
    startRound(1);
    board = find("Round/BingosLeftBoard")->getComponent<BingosLeftBoard>();
    places = find("Round/PlacesBoard")->getComponent<BingoLeaderboard>();
  }
  BingosLeftBoard* board = nullptr;
  BingoLeaderboard* places = nullptr;
};

TEST_F(RoundBoardsTest, TheCountPopsByHowFewAreLeftAndTheTitleAgreesWithTheNumber) {
  // The table below needs at least 13 here, because its first row, 12, is reached by a recorded
  // step from 13.
  int start = game->bingosRemaining();
  EXPECT_EQ(textOf(board->bingosLeftText), std::to_string(start));
  EXPECT_EQ(textOf(board->bingosLeftTitleText), "Winners\nLeft!");
  EXPECT_FLOAT_EQ(board->bingosLeftText->rectTransform().localScale().x, 1.0f) << "no pop at the start";

  struct Row {
    int left;
    float pop;
    const char* title;
  };
  // The limits are tried from both sides: 10 and above start at 1.0, 9 down to 5 at 1.5, and 4
  // down to 0 at 2.5. Only 1 takes the singular title, so 0 goes back to the plural.
  const Row table[] = {{12, 1.0f, "Winners\nLeft!"}, {11, 1.0f, "Winners\nLeft!"}, {10, 1.0f, "Winners\nLeft!"},
                       {9, 1.5f, "Winners\nLeft!"},  {5, 1.5f, "Winners\nLeft!"},  {4, 2.5f, "Winners\nLeft!"},
                       {1, 2.5f, "Winner\nLeft!"},   {0, 2.5f, "Winners\nLeft!"}};
  for (const Row& row : table) {
    while (game->bingosRemaining() > row.left + 1) game->incrementBingos(true, 0);
    // Drops what the lead-up steps recorded, so only the last step is measured. For the row of 5,
    // the count goes from 9 to 6 first, and the pop checked is that of 6 to 5.
    engine::TweenRecorder::clear();
    engine::TweenRecorder::start();
    game->incrementBingos(true, 0);
    ASSERT_EQ(game->bingosRemaining(), row.left);
    EXPECT_EQ(textOf(board->bingosLeftText), std::to_string(row.left));
    EXPECT_EQ(textOf(board->bingosLeftTitleText), row.title) << row.left;
    EXPECT_FLOAT_EQ(lastPopFrom("Round/BingosLeftBoard/Count"), row.pop) << row.left;
    EXPECT_FLOAT_EQ(BingosLeftBoard::popFactor(row.left), row.pop);
  }
  // A bingo past zero changes nothing on the board.
  game->incrementBingos(true, 0);
  // The game's own count runs on below zero, while the board holds its text and its last number at
  // 0.
  EXPECT_EQ(game->bingosRemaining(), -1);
  EXPECT_EQ(textOf(board->bingosLeftText), "0");
  EXPECT_EQ(board->lastNumber(), 0);
}

TEST_F(RoundBoardsTest, TheCountdownShowsBesideTheEndTextAndATapEndsTheRound) {
  board->onRoundEndCountdownTick(60);
  game->switchState(State::ENDING);
  run(0.05f);
  EXPECT_FALSE(board->bingosLeftText->activeSelf());
  EXPECT_TRUE(board->roundEndCountdownText->activeSelf());
  EXPECT_TRUE(board->roundEndText->activeSelf());
  // Compared with the board's own last tick and not with 60, since the game may have ticked again
  // once it was ENDING.
  EXPECT_EQ(textOf(board->roundEndCountdownText), std::to_string(board->lastCountdownTick()));
  engine::TweenRecorder::start();
  board->onRoundEndCountdownTick(6);
  EXPECT_FLOAT_EQ(lastPopFrom("Round/BingosLeftBoard/Countdown"), 0.0f) << "no pop above 5";
  board->onRoundEndCountdownTick(5);
  // Read before any time passes, so the scale is still at the start of the pop.
  EXPECT_FLOAT_EQ(board->roundEndCountdownText->rectTransform().localScale().x, 2.0f);
  EXPECT_EQ(textOf(board->roundEndCountdownText), "5");
  ASSERT_EQ(engine::input::PointerDriver::tap("Round/BingosLeftBoard"), "");
  EXPECT_EQ(game->state(), State::GAME_OVER);
  // Ending the round takes away the end text but leaves the countdown number showing.
  EXPECT_FALSE(board->roundEndText->activeSelf());
  EXPECT_TRUE(board->roundEndCountdownText->activeSelf());
}

TEST_F(RoundBoardsTest, OneMoreGivesWayToTheCountdownAndNeverStaysBesideTheEndText) {
  // With an extra ball active, the switch to ENDING shows the one-more text first and holds back
  // the countdown and the end text.
  board->extraBallActive = [] { return true; };
  ASSERT_TRUE(runUntil([&] { return game->state() == State::PLAYING; }, 2.0f));
  game->switchState(State::ENDING);
  EXPECT_TRUE(board->oneMoreDelaying());
  EXPECT_EQ(textOf(board->roundEndCountdownText), BingosLeftBoard::ONE_MORE_TEXT);
  EXPECT_FALSE(board->bingosLeftText->activeSelf());
  // Stops just short of the change. The end text must then appear within one more second, which
  // places the delay between about 4.9 and 5.9 seconds.
  run(4.9f);
  ASSERT_EQ(engine::input::PointerDriver::tap("Round/BingosLeftBoard"), "");
  EXPECT_EQ(game->state(), State::ENDING) << "taps wait for the countdown";
  EXPECT_FALSE(board->roundEndText->activeSelf());
  ASSERT_TRUE(runUntil([&] { return board->roundEndText->activeSelf(); }, 1.0f));
  EXPECT_NE(textOf(board->roundEndCountdownText), BingosLeftBoard::ONE_MORE_TEXT);
  EXPECT_EQ(textOf(board->roundEndCountdownText), std::to_string(board->lastCountdownTick()));
  EXPECT_FALSE(board->oneMoreDelaying());
  // The same tap that was ignored during the delay now ends the round.
  ASSERT_EQ(engine::input::PointerDriver::tap("Round/BingosLeftBoard"), "");
  EXPECT_EQ(game->state(), State::GAME_OVER);
}

TEST_F(RoundBoardsTest, PlacesFillInOrderWithThePlayerAndBotsFromTheRoster) {
  auto& profile = com::ostrevan::data::UserInfo::instance();
  profile.setName("Me <b>bold</b>");
  auto& script = engine::Random::script();
  script.ints = {7022};  // the first bot's name index: the last one a draw can give
  const auto& items = places->DisplayItems();
  ASSERT_EQ(static_cast<int>(items.size()), com::ostrevan::round::RoundScene::kPlaces);
  // The arguments are whether it is the player's own bingo, the place counted from zero, and the
  // board, which is -1 for bots.
  places->onBingoIncremented(false, 0, -1);
  // The script covered the first bot only. The later bots draw from this seed, so their indices
  // are checked against the roster's range and not for exact values.
  engine::Random::seed(9);
  places->onBingoIncremented(true, 1, 0);
  places->onBingoIncremented(false, 2, -1);
  places->onBingoIncremented(false, 3, -1);
  run(0.6f);
  auto rosterName = [](int index) { return *com::ostrevan::bots::BotNames::at(index).name; };
  EXPECT_EQ(items[0]->player()->index(), 7022);
  EXPECT_EQ(items[0]->player()->username(), rosterName(7022));
  EXPECT_EQ(items[1]->player()->index(), 0) << "the player's own record";
  EXPECT_EQ(items[1]->player()->username(), "Me <b>bold</b>");
  for (int i : {2, 3}) {
    ASSERT_NE(items[i]->player(), nullptr);
    int index = items[i]->player()->index();
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 7023);
    EXPECT_EQ(items[i]->player()->username(), rosterName(index));
  }
  EXPECT_EQ(items[4]->player(), nullptr);
  // Names are shown as typed, never as markup.
  EXPECT_EQ(items[1]->_userDisplay->shownName(), "Me <b>bold</b>");
  // Top-rank slots stay; the fourth place slid in and shows its place number.
  EXPECT_TRUE(items[3]->gameObject()->activeSelf());
  // Place 4 has not been won yet, and an entry outside the top ranks stays hidden until it is
  // filled.
  EXPECT_FALSE(items[4]->gameObject()->activeSelf());
  // Places count from zero inside and from one on screen, so entry 3 reads "4".
  EXPECT_EQ(textOf(items[3]->placeText), "4");
  // A y of 0 is the resting position; the 0.6 seconds run above must be enough for the slide to
  // finish.
  EXPECT_FLOAT_EQ(items[3]->mainContainer->rectTransform().anchoredPosition().y, 0.0f);

  // More bingos than entries: the later places show nowhere.
  for (int place = 4; place < 14; ++place) places->onBingoIncremented(false, place, -1);
  for (auto* item : items) EXPECT_NE(item->player(), nullptr);

  // Reset treats the two kinds of entry differently: top-rank slots stay on screen with the name
  // and avatar gone, while the others are hidden whole.
  places->onReset();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->isTopRank) {
      EXPECT_TRUE(items[i]->gameObject()->activeSelf());
      EXPECT_EQ(items[i]->_userDisplay->usernameText()->text(), "");
      EXPECT_FALSE(items[i]->_userDisplay->avatarImage()->gameObject()->activeSelf());
    } else {
      EXPECT_FALSE(items[i]->gameObject()->activeSelf());
    }
  }
}

TEST(PlacesBoardLayout, ATallerScreenGetsWholeRowsMore) {
  struct Case {
    float height, delta, expected;
  };
  // At 0.75, 800 becomes about 1066.7 and is raised to 1170 to fit whole rows, while 585 becomes
  // exactly 780 and needs no raising. At 0.9 the height stays 800, although the division would
  // give about 889.
  const Case cases[] = {{800, 1.0f, 800}, {800, 0.9f, 800}, {800, 0.75f, 1170}, {780, 0.75f, 1170},
                        {585, 0.75f, 780}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BingoLeaderboard::resizedHeight(c.height, c.delta), c.expected) << c.height << " " << c.delta;
  // The delta is the screen's aspect ratio over 16:9, capped at 1. 1440 by 1080 is 4:3 and gives
  // 0.75; 2560 by 1080 would give about 1.33 and is held at 1.
  EXPECT_FLOAT_EQ(BingoLeaderboard::scaleDelta({1440, 1080}), 0.75f);
  EXPECT_FLOAT_EQ(BingoLeaderboard::scaleDelta({1920, 1080}), 1.0f);
  EXPECT_FLOAT_EQ(BingoLeaderboard::scaleDelta({2560, 1080}), 1.0f);
}

// The badge needs no round scene, so the test builds its parts by hand on the plain engine
// fixture.
class PlaceBadgeTest : public testing_support::EngineTest {};

TEST_F(PlaceBadgeTest, TheFirstThreePlacesWearTheirOwnColoursAndRibbon) {
  auto* o = engine::GameObject::create("Badge");
  auto* badge = o->addComponent<BingoPlaceBadge>();
  // Each part gets an Image because the colours are read back from that component after init.
  auto part = [o](const char* name) {
    auto* p = o->addChild(name);
    p->addComponent<engine::ui::Image>();
    return p;
  };
  badge->badgeBaseImage = part("Base");
  badge->badgeRibbonImage = part("Ribbon");
  badge->badgeCenterImage = part("Centre");
  badge->placeText = o->addChild("Place");
  badge->placeText->addComponent<engine::ui::Text>();
  const engine::Color gold = engine::Color::rgb(0xF5C542), silver = engine::Color::rgb(0xB0BEC5),
                      bronze = engine::Color::rgb(0xCD7F32), later = engine::Color::rgb(0x7B2FF7);
  // Gold and bronze trade places between the base and centre lists, so a mix-up of the two would
  // show. The ribbon list has three colours only, as the ribbon is hidden from the fourth place
  // on.
  badge->placeBaseColors = {gold, silver, bronze, later};
  badge->placeCenterColors = {bronze, silver, gold, later};
  badge->placeRibbonColors = {gold, silver, bronze};
  struct Case {
    int place;
    engine::Color base, centre;
    bool ribbon;
    const char* number;
  };
  // Place 3 and place 999 expect the same last colour, so a place past the end of the lists must
  // fall back to it. The number shown is place plus one, with a thousands separator: 999 gives
  // "1,000".
  const Case cases[] = {{0, gold, bronze, true, "1"},   {1, silver, silver, true, "2"},
                        {2, bronze, gold, true, "3"},   {3, later, later, false, "4"},
                        {999, later, later, false, "1,000"}};
  for (const Case& c : cases) {
    // One badge is used for all the cases, so each init must undo the one before; going from place
    // 2 to place 3 has to hide a ribbon that was showing.
    badge->init(c.place);
    EXPECT_EQ(badge->badgeBaseImage->getComponent<engine::ui::Image>()->color(), c.base) << c.place;
    EXPECT_EQ(badge->badgeCenterImage->getComponent<engine::ui::Image>()->color(), c.centre) << c.place;
    EXPECT_EQ(badge->badgeRibbonImage->activeSelf(), c.ribbon) << c.place;
    EXPECT_EQ(textOf(badge->placeText), c.number);
  }
}

}  // namespace
