// The timelines of the round screen's views at the instants that matter: a line win, an
// insta-win, a chest's appearance and a free daub's hand-over to its special square.

#include <gtest/gtest.h>

#include "engine/input/pointer_driver.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/text.h"
#include "game/events/event_context.h"
#include "game/events/event_manager.h"
#include "game/round/bingo_square_daub_view.h"
#include "game/round/special_square_view.h"
#include "round_scene_fixture.h"

namespace {

using namespace round_test;
using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoSquare;
using engine::input::PointerDriver;
using Type = BingoSquare::SpecialSquareType;

// The object must exist and carry an Image itself; unlike textOf, there is no fallback for null.
std::string spriteOf(engine::GameObject* o) { return o->getComponent<engine::ui::Image>()->sprite(); }
std::string textOf(engine::GameObject* o) {
  auto* t = o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
  return t ? t->text() : "";
}
/// Delays of the timers started on the state machine's object (where the views schedule their
/// sounds and the insta-win's count); a timer runs as a value tween over its delay.
std::vector<float> shellTimers() {
  // Reads whatever the recorder holds, so it must be running before the action whose timers are
  // wanted. Durations come back in recorded order.
  std::vector<float> out;
  for (const auto& r : engine::TweenRecorder::records())
    if (r.target == "MainGame" && (r.property == "value" || r.property == "delayedCall")) out.push_back(r.duration);
  return out;
}

// Starts each test with two cards in the PLAYING state. Tests then fire board events or place
// squares directly and step time to just before and just after an expected change, which pins the
// change to a narrow window.
class RoundViewsTest : public RoundSceneTest {
 protected:
  void SetUp() override {
    RoundSceneTest::SetUp();
    startRound(2);
    ASSERT_TRUE(runUntil([&] { return game->state() == BingoGame::BingoGameState::PLAYING; }, 2.0f));
  }
  /// A plain square of card 0 whose number has not been called.
  int plainUncalledPosition() {
    // Uncalled and plain together mean that neither a daub nor another special square gets in the
    // way. The result is -1 when no square qualifies, which the caller has to check before
    // indexing.
    const auto& called = game->calledNumbers();
    for (int p = 0; p < 25; ++p) {
      const auto& s = game->board(0).squares()[static_cast<std::size_t>(p)];
      if (p == 12 || s.specialType() != Type::NONE) continue;
      if (std::find(called.begin(), called.end(), s.number()) == called.end()) return p;
    }
    return -1;
  }
};

TEST_F(RoundViewsTest, ALineWinShrinksEachSquareInTurnAndLeavesTheBingoLook) {
  BingoBoard& board = game->board(0);
  // The first row won: the card records the line and starts its celebration.
  BingoBoard::Positions row;
  // Positions run along the rows, so bits 0 to 4 are the top row, the squares named Square_0_0 to
  // Square_4_0.
  for (int p = 0; p < 5; ++p) row.set(static_cast<std::size_t>(p));
  ASSERT_EQ(board.testWinner(row, true), 1);
  engine::TweenRecorder::start();
  // Invoking the event by hand fixes the instant the celebration starts; the recorder is started
  // just before it so that the shrinks are caught.
  board.BingoAnimEvent.invoke();

  for (int p = 0; p < 5; ++p) {
    // Keeps the first scale tween of the square, since a later one on the same object would carry
    // different timing.
    const engine::TweenRecord* shrink = nullptr;
    for (const auto& r : engine::TweenRecorder::records())
      if (r.target == "Round/Cards/Container1/Card0/Square_" + std::to_string(p) + "_0" && r.property == "scale" && !shrink)
        shrink = &r;
    ASSERT_NE(shrink, nullptr) << p;
    // The fifth square starts at 0.15 * 4 = 0.6 s.
    EXPECT_NEAR(shrink->delay, 0.15f * p, 1e-4) << "squares follow each other 0.15 s apart";
    EXPECT_FLOAT_EQ(shrink->duration, 0.5f);
    EXPECT_EQ(shrink->ease, engine::Ease::InBack);
  }
  BingoSquareView* first = card(0)->square(0);
  BingoSquareView* last = card(0)->square(4);
  EXPECT_TRUE(first->bingoAnimating());
  // The first square's shrink lasts 0.5 s without delay, so 0.48 s is still before the change of
  // sprite and 0.53 s is after it. The fifth changes at about 0.6 + 0.5 = 1.1 s.
  run(0.48f);
  EXPECT_EQ(spriteOf(first->squareImage), "card_square");
  run(0.05f);
  EXPECT_EQ(spriteOf(first->squareImage), "round_square_bingo") << "the bingo look once the shrink is done";
  EXPECT_FALSE(first->numberText->activeSelf());
  EXPECT_EQ(spriteOf(last->squareImage), "card_square") << "0.6 s later for the fifth square";
  // At 1.53 s the first square has finished its whole animation, while the fifth, running 0.6 s
  // behind, has not.
  run(1.0f);  // 1.53 s
  EXPECT_FALSE(first->bingoAnimating());
  EXPECT_TRUE(last->bingoAnimating());
  // Now at 2.23 s, past the point where the fifth square is done as well.
  run(0.7f);
  EXPECT_EQ(spriteOf(last->squareImage), "round_square_bingo");
  EXPECT_FALSE(last->bingoAnimating());
  EXPECT_EQ(textOf(find("Round/Cards/Container1/Card0/Banner")), "BINGO!");
}

TEST_F(RoundViewsTest, AnInstaWinSquareDaubedPlaysTheInstantBingoAndCountsTheWin) {
  // A called, undaubed square that the round's layout left plain.
  auto plainCalled = [&] {
    for (int c : game->calledNumbers()) {
      BingoSquareView* s = card(0)->squareOfNumber(c);
      if (s && !s->Daubbed() && !s->FreeDaubbed() && s->SpecialType() == Type::NONE) return c;
    }
    return 0;
  };
  int n = 0;
  // Waits for one call, then two, and so on, looking for a match after each. Counts already
  // reached return at once, so only new calls cost game time.
  for (int i = 1; n == 0 && i < 40; ++i) {
    ASSERT_TRUE(waitForCalls(i));
    n = plainCalled();
  }
  ASSERT_NE(n, 0);
  int position = game->board(0).positionOf(n);
  // The number was called before the square became an insta-win, so the tap below daubs it without
  // waiting for another call.
  game->board(0).setSpecialSquare(position, Type::INSTA_WIN, 0.0f, true);
  // Time for the special square to arrive before recording begins, so that the timers counted
  // later belong to the tap.
  run(1.2f);
  BingoSquareView* square = card(0)->square(position);
  // Taken as a baseline, because the test checks an increase of one and not an absolute count.
  int wins = game->roundEarnings().instantWins;

  engine::TweenRecorder::start();
  ASSERT_EQ(PointerDriver::tap(squarePath(0, n)), "");
  EXPECT_TRUE(square->bingoAnimating());
  std::vector<float> timers = shellTimers();
  ASSERT_EQ(timers.size(), 1u) << "the twinkle and the count wait on the game's main object";
  // A zero delay still goes through a timer, so the win is checked after some frames and not
  // straight after the tap.
  EXPECT_FLOAT_EQ(timers[0], 0.0f);
  run(0.1f);
  EXPECT_EQ(game->roundEarnings().instantWins, wins + 1);
  // 0.55 s after the tap: the square has its insta look and the special object on top of it is
  // hidden.
  run(0.45f);
  EXPECT_EQ(spriteOf(square->squareImage), "round_square_insta");
  EXPECT_FALSE(square->specialObject()->gameObject()->activeSelf());
  run(1.0f);
  EXPECT_FALSE(square->bingoAnimating());
}

// Runs the same timeline twice, once for a chest laid out at the start and once for one placed
// during play. The delays are chosen so that both start at 0.25 s, the first as 0.75 / 3, which
// lets one set of checks serve both. The timer for the sound is what differs.
TEST_F(RoundViewsTest, AChestArrivesOnItsTimelineWithASoundOnlyWhenNotQuiet) {
  struct Case {
    float delay;
    bool instant;
    float start;
    bool sound;
  };
  // Laid out at the start of a round (quiet, a third of the delay) and placed by a powerup.
  const Case cases[] = {{0.75f, true, 0.25f, false}, {0.25f, false, 0.25f, true}};
  int cardIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instant ? "laid out" : "placed by a powerup");
    int position = -1;
    for (int p = 0; p < 25 && position < 0; ++p)
      if (p != 12 && game->board(cardIndex).squares()[static_cast<std::size_t>(p)].specialType() == Type::NONE)
        position = p;
    // Drops the first case's records, or its tweens could be counted with the second's.
    engine::TweenRecorder::clear();
    engine::TweenRecorder::start();
    game->board(cardIndex).setSpecialSquare(position, Type::CHEST, c.delay, c.instant);
    auto* view = card(cardIndex)->square(position)->specialObject();
    ASSERT_NE(view, nullptr);
    std::vector<float> timers = shellTimers();
    if (c.sound) {
      ASSERT_EQ(timers.size(), 1u);
      EXPECT_FLOAT_EQ(timers[0], c.start);
    } else {
      EXPECT_TRUE(timers.empty());
    }
    EXPECT_TRUE(view->_foregroundIcon->activeSelf());
    // 0.58 s in both cases: the marker in the background is still hidden, just short of the end of
    // the fade.
    run(c.start + 0.33f);
    EXPECT_FALSE(view->_backgroundIcon->activeSelf());
    run(0.05f);  // start + 0.38
    EXPECT_TRUE(view->_backgroundIcon->activeSelf()) << "the marker shows when the fade ends";
    run(0.65f);  // start + 1.03
    EXPECT_TRUE(view->_foregroundIcon->activeSelf());
    run(0.05f);  // start + 1.08
    EXPECT_FALSE(view->_foregroundIcon->activeSelf()) << "the copy is gone after its shrink";
    // The second chest goes on the other card, away from the first one's square and its finished
    // animation.
    cardIndex = 1;
  }
}

// Follows one free daub from its event to the coin text. The logical state changes at once,
// whereas the pop, the hidden number and the reward text come later, each tested on both sides of
// its moment.
TEST_F(RoundViewsTest, AFreeDaubPopsInAndHandsTheCoinSquareOverAfterItsDelay) {
  int position = plainUncalledPosition();
  ASSERT_GE(position, 0);
  BingoBoard& board = game->board(0);
  board.setSpecialSquare(position, Type::COIN, 0.0f, true);
  run(1.1f);
  BingoSquareView* square = card(0)->square(position);
  auto* view = square->specialObject();

  engine::TweenRecorder::start();
  // Arguments are the position and the delay in seconds. The delay holds back the visuals and the
  // sound, not FreeDaubbed, which is already true on the next line.
  board.SquareFreeDaubedEvent.invoke(position, 0.75f);
  ASSERT_TRUE(square->FreeDaubbed());
  std::vector<float> timers = shellTimers();
  ASSERT_EQ(timers.size(), 1u) << "the free-daub sound";
  EXPECT_FLOAT_EQ(timers[0], 0.75f);
  auto* daub = square->DaubObject();
  ASSERT_NE(daub, nullptr);
  // 0.13 s after the 0.75 s delay has run out, the special square's number is still showing; it
  // goes within the next 0.04 s.
  run(0.88f);
  EXPECT_TRUE(view->NumberText()->activeSelf());
  run(0.04f);  // 0.92: the pop has reached 1.3
  EXPECT_NEAR(daub->_daubImage->rectTransform().localScale().x, 1.3f, 0.05f);
  EXPECT_FALSE(view->NumberText()->activeSelf());
  run(0.15f);  // 1.07: settled, the square's reward step has run
  EXPECT_NEAR(daub->_daubImage->rectTransform().localScale().x, 1.0f, 0.02f);
  EXPECT_FALSE(daub->_hoverText->activeSelf());
  // The text is still hidden at 2.52 s. As it comes 1.5 s after the hand-over, the hand-over
  // cannot have happened before about 1.02 s.
  run(1.45f);  // 2.52
  EXPECT_FALSE(daub->_hoverText->activeSelf());
  run(0.1f);  // 2.62: the coin view's text, 1.5 s after the hand-over
  EXPECT_TRUE(daub->_hoverText->activeSelf());
  // The 50 is the fixture room's _coinsPerCoinSquare.
  EXPECT_EQ(textOf(daub->_hoverText), "<color=yellow>+50 coins</color>");
}

TEST_F(RoundViewsTest, AStampRankOutsideItsKindKeepsTheTemplatesBurst) {
  using com::ostrevan::round::BingoSquareEpicStamp;
  using com::ostrevan::round::BingoSquareStamp;
  struct Case {
    Type type;
    int rank;
    int expected;  // burst row or material index; -1 keeps the template's
  };
  // Ordinary stamps take ranks 1 to 5 and give rank - 1, so 5 becomes row 4. Epic stamps take 6 to
  // 8 and give rank - 6, so 8 becomes index 2. A rank of the other kind, such as 7 on an ordinary
  // stamp or 3 on an epic one, gives -1 just like a rank beyond both.
  const Case cases[] = {{Type::STAMP, 5, 4}, {Type::STAMP, 1, 0}, {Type::STAMP, 7, -1}, {Type::STAMP, 9, -1},
                        {Type::EPIC_STAMP, 8, 2}, {Type::EPIC_STAMP, 6, 0}, {Type::EPIC_STAMP, 3, -1},
                        {Type::EPIC_STAMP, 12, -1}};
  // Carries over between cases, so each stamp gets a fresh plain square; the centre and squares
  // made special by the round's layout are skipped.
  int position = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " rank " << c.rank);
    while (position == 12 || card(1)->square(position)->SpecialType() != Type::NONE) ++position;
    ASSERT_LT(position, 25);
    BingoSquareView* square = card(1)->square(position);
    game->board(1).setSpecialSquare(position, c.type, 0.0f, true);
    // The rank has to be on the square before HandleSelectSquare runs, since the burst is chosen
    // from it.
    square->setStampRank(c.rank);
    auto* view = square->specialObject();
    if (c.type == Type::STAMP) {
      view->HandleSelectSquare(square);
      auto* stamp = static_cast<BingoSquareStamp*>(view);
      EXPECT_EQ(stamp->burstRow(), c.expected);
      if (c.expected >= 0) {
        // The row must also reach the renderer's material. The -1 passed to getInt is the
        // fallback, which cannot equal an expected row here.
        EXPECT_EQ(stamp->_stampParticleRenderers[0]->material->getInt("_Row", -1), c.expected);
      }
    } else {
      view->HandleSelectSquare(square);
      EXPECT_EQ(static_cast<BingoSquareEpicStamp*>(view)->materialIndex(), c.expected);
    }
    ++position;
  }
}

TEST_F(RoundViewsTest, AnEventSquareWearsItsCurrencysPictureOrKeepsItsOwnLook) {
  using com::ostrevan::events::EventContext;
  using com::ostrevan::events::EventManager;
  using com::ostrevan::round::BingoSquareEvent;
  auto& registry = engine::render::SpriteRegistry::instance();
  // Registers a small blank bitmap under the name the first currency resolves to, so that one case
  // has a built-in picture to find.
  registry.registerBuilder("Events/Gold_Egg", [] {
    engine::render::Sprite s;
    s.bitmap = std::make_shared<engine::render::Bitmap>(4, 4);
    return s;
  });
  EventContext hatch;
  hatch.name = "Hatch";
  hatch.payload =
      R"({"_currencies": [{"_name": "Gold_Egg"}, {"_name": "Ruby", "_iconUrl": "http://127.0.0.1:1/ruby.png"},)"
      R"( {"_name": "<b>Shell</b>"}]})";
  auto& manager = EventManager::instance();
  manager.eventSaveContext.events = {hatch};
  // The saved events have to be in place before this call, which makes them available to the event
  // squares.
  manager.addEvents();

  struct Case {
    const char* event;
    int currency;
    const char* picture;
    const char* name;
  };
  // A picture that does not come (a failed download, no built-in one), an event that is gone and
  // a currency the payload lacks all leave the square's own look; the round goes on.
  const Case cases[] = {{"Hatch", 0, "Events/Gold_Egg", "Gold Egg"},
                        {"Hatch", 1, "round_icon_event", "Ruby"},
                        {"Hatch", 2, "round_icon_event", "<b>Shell</b>"},
                        {"Gone", 0, "round_icon_event", ""},
                        {"Hatch", 7, "round_icon_event", ""}};
  int position = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event << " currency " << c.currency);
    while (position == 12 || card(1)->square(position)->SpecialType() != Type::NONE) ++position;
    ASSERT_LT(position, 25);
    game->board(1).setEventSquare(position, c.event, c.currency, 3, 0.0f, true);
    // The dynamic cast doubles as a check that the square really received an event view.
    auto* view = dynamic_cast<BingoSquareEvent*>(card(1)->square(position)->specialObject());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(spriteOf(view->_foregroundIcon), c.picture);
    EXPECT_EQ(spriteOf(view->_backgroundIcon), c.picture);
    // The name does not depend on the picture: Ruby keeps its name with the fallback icon, while a
    // missing event or currency leaves it empty.
    EXPECT_EQ(view->displayName(), c.name);
    ++position;
  }
  // The currency's name goes into the daub text as written, never as markup.
  EXPECT_EQ(BingoSquareEvent::currencyText(3, "<b>Shell</b>").find("<b>"), std::string::npos);
  // The manager is a shared instance, so it is dropped to keep the Hatch event out of later tests.
  EventManager::dropInstance();
}

}  // namespace
