/*
 * Drives a vertical scroll view through simulated pointer and wheel events and watches the
 * content's anchored y. That value is 0 with the top of the list showing and grows as the list
 * moves up, to 1000 - 300 = 700 at the bottom. Dragging needs both events and frames: moves set
 * the position, while ticks let velocity, gliding and spring-back advance.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "tests/support/ui_fixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::EventSystem;
using namespace engine::ui;

namespace {

// A 400 x 300 viewport centred on the screen with a 1000-tall list pinned to its top.
class ScrollRectTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* root = canvas();
    view = box(root, "View", {0, 0}, {400, 300});
    view->addComponent<Image>();
    view->addComponent<RectMask2D>();
    content = rect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll = view->addComponent<ScrollRect>();
    scroll->setContent(content);
    scroll->setHorizontal(false);
  }
  float y() const { return content->rectTransform().anchoredPosition().y; }
  // Drags by `dy` screen pixels over `frames` frames of 1/60 s, then releases.
  void drag(float dy, int frames) {
    // The press starts at the screen centre, which lies inside the viewport. A tick follows each
    // move so that the scroll view sees steady motion: drag(200, 4) moves 50 pixels per 1/60 s
    // frame, or 3000 pixels a second.
    Vector2 p{960, 540};
    EventSystem::pointerDown(p);
    for (int i = 1; i <= frames; ++i) {
      EventSystem::pointerMove(p + Vector2{0, dy * i / frames});
      tick(1, 1.0f / 60);
    }
    EventSystem::pointerUp(p + Vector2{0, dy});
  }
  // Set by SetUp and owned by the object tree, so the tests never delete them.
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheEdges) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top of the list shows";
  // The normalized value runs against y: 1 is the top and 0 the bottom, so y = (1 - n) * 700, and
  // 0.5 gives 350.
  scroll->setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 700) << "the bottom shows: the list moved up by its hidden length";
  scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(y(), 350);
  Vector2 last;
  // The listener writes to a local by reference. No tick comes between the setter and the check,
  // so the event has to fire inside the setter.
  scroll->onValueChanged().addListener([&](Vector2 p) { last = p; });
  scroll->setVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(last.y, 0.25f);
}

TEST_F(ScrollRectTest, ElasticPullPastTheEdgeSnapsBack) {
  drag(-120, 6);  // pulling the list down at its top edge
  EXPECT_LT(y(), 0);
  EXPECT_GT(y(), -120) << "the rubber band gives less than the finger moved";
  float pulled = y();
  tick(60, 1.0f / 60);
  EXPECT_NEAR(y(), 0, 0.5f) << "released, it springs back to the edge (was " << pulled << ")";
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, FlickGlidesSlowsAndClampsAtTheEnd) {
  drag(200, 4);
  EXPECT_NEAR(y(), 200, 0.01f) << "inside the bounds the content follows the finger exactly";
  float v = scroll->velocity().y;
  EXPECT_GT(v, 500);
  tick(1, 1.0f / 60);
  EXPECT_GT(y(), 200) << "it glides on";
  EXPECT_LT(scroll->velocity().y, v) << "and slows";
  // Ten seconds of frames, long enough for the glide to reach the end and settle.
  tick(600, 1.0f / 60);
  EXPECT_NEAR(y(), 700, 0.5f) << "a hard flick ends resting on the bottom edge, not past it";
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, ClampedAndUnrestrictedMovement) {
  struct Case {
    ScrollRect::MovementType type;
    float expected;
  } cases[] = {{ScrollRect::MovementType::Clamped, 0}, {ScrollRect::MovementType::Unrestricted, -100}};
  for (const auto& c : cases) {
    // Both cases share one scroll view, so the content goes back to the top before the next drag.
    content->rectTransform().setAnchoredPosition({0, 0});
    scroll->setMovementType(c.type);
    // With inertia on, the release would carry the unrestricted list past -100 and hide the plain
    // result of the movement type.
    scroll->setInertia(false);
    drag(-100, 5);
    tick(30, 1.0f / 60);
    EXPECT_NEAR(y(), c.expected, 0.01f) << static_cast<int>(c.type);
  }
}

TEST_F(ScrollRectTest, WheelScrollsAndATapDoesNotDrag) {
  EventSystem::scroll({960, 540}, {0, -50});
  EXPECT_FLOAT_EQ(y(), 50) << "wheel down shows what lies below";
  EventSystem::pointerDown({960, 540});
  // Five pixels of movement stay under the drag threshold, so y keeps the 50 left by the wheel.
  EventSystem::pointerMove({960, 545});
  EventSystem::pointerUp({960, 545});
  EXPECT_FLOAT_EQ(y(), 50) << "movement inside the drag threshold is no drag";
}

}  // namespace
