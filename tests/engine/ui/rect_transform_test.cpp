/*
 * Checks where anchored rectangles land on the screen and how points map back into them. The tests
 * build small trees under a canvas, change the window size or the transforms, and compare
 * RectMath's answers with figures worked out by hand. Screen coordinates start at the bottom left
 * with y going up, so a Rect's x and y name its lower left corner. The expected numbers assume a
 * 1920 x 1080 reference, which is also the window size where a test sets none.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_math.h"
#include "tests/support/ui_fixture.h"

using engine::Vector2;
using engine::Vector3;
using engine::ui::Canvas;
using engine::ui::Rect;
using engine::ui::RectMath;

namespace {

class RectTransformTest : public testing_support::UiTest {};

// Compares each side on its own, so a failure shows which of the four is off. The 1e-3 tolerance
// absorbs float rounding, and `what` names the case in the message.
void expectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST_F(RectTransformTest, AnchoredScreenRectsUnderSeveralWindowSizes) {
  // All lengths here are in reference units. For the top-left child the pivot's top edge sits at
  // 840 - 20 = 820 at scale 1, so its lower edge is 820 - 50 = 770, and x is 560 + 10 = 570.
  struct Child {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
  };
  // Children of an 800 x 600 panel centred on the canvas.
  const Child children[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}},
      {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}},
  };
  // The scale is the smaller of width / 1920 and height / 1080. A 1440 x 1080 window gives
  // min(0.75, 1) = 0.75, so the 800 x 600 panel covers 600 x 450 pixels and starts at 720 - 300 =
  // 420, 540 - 225 = 315. `expected` runs in the same order as `children`, so a new child needs an
  // entry in each window and a higher loop bound.
  struct Window {
    Vector2 size;
    float scale;           // pixels per reference unit
    Rect panel;            // the panel on screen
    Rect expected[5];      // the children on screen
  };
  const Window windows[] = {
      {{1920, 1080}, 1.0f, {560, 240, 800, 600},
       {{910, 515, 100, 50}, {570, 770, 100, 50}, {1310, 215, 100, 50}, {580, 260, 760, 560}, {560, 760, 800, 80}}},
      // 4:3: the 1080 height still fits, the canvas grows taller in reference units.
      {{1440, 1080}, 0.75f, {420, 315, 600, 450},
       {{682.5f, 521.25f, 75, 37.5f}, {427.5f, 712.5f, 75, 37.5f}, {982.5f, 296.25f, 75, 37.5f},
        {435, 330, 570, 420}, {420, 705, 600, 60}}},
      // 21:9 at 1080 rows: scale 1, the extra width is spare room at the sides.
      {{2520, 1080}, 1.0f, {860, 240, 800, 600},
       {{1210, 515, 100, 50}, {870, 770, 100, 50}, {1610, 215, 100, 50}, {880, 260, 760, 560}, {860, 760, 800, 80}}},
  };
  for (const auto& w : windows) {
    Canvas::setScreenSize(w.size);
    auto* root = canvas();
    EXPECT_FLOAT_EQ(root->getComponent<Canvas>()->scaleFactor(), w.scale);
    auto* panel = box(root, "Panel", {0, 0}, {800, 600});
    expectRect(RectMath::screenRect(*panel), w.panel, "panel");
    for (int i = 0; i < 5; ++i) {
      const Child& c = children[i];
      auto* o = rect(panel, c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.sizeDelta);
      expectRect(RectMath::screenRect(*o), w.expected[i], c.name);
    }
    // Each window gets its own tree; the old one is destroyed and a frame run before the next size
    // is set.
    engine::destroy(root);
    tick();
  }
}

TEST_F(RectTransformTest, ScaleRotationAndScreenToLocalRoundTrip) {
  auto* root = canvas();
  auto* o = box(root, "Card", {100, 0}, {200, 100});
  // The pivot is the card's centre at (1060, 540), so doubling the scale moves each edge away from
  // that point: 1060 - 200 = 860 on the left and 540 - 100 = 440 at the bottom.
  o->rectTransform().setLocalScale({2, 2, 1});
  expectRect(RectMath::screenRect(*o), {1060 - 200, 540 - 100, 400, 200}, "scaled about its pivot");

  o->rectTransform().setLocalScale({1, 1, 1});
  o->rectTransform().setLocalRotation(90);
  expectRect(RectMath::screenRect(*o), {1010, 440, 100, 200}, "a quarter turn swaps the extents");
  // The local top-right corner turns to the screen's top-left.
  auto corners = RectMath::screenCorners(*o);
  EXPECT_NEAR(corners[2].x, 1010, 1e-3);
  EXPECT_NEAR(corners[2].y, 640, 1e-3);

  // The inverse of the corner check: the screen offset (-50, 100) from the centre, turned back by
  // 90 degrees, is (100, 50), measured from the pivot.
  auto local = RectMath::screenPointToLocal(*o, {1010, 640});
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, 100, 1e-3);
  EXPECT_NEAR(local->y, 50, 1e-3);
  // Offset (0, 90) turns back to local (90, 0), within the half extents 100 x 50. The next point,
  // offset (90, 0), turns back to (0, -90) and falls outside, though the card's unturned area
  // would hold it.
  EXPECT_TRUE(RectMath::containsScreenPoint(*o, {1060, 630}));
  EXPECT_FALSE(RectMath::containsScreenPoint(*o, {1150, 540})) << "inside the unturned rectangle only";

  // A flip about y to 90 degrees collapses the rectangle: no local point, no hit, no crash.
  o->rectTransform().setLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(RectMath::screenPointToLocal(*o, {1060, 540}));
  EXPECT_FALSE(RectMath::containsScreenPoint(*o, {1060, 540}));
}

TEST_F(RectTransformTest, WorldPositionAndSizeSetters) {
  auto* root = canvas();
  auto* parent = box(root, "Parent", {0, 0}, {400, 400});
  parent->rectTransform().setLocalScale({0.5f, 0.5f, 1});
  auto* child = rect(parent, "Child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The target is in screen units while the parent is scaled by half, so the setter has to undo
  // that scale for the position to read back unchanged.
  RectMath::setPosition(*child, {1000, 500});
  Vector2 p = RectMath::position(*child);
  EXPECT_NEAR(p.x, 1000, 1e-3);
  EXPECT_NEAR(p.y, 500, 1e-3);
  // Axis 0 is the width. The anchors span the parent's full 400 units, so a width of 100 needs a
  // sizeDelta of 100 - 400 = -300. The parent's scale plays no part in this.
  RectMath::setSizeWithCurrentAnchors(*child, 0, 100);
  EXPECT_NEAR(RectMath::size(*child).x, 100, 1e-3);
  EXPECT_NEAR(child->rectTransform().sizeDelta().x, -300, 1e-3);
}

TEST_F(RectTransformTest, TopCanvasCoversTheScreenWhateverItsParents) {
  auto* holder = engine::GameObject::create("Holder");  // a plain 100 x 100 object
  holder->rectTransform().setAnchoredPosition({300, 300});
  auto* inner = holder->addChild("PopupCanvas");
  // The holder's offset of (300, 300) must not reach the canvas: with no canvas above it, this one
  // takes the whole screen as its rectangle.
  inner->addComponent<Canvas>();
  expectRect(RectMath::screenRect(*inner), {0, 0, 1920, 1080}, "canvas under a plain object");
  Canvas::setScreenSize({960, 540});
  expectRect(RectMath::screenRect(*inner), {0, 0, 960, 540}, "follows the window");
  EXPECT_FLOAT_EQ(inner->getComponent<Canvas>()->scaleFactor(), 0.5f);
}

}  // namespace
