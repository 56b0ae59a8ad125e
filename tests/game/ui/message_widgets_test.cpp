// The message banner, the notice strip, the marquee and the sub-window on the headless engine
// with frame time standing in for the clock.
#include "game/ui/message_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

using com::ostrevan::ui::AnimatedMessageDisplay;
using com::ostrevan::ui::MarqueeScroller;
using com::ostrevan::ui::OverlayNotif;
using com::ostrevan::ui::UISubWindow;
using engine::GameObject;

namespace {

// Builds each widget by hand from plain boxes on a test canvas and wires its public fields, which
// lets a test read the sizes, alpha and active flags that the widget changes.
class MessageWidgetsTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = canvas();
  }
  // The display starts closed: alpha 0, a backing of height 0, a dark strip of width 0 and the
  // close button off. What a test later finds open was therefore opened by showMessage.
  AnimatedMessageDisplay* makeDisplay() {
    GameObject* o = box(root, "Message", {0, 0}, {1200, 400});
    auto* group = o->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0.0f);
    auto* d = o->addComponent<AnimatedMessageDisplay>();
    d->_canvasGroup = group;
    d->_backingRect = box(o, "Backing", {0, 0}, {1200, 0});
    d->_contrastDarknessRect = box(o, "Dark", {0, 0}, {0, 200});
    d->_closeMessageButton = box(o, "Close", {500, 0}, {80, 80});
    d->_closeMessageButton->setActive(false);
    d->_messageText = box(d->_backingRect.get(), "Text", {0, 0}, {1100, 200})->addComponent<engine::ui::Text>();
    return d;
  }
  static float height(GameObject* o) { return o->rectTransform().sizeDelta().y; }
  GameObject* root = nullptr;
};

TEST_F(MessageWidgetsTest, MessageGrowsOpenCountsDownAndClosesByItself) {
  auto* d = makeDisplay();
  int done = 0;
  d->showMessage("Well done!", [&] { ++done; }, false, 5.0f, 300.0f, std::string(AnimatedMessageDisplay::kClosingTimerText));
  // No frame has run yet, so the dark strip's width and the blocking of taps must be set by
  // showMessage itself.
  EXPECT_FLOAT_EQ(d->_contrastDarknessRect->rectTransform().sizeDelta().x, 600.0f);
  EXPECT_TRUE(d->_canvasGroup->blocksRaycasts());
  std::vector<std::string> counts;
  // Picks the countdown figure out of the message. The searched phrase is 13 characters long, so
  // the figure starts at + 13; only one character is taken, which is enough for counts up to 9. A
  // text without a countdown gives "?".
  auto shown = [&] {
    const std::string t = d->_messageText->text();
    auto at = t.find("closing in.. ");
    return at == std::string::npos ? std::string("?") : t.substr(at + 13, 1);
  };
  counts.push_back(shown());
  // 48 ticks reach 4.8 s, just short of the 5 s, so the last figure seen is 1 and the message is
  // still fully open. Only changes are stored, so each figure must appear once and in falling
  // order.
  for (int i = 0; i < 48; ++i) {
    tick(1, 0.1f);
    if (shown() != counts.back()) counts.push_back(shown());
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_FLOAT_EQ(height(d->_backingRect.get()), 300.0f);
  // rfind with position 0 can match only at the start, so this checks the beginning of the text
  // and leaves the countdown after it open.
  EXPECT_EQ(d->_messageText->text().rfind("Well done!<br><size=-60><color=yellow>", 0), 0u);
  tick(3, 0.1f);  // 5 s: closing starts
  // The callback belongs to the end of the shrink, not to its start, so it must not have run yet.
  EXPECT_EQ(done, 0);
  tick(11, 0.1f);  // the 1 s shrink
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(d->_backingRect->activeSelf());
  EXPECT_FALSE(d->_canvasGroup->blocksRaycasts());
  EXPECT_FLOAT_EQ(d->_canvasGroup->alpha(), 0.0f);
}

TEST_F(MessageWidgetsTest, StayOpenMessageIgnoresTapsInItsFirstSecondThenClosesOnATap) {
  auto* d = makeDisplay();
  int done = 0;
  d->showMessage("Tap to go on", [&] { ++done; }, true, AnimatedMessageDisplay::STAY_OPEN);
  EXPECT_TRUE(d->_closeMessageButton->activeSelf());
  tick(5, 0.1f);
  d->onCloseMessageClick();  // 0.5 s in
  // Goes on to 2 s to show that the early tap was dropped and not merely put off until taps are
  // accepted.
  tick(15, 0.1f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(d->_backingRect->activeSelf());
  d->onCloseMessageClick();  // 2 s in
  EXPECT_FALSE(d->_closeMessageButton->activeSelf());
  tick(11, 0.1f);
  EXPECT_EQ(done, 1);
  // Another 10 s would bring out a leftover timer or a second run of the callback.
  tick(100, 0.1f);  // stays closed; nothing runs twice
  EXPECT_EQ(done, 1);
}

TEST_F(MessageWidgetsTest, ANewMessageWhileClosingStaysOpen) {
  auto* d = makeDisplay();
  d->showMessage("One", {}, false, 1.0f);
  // 1.2 s is 0.2 s into the one-second shrink of the first message.
  tick(12, 0.1f);  // closing has begun
  d->showMessage("Two", {}, false, AnimatedMessageDisplay::STAY_OPEN);
  // 2 s is longer than the 0.8 s left of the first shrink, so a close that the second message had
  // failed to cancel would have finished by now.
  tick(20, 0.1f);
  EXPECT_TRUE(d->_backingRect->activeSelf());
  EXPECT_FLOAT_EQ(height(d->_backingRect.get()), 300.0f);
  EXPECT_EQ(d->_messageText->text(), "Two");
}

// Adds the notice strip to the fixture, built closed with height 0 and alpha 0.
class OverlayNotifTest : public MessageWidgetsTest {
 protected:
  OverlayNotif* makeNotif(float seconds) {
    GameObject* o = box(root, "Notif", {0, 400}, {900, 0});
    auto* n = o->addComponent<OverlayNotif>();
    n->_rect = o;
    n->_canvasGroup = o->addComponent<engine::ui::CanvasGroup>();
    n->_canvasGroup->setAlpha(0.0f);
    n->_notifText = box(o, "Text", {0, 0}, {800, 80})->addComponent<engine::ui::Text>();
    n->_showSeconds = seconds;
    n->_showHeight = 120.0f;
    // Left inactive, so that show() has to switch the object on itself.
    o->setActive(false);
    return n;
  }
};

TEST_F(OverlayNotifTest, TimedNoticeOpensClosesAndRunsItsCallbackOnce) {
  auto* n = makeNotif(2.0f);
  int calls = 0;
  n->show("Gift sent!", [&] { ++calls; });
  EXPECT_TRUE(n->gameObject()->activeSelf());
  tick(3, 0.1f);
  EXPECT_FLOAT_EQ(n->_canvasGroup->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(height(n->gameObject()), 120.0f);
  // Together with the three ticks before, this makes 2.3 s: past the 2 s of showing and the
  // closing that follows.
  tick(20, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(n->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(height(n->gameObject()), 0.0f);
}

TEST_F(OverlayNotifTest, DontCloseStaysUntilTappedAndReshowDuringAHideWins) {
  auto* n = makeNotif(OverlayNotif::DONT_CLOSE);
  std::vector<std::string> calls;
  n->show("Stays", [&] { calls.push_back("first"); });
  tick(100, 0.1f);
  EXPECT_TRUE(n->gameObject()->activeSelf());
  n->hide();  // the tap
  tick(1, 0.1f);
  // The second show comes 0.1 s into the fade-out and has to cancel it. The first notice's
  // callback is dropped with it, which is why the list is still empty below and later holds only
  // "second".
  n->show("Back", [&] { calls.push_back("second"); });  // mid fade-out
  tick(10, 0.1f);
  EXPECT_TRUE(n->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(n->_canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(calls.empty());
  n->hide();
  tick(5, 0.1f);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(MessageWidgetsTest, ShortMarqueeTextScrollsFromTheRightEdgeUntilItHasPassedTheLeft) {
  GameObject* container = box(root, "Marquee", {0, 0}, {600, 60});
  // The text is anchored to the left edge of its container, so its x is the distance from that
  // edge: 600 puts it just outside on the right, and -width just outside on the left.
  GameObject* textObject = rect(container, "Text", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 60});
  auto* m = container->addComponent<MarqueeScroller>();
  m->_containerRect = container;
  m->_textRect = textObject;
  auto* text = textObject->addComponent<engine::ui::Text>();
  text->setHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
  m->_marqueeText = text;
  // A negative speed moves the text left: 200 units per second, or 10 units in each 0.05 s tick
  // below.
  m->_speed = -200.0f;
  m->init("Hi");
  const float width = text->preferredWidth();
  ASSERT_GT(width, 0.0f);
  EXPECT_FLOAT_EQ(textObject->rectTransform().anchoredPosition().x, 600.0f);
  // 0.2 s is still inside the quarter-second wait; the next tick makes 0.3 s and must find the
  // text scrolling.
  tick(2, 0.1f);
  EXPECT_FLOAT_EQ(textObject->rectTransform().anchoredPosition().x, 600.0f) << "waits a quarter second";
  tick(1, 0.1f);
  ASSERT_TRUE(m->scrolling());
  float lowest = 600.0f;
  bool restarted = false;
  // 100 ticks cover up to 1000 units, enough for the 600 of the container and a short text's own
  // width.
  for (int i = 0; i < 100 && !restarted; ++i) {
    tick(1, 0.05f);
    float x = textObject->rectTransform().anchoredPosition().x;
    // An exact comparison is enough, because a restart puts the text back at 600 and every
    // scrolled position is lower.
    if (x == 600.0f) restarted = true;
    else lowest = std::min(lowest, x);
  }
  EXPECT_TRUE(restarted);
  EXPECT_LT(lowest, 0.0f);
  // The lowest position lies between 0 and -width: the text went past the left edge and restarted
  // without being seen any further out.
  EXPECT_GT(lowest, -width);
}

TEST_F(MessageWidgetsTest, SubWindowOpensFromItsButtonAndATapOutsideClosesIt) {
  GameObject* panel = box(root, "Panel", {0, 0}, {1200, 800});
  GameObject* openObject = box(panel, "Open", {-400, 0}, {120, 120});
  openObject->addComponent<engine::ui::Image>();
  auto* open = openObject->addComponent<engine::ui::Button>();
  GameObject* windowObject = box(panel, "Window", {200, 0}, {500, 400});
  auto* windowCanvas = windowObject->addComponent<engine::ui::Canvas>();
  windowCanvas->setOverrideSorting(true);
  windowCanvas->setSortingOrder(10);
  auto* group = windowObject->addComponent<engine::ui::CanvasGroup>();
  windowObject->addComponent<engine::ui::Image>();
  GameObject* blockerObject = box(openObject, "Blocker", {0, 0}, {10, 10});
  auto* blocker = blockerObject->addComponent<engine::ui::Image>();
  // Fully transparent, since the blocker is there to catch taps and not to be seen.
  blocker->setColor({0, 0, 0, 0});
  GameObject* host = box(panel, "Host", {0, 0}, {1, 1});
  // The sub-window sets its closed state when it is activated, so its fields are wired while the
  // host is inactive.
  host->setActive(false);
  auto* sub = host->addComponent<UISubWindow>();
  sub->_openButton = open;
  sub->_subWindowCanvas = windowCanvas;
  sub->_subWindowCanvasGroup = group;
  sub->_blockerImage = blocker;
  sub->_parentCanvas = root->getComponent<engine::ui::Canvas>();
  host->setActive(true);
  EXPECT_FALSE(windowCanvas->enabled());
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  sub->ShowWindow();
  EXPECT_TRUE(windowCanvas->enabled());
  // While the window is open the blocker leaves its button for the root canvas and is stretched
  // from 10 units to the full 1920, so that a tap beside the window lands on it.
  EXPECT_EQ(blockerObject->parent(), root);
  EXPECT_EQ(engine::ui::RectMath::size(*blockerObject).x, 1920.0f);
  tick(6, 0.1f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  engine::input::EventSystem::pointerDown({100, 100});  // far from the window
  engine::input::EventSystem::pointerUp({100, 100});
  // Checked without a tick in between: the tap must close the window at once, with no fade to wait
  // for.
  EXPECT_FALSE(sub->shown());
  EXPECT_FALSE(windowCanvas->enabled());
  // The blocker has to go back under its button, or it would go on covering the canvas.
  EXPECT_EQ(blockerObject->parent(), openObject);
}

}  // namespace
