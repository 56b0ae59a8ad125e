/*
 * Drives a round screen by pointer taps and game time, then checks what the cards, the ball rack
 * and the call board show. The first test enters through the shell's hook, while the two after it
 * use the fixture's startRound and wait for calls. Expected values are read back from the game's
 * own boards and called numbers, so no test depends on which numbers come up. The column mapping
 * at the end needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/input/pointer_driver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/round/bingo_ball_view.h"
#include "game/round/bingo_square_daub_view.h"
#include "game/shell/feature_hooks.h"
#include "round_scene_fixture.h"

namespace {

using namespace round_test;
using com::ostrevan::round::BingoBall;
using com::ostrevan::round::BingoBallManager;
using engine::input::PointerDriver;

std::string textOf(engine::GameObject* o) {
  auto* t = o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
  return t ? t->text() : "";
}

TEST_F(RoundSceneTest, TheShellsRoundHookBuildsTheScreenAndShowsTheRoundsCards) {
  auto& hooks = com::ostrevan::system::FeatureHooks::instance();
  ASSERT_TRUE(hooks.initRound);
  hooks.initRound(*room, 3, 10, false);
  ASSERT_NE(BingoGame::instance(), nullptr);
  // The hook builds the room itself, so the fixture's game pointer has to be set by hand before
  // helpers such as squarePath or uncalled can use it.
  game = BingoGame::instance();
  tick(1, kStep);
  // All four card objects exist whatever the round's size; with three cards the one at index 3 is
  // merely inactive.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(card(i)->gameObject()->activeSelf(), i < 3) << i;
  EXPECT_FLOAT_EQ(find("Round")->getComponent<engine::ui::CanvasGroup>()->alpha(), 1.0f);
  // Every square shows its card's number; the centre is free-daubed.
  const auto& numbers = game->board(1).boardNumbers();
  for (int p = 0; p < 25; ++p) {
    BingoSquareView* s = card(1)->square(p);
    // Position 12 is the centre: column 12 % 5 = 2, row 12 / 5 = 2.
    if (p == 12) {
      EXPECT_TRUE(s->FreeDaubbed());
      continue;
    }
    EXPECT_EQ(s->Number(), numbers[static_cast<std::size_t>(p)]);
    EXPECT_EQ(textOf(s->numberText), std::to_string(numbers[static_cast<std::size_t>(p)]));
  }
}

TEST_F(RoundSceneTest, ATapDaubsACalledNumberAndBouncesOneNotYetCalled) {
  startRound(2);
  ASSERT_TRUE(waitForCalls(2));
  int n = 0;
  // A call may miss card 0, so each pass waits for one more; the assignment in the condition keeps
  // the first match in n.
  for (int tries = 0; tries < 20 && (n = calledUndaubed(0)) == 0; ++tries) ASSERT_TRUE(waitForCalls(static_cast<int>(game->calledNumbers().size()) + 1));
  ASSERT_NE(n, 0);

  int later = uncalled(0);
  engine::TweenRecorder::start();
  ASSERT_EQ(PointerDriver::tap(squarePath(0, later)), "");
  BingoSquareView* bounced = card(0)->squareOfNumber(later);
  EXPECT_FALSE(bounced->Daubbed());
  EXPECT_EQ(bounced->DaubObject(), nullptr);
  bool bounce = false;
  // The rfind call with position 0 is a prefix test on the tween's name.
  for (const auto& r : engine::TweenRecorder::records())
    if (r.name.rfind("bounce" + std::to_string(later), 0) == 0 && r.from.size() >= 1 && r.from[0] == 0.85f) bounce = true;
  EXPECT_TRUE(bounce) << "the square springs back from 0.85";

  ASSERT_EQ(PointerDriver::tap(squarePath(0, n)), "");
  BingoSquareView* daubed = card(0)->squareOfNumber(n);
  EXPECT_TRUE(daubed->Daubbed());
  ASSERT_NE(daubed->DaubObject(), nullptr);
  EXPECT_EQ(textOf(daubed->DaubObject()->_hoverText), "+10 xp");
  EXPECT_FALSE(daubed->numberText->activeSelf());
  // A second tap changes nothing.
  ASSERT_EQ(PointerDriver::tap(squarePath(0, n)), "");
  EXPECT_EQ(daubed->gameObject()->find("Daub"), daubed->DaubObject()->gameObject());
}

TEST_F(RoundSceneTest, TheRackShowsTheLastFiveBallsAndTheCallBoardLightsEveryCall) {
  startRound(1);
  ASSERT_TRUE(waitForCalls(6));
  // waitForCalls returns as soon as the sixth number is listed; the extra time lets the rack move
  // before positions are compared.
  run(0.6f);
  auto* rack = find("Round/Rack")->getComponent<BingoBallManager>();
  const auto& called = game->calledNumbers();
  // The sixth call reused the first ball, now at the head with the newest number.
  EXPECT_EQ(rack->Balls()[0]->number(), called[5]);
  EXPECT_FLOAT_EQ(rack->Balls()[0]->gameObject()->rectTransform().anchoredPosition().x, rack->_firstBallPosition.x);
  EXPECT_EQ(textOf(rack->Balls()[0]->bingoText), BingoBall::ballTypeName(BingoBall::ballTypeByNumber(called[5])));
  for (int n = 1; n <= 75; ++n) {
    bool wasCalled = std::find(called.begin(), called.end(), n) != called.end();
    EXPECT_EQ(find("Round/CallBoard/Number_" + std::to_string(n))->activeSelf(), wasCalled) << n;
  }
}

TEST(BingoBallColumns, NumbersFallInTheirColumns) {
  using T = BingoBall::BallType;
  // Both edges of each fifteen-number column, so an off-by-one shows: 15 is still B, 16 is already
  // I.
  const std::pair<int, T> cases[] = {{1, T::B},  {15, T::B}, {16, T::I}, {30, T::I}, {31, T::N}, {45, T::N},
                                     {46, T::G}, {60, T::G}, {61, T::O}, {75, T::O}};
  for (auto [n, t] : cases) EXPECT_EQ(BingoBall::ballTypeByNumber(n), t) << n;
}

}  // namespace
