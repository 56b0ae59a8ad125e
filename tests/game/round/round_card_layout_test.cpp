// The round screen's card layouts: one card large, two side by side, three or four as a large
// pair over a small one that the swap button brings forward, and the four-up layout; every card
// of the round on screen between the side panels, none over another.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/pointer_driver.h"
#include "engine/ui/rect_math.h"
#include "round_scene_fixture.h"

namespace {

using namespace round_test;
using engine::ui::Rect;
using engine::input::PointerDriver;
using engine::ui::RectMath;

class RoundCardLayoutTest : public RoundSceneTest {
 protected:
  Rect cardRect(int i) { return RectMath::screenRect(*card(i)->gameObject()); }
  bool shown(const char* path) {
    auto* o = find(path);
    return o && o->activeInHierarchy();
  }
  /// Every card of the round lies between the side panels and on screen, and no two overlap.
  void expectCardsApart(int cards) {
    for (int i = 0; i < cards; ++i) {
      Rect r = cardRect(i);
      EXPECT_GE(r.x, 960 - 600) << "card " << i;
      EXPECT_LE(r.x + r.width, 960 + 600) << "card " << i;
      EXPECT_GE(r.y, 0) << "card " << i;
      EXPECT_LE(r.y + r.height, 1080) << "card " << i;
      for (int j = 0; j < i; ++j) {
        Rect o = cardRect(j);
        bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height || o.y >= r.y + r.height;
        EXPECT_TRUE(apart) << "cards " << j << " and " << i;
      }
    }
  }
  float widthOf(int i) { return cardRect(i).width; }
};

TEST_F(RoundCardLayoutTest, EachCardCountHasItsLayout) {
  struct Case {
    int cards;
    bool fourUpRemembered;
    bool smallPair;  ///< cards 3 and 4 wait small below the large pair
    bool fourUp;
    float minLargeWidth;  ///< screen pixels of a card in front
  };
  const Case cases[] = {
      {1, false, false, false, 700}, {2, false, false, false, 520}, {3, false, true, false, 520},
      {4, false, true, false, 520},  {1, true, false, false, 700},  {2, true, false, false, 520},
      {3, true, false, true, 270},   {4, true, false, true, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cards << " cards, four-up remembered " << c.fourUpRemembered);
    platform::PreferenceStore::instance().setInt(BingoGame::FOUR_UP_KEY, c.fourUpRemembered ? 1 : 0);
    startRound(c.cards);
    tick(1, kStep);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(card(i)->gameObject()->activeInHierarchy(), i < c.cards) << i;
    EXPECT_EQ(shown("Round/Cards/Container2"), c.cards > 2);
    EXPECT_EQ(shown("Round/Cards/SwapButton"), c.smallPair);
    EXPECT_EQ(shown("Round/Cards/FourUpButton"), c.cards > 2);
    EXPECT_EQ(game->fourUp(), c.fourUp);
    expectCardsApart(c.cards);
    for (int i = 0; i < std::min(c.cards, 2); ++i) EXPECT_GE(widthOf(i), c.minLargeWidth) << i;
    if (c.smallPair)
      for (int i = 2; i < c.cards; ++i) EXPECT_LT(widthOf(i), widthOf(0) / 2) << i;
    if (c.fourUp)
      for (int i = 1; i < c.cards; ++i) EXPECT_FLOAT_EQ(widthOf(i), widthOf(0)) << i;
    engine::destroy(gameRoom);
    tick(1, kStep);
  }
}

TEST_F(RoundCardLayoutTest, TheSwapButtonOverTheSmallPairBringsItForwardAndBack) {
  startRound(4);
  tick(1, kStep);
  float large = widthOf(0), small = widthOf(2);
  ASSERT_EQ(PointerDriver::tap("Round/Cards/SwapButton"), "");
  // A second tap while the cards move is refused.
  ASSERT_EQ(PointerDriver::tap("Round/Cards/SwapButton"), "");
  run(0.3f);
  EXPECT_TRUE(game->swapped());
  EXPECT_NEAR(widthOf(2), large, 1.0f);
  EXPECT_NEAR(widthOf(0), small, 1.0f);
  expectCardsApart(4);
  ASSERT_EQ(PointerDriver::tap("Round/Cards/SwapButton"), "");
  run(0.3f);
  EXPECT_FALSE(game->swapped());
  EXPECT_NEAR(widthOf(0), large, 1.0f);
  expectCardsApart(4);
}

TEST_F(RoundCardLayoutTest, TheFourUpButtonShowsEveryCardAtOnceAndIsRemembered) {
  startRound(3);
  tick(1, kStep);
  ASSERT_EQ(PointerDriver::tap("Round/Cards/FourUpButton"), "");
  run(0.3f);
  EXPECT_TRUE(game->fourUp());
  EXPECT_FALSE(shown("Round/Cards/SwapButton"));
  EXPECT_EQ(platform::PreferenceStore::instance().getInt(BingoGame::FOUR_UP_KEY, 0), 1);
  EXPECT_NEAR(widthOf(2), widthOf(0), 1.0f);
  expectCardsApart(3);
  // A square of the third card now takes the tap itself.
  ASSERT_EQ(PointerDriver::tap(squarePath(2, uncalled(2))), "");
  EXPECT_FALSE(game->swapped());

  ASSERT_EQ(PointerDriver::tap("Round/Cards/FourUpButton"), "");
  run(0.3f);
  EXPECT_FALSE(game->fourUp());
  EXPECT_TRUE(shown("Round/Cards/SwapButton"));
  EXPECT_EQ(platform::PreferenceStore::instance().getInt(BingoGame::FOUR_UP_KEY, 1), 0);
  EXPECT_GT(widthOf(0), 2 * widthOf(2));
  expectCardsApart(3);
}

}  // namespace
