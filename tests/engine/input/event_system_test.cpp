/*
 * Sends taps, drags and keys through EventSystem and checks which object reacts. Buttons built by
 * the fixture add their name to a shared click list, so the last entry tells which one won when
 * several lie on the same spot. PointerDriver aims at an object's position, but the event goes to
 * whatever is on top there, and many tests tap a covered object on purpose. Sorting, canvas
 * groups, raycasters, masks and the drag threshold each decide whether a press ends as a click.
 */
#include "engine/input/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/event_trigger.h"
#include "engine/input/pointer_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "tests/support/ui_fixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::EventSystem;
using engine::input::Key;
using engine::input::PointerDriver;
using namespace engine::ui;

namespace {

class EventSystemTest : public testing_support::UiTest {
 protected:
  // A 200 x 100 button with an image, counting its clicks under a name.
  GameObject* button(GameObject* parent, const char* name, Vector2 pos = {0, 0}) {
    auto* o = box(parent, name, pos, {200, 100});
    o->addComponent<Image>();
    // The listener keeps the name as a bare pointer, so callers must pass strings that outlive the
    // button, such as literals.
    o->addComponent<Button>()->onClick().addListener([this, name] { clicks.push_back(name); });
    return o;
  }
  std::vector<std::string> clicks;
  // Middle of a 1920 x 1080 screen, where a button at position {0, 0} lies; it spans x 860 to 1060
  // and y 490 to 590.
  const Vector2 centre{960, 540};
};

TEST_F(EventSystemTest, TapReachesTheTopMostRaycastTarget) {
  auto* low = canvas("Low", 0);
  auto* high = canvas("High", 5);
  button(low, "under");
  button(low, "over");  // later sibling: drawn over "under"
  // Aims at "under", but both buttons share the spot and the later sibling takes the tap. The
  // "High" canvas has nothing in it to hit, so it does not block.
  PointerDriver::tap(*low->find("under"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"over"}));

  // A canvas with a higher sort order is on top even though it was made earlier.
  auto* early = canvas("Early", 10);
  button(early, "top");
  EventSystem::pointerDown(centre);
  EventSystem::pointerUp(centre);
  EXPECT_EQ(clicks.back(), "top");

  // A decoration that is no raycast target does not block.
  auto* deco = box(early, "Deco", {0, 0}, {500, 500});
  // The decoration is a later sibling and larger than the button, so it would take the tap if it
  // were a raycast target.
  deco->addComponent<Image>()->setRaycastTarget(false);
  PointerDriver::tap(*early->find("top"));
  EXPECT_EQ(clicks.back(), "top");
  (void)high;
}

TEST_F(EventSystemTest, CanvasGroupsAndRaycastersGateTaps) {
  auto* root = canvas();
  button(root, "back");
  auto* front = button(root, "front");
  auto* group = front->addComponent<CanvasGroup>();

  group->setBlocksRaycasts(false);
  PointerDriver::tap(*front);
  EXPECT_EQ(clicks, (std::vector<std::string>{"back"})) << "blocks-raycasts off lets the tap through";

  group->setBlocksRaycasts(true);
  group->setInteractable(false);
  PointerDriver::tap(*front);
  EXPECT_EQ(clicks.size(), 1u) << "a non-interactable group still catches the tap but does not click";

  // Nested groups combine: a parent group letting taps through covers its children.
  group->setInteractable(true);
  // Covers the whole canvas but has no image of its own; it is there to carry the group that
  // applies to "inner".
  auto* holder = box(root, "Holder", {0, 0}, {1920, 1080});
  auto* inner = button(holder, "inner");
  holder->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
  PointerDriver::tap(*inner);
  // The tap passes through "inner" and lands on "front", the next one below it.
  EXPECT_EQ(clicks.back(), "front");

  // A disabled raycaster turns the whole canvas's input off.
  auto* other = canvas("Other", 3);
  button(other, "covered");
  auto* raycaster = other->addComponent<GraphicRaycaster>();
  // The canvas sorts above the first one, so "covered" would win this spot if its raycaster were
  // on.
  raycaster->setEnabled(false);
  PointerDriver::tap(*other->find("covered"));
  EXPECT_EQ(clicks.back(), "front");
  raycaster->setEnabled(true);
  PointerDriver::tap(*other->find("covered"));
  EXPECT_EQ(clicks.back(), "covered");
}

// A press becomes a drag once it has moved by the threshold or more: {6, 6} is about 8.5 px and
// still clicks, {0, 10} is exactly 10 px and does not. These release points all lie inside the 200
// x 100 button, so a missing click comes from the distance and not from leaving the button.
TEST_F(EventSystemTest, DragBeyondTheThresholdDoesNotClick) {
  auto* root = canvas();
  button(root, "b");
  struct Case {
    Vector2 move;
    bool clicks;
  } cases[] = {
      {{0, 0}, true},
      {{6, 6}, true},    // 8.5 px: a wobble inside the 10 px threshold
      {{0, 10}, false},  // at the threshold
      {{40, 0}, false},  // dragged and back would still not click (see below)
  };
  for (const auto& c : cases) {
    clicks.clear();
    EventSystem::pointerDown(centre);
    EventSystem::pointerMove(centre + c.move);
    EventSystem::pointerUp(centre + c.move);
    EXPECT_EQ(!clicks.empty(), c.clicks) << c.move.x << "," << c.move.y;
  }
  clicks.clear();
  EventSystem::pointerDown(centre);
  EventSystem::pointerMove(centre + Vector2{40, 0});
  EventSystem::pointerUp(centre);
  // Once a press has turned into a drag it stays one, even if it ends where it began.
  EXPECT_TRUE(clicks.empty()) << "moving away and back is no tap";

  EventSystem::setPixelDragThreshold(50);
  EventSystem::pointerDown(centre);
  // 40 px is under the new threshold of 50 and still within the button's half width of 100.
  EventSystem::pointerUp(centre + Vector2{40, 0});
  EXPECT_EQ(clicks.size(), 1u) << "the threshold is a setting";

  clicks.clear();
  EventSystem::pointerDown(centre);
  EventSystem::pointerUp({100, 100});
  EXPECT_TRUE(clicks.empty()) << "released away from the button";
}

TEST_F(EventSystemTest, PressedLookAndSinglePointer) {
  auto* root = canvas();
  auto* b = button(root, "b");
  auto* image = b->getComponent<Image>();
  tick();
  EventSystem::pointerDown(centre);
  EXPECT_LT(image->drawColor().r, 1.0f) << "pressed tint";
  // A second finger is ignored while the first is down.
  EventSystem::pointerDown(centre, 1);
  EventSystem::pointerUp(centre, 1);
  EXPECT_TRUE(clicks.empty());
  EventSystem::pointerUp(centre);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_FLOAT_EQ(image->drawColor().r, 1.0f);

  b->getComponent<Button>()->setInteractable(false);
  // The look changes as soon as the button is made non-interactable, without a tick in between.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f) << "disabled look";
  PointerDriver::tap(*b);
  EXPECT_EQ(clicks.size(), 1u);
}

// The press lands on the row, which handles no drags, so the drag goes up to its parent "Surface".
// Starting the drag ends the row's press, and that is why no click follows.
TEST_F(EventSystemTest, DragEventsGoToTheNearestDragHandlerAndReleaseThePress) {
  auto* root = canvas();
  auto* surface = box(root, "Surface", {0, 0}, {1000, 600});
  surface->addComponent<Image>();
  auto* trigger = surface->addComponent<engine::input::EventTrigger>();
  std::vector<std::string> seen;
  trigger->beginDrag().addListener([&](engine::input::PointerEventData&) { seen.push_back("begin"); });
  trigger->drag().addListener([&](engine::input::PointerEventData& e) { seen.push_back("drag " + std::to_string(int(e.delta.x))); });
  trigger->endDrag().addListener([&](engine::input::PointerEventData&) { seen.push_back("end"); });
  auto* b = button(surface, "row");
  auto* look = b->getComponent<Image>();
  tick();
  EventSystem::pointerDown(centre);
  EXPECT_TRUE(b->getComponent<Button>()->isPressed());
  EventSystem::pointerMove(centre + Vector2{30, 0});
  EXPECT_FALSE(b->getComponent<Button>()->isPressed()) << "the drag takes over from the pressed row";
  EXPECT_FLOAT_EQ(look->drawColor().r, 1.0f);
  EventSystem::pointerMove(centre + Vector2{50, 0});
  EventSystem::pointerUp(centre + Vector2{50, 0});
  // The delta is measured from the previous move, not from the press: 30, then 50 - 30 = 20. The
  // first move both begins the drag and reports it.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag 30", "drag 20", "end"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, NestedCanvasesSortAndHide) {
  auto* low = canvas("Low", 0);
  auto* high = canvas("High", 5);
  button(high, "high");
  // A nested canvas with its own order rises above a higher top canvas...
  auto* layer = box(low, "Layer", {0, 0}, {1920, 1080});
  auto* nested = layer->addComponent<Canvas>();
  nested->setOverrideSorting(true);
  // The orders are 0 for "Low", 5 for "High" and 9 for the nested canvas. With the override on, 9
  // beats 5; without it the layer sorts as part of "Low" and loses to "High".
  nested->setSortingOrder(9);
  button(layer, "nested");
  PointerDriver::tap(*high->find("high"));
  EXPECT_EQ(clicks.back(), "nested");
  // ...drops back into its parent's order without the override...
  nested->setOverrideSorting(false);
  PointerDriver::tap(*high->find("high"));
  EXPECT_EQ(clicks.back(), "high");
  // ...and hides its tree, taps included, when disabled.
  nested->setOverrideSorting(true);
  nested->setEnabled(false);
  PointerDriver::tap(*high->find("high"));
  EXPECT_EQ(clicks.back(), "high");
  // Looks at the drawing side too: no collected item may belong to the button on the disabled
  // canvas.
  auto drawn = engine::ui::DrawList::collect();
  EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(),
                           [&](const engine::ui::DrawItem& i) { return i.object == layer->find("nested"); }));
}

TEST_F(EventSystemTest, MasksClipTaps) {
  auto* root = canvas();
  auto* viewport = box(root, "Viewport", {0, 0}, {200, 100});
  viewport->addComponent<RectMask2D>();
  button(viewport, "inside");
  button(viewport, "outside", {300, 0});
  // The button's centre is 300 to the right and it spans x 1160 to 1360, while the mask ends at
  // 1060. An empty result means the tap was carried out without an error, not that something was
  // hit.
  EXPECT_TRUE(PointerDriver::tap(*viewport->find("outside")).empty());
  EXPECT_TRUE(clicks.empty()) << "the part outside the mask takes no tap";
  PointerDriver::tap(*viewport->find("inside"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"inside"}));
}

TEST_F(EventSystemTest, BackKeyAndPathErrors) {
  int backs = 0;
  int id = EventSystem::addBackKeyListener([&] { ++backs; });
  EventSystem::keyDown(Key::Back);
  EXPECT_EQ(backs, 1);
  EventSystem::removeBackKeyListener(id);
  EventSystem::keyDown(Key::Back);
  EXPECT_EQ(backs, 1);

  auto* root = canvas();
  button(root, "b")->setActive(false);
  // Taps by path report a problem as non-empty text: here no object has that path, and below the
  // object exists but is inactive.
  EXPECT_NE(PointerDriver::tap("Canvas/missing"), "");
  EXPECT_NE(PointerDriver::tap("Canvas/b"), "") << "an inactive object cannot be tapped";
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
