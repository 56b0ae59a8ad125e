/*
 * Checks paging of a horizontal scroll view, the dots that follow it, the sorting of swipes and a
 * page swapper that remembers its page. The snap tests call init to lay the pages out as positions
 * from 0 to 1, move by index or by a simulated drag, and read back the index, the scroll position
 * and the recorded events. Glides need ticks to arrive, while instant moves are in place at once.
 * The swapper tests keep their last page in an in-memory preference store, which a second swapper
 * reads as if after a restart.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/scroll_rect_snap.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"

using namespace com::ostrevan::ui;
using engine::GameObject;

namespace {

// Builds a view 100 wide over content 500 wide that scrolls sideways only. Selection events are
// collected in order with their instant flag, so a test can look at both the first and the latest
// one.
class SnapTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    view = GameObject::create("view");
    view->rectTransform().setSizeDelta({100, 100});
    auto* content = GameObject::create("content", view);
    content->rectTransform().setSizeDelta({500, 100});
    scroll = view->addComponent<engine::ui::ScrollRect>();
    scroll->setContent(content);
    scroll->setVertical(false);
    snap = view->addComponent<ScrollRectSnap>();
    snap->IndexSelectedEvent.add(this, [this](int i, bool instant) { selected.push_back({i, instant}); });
  }
  // Plays the end of a drag: OnDrag comes first so a drag is under way, then position and velocity
  // are set by hand, because OnEndDrag picks the page from them.
  void endDragAt(float position, engine::Vector2 velocity) {
    engine::input::PointerEventData e;
    snap->OnDrag(e);
    scroll->setHorizontalNormalizedPosition(position);
    scroll->setVelocity(velocity);
    snap->OnEndDrag(e);
  }
  GameObject* view = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
  ScrollRectSnap* snap = nullptr;
  std::vector<std::pair<int, bool>> selected;
};

}  // namespace

TEST_F(SnapTest, PagesAreEvenlySpaced) {
  snap->init(5);
  EXPECT_EQ(snap->points, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  snap->init(1, true);
  // A single page has no gap to divide the range by, so the step is 0. A count of 0 gives the same
  // single point.
  EXPECT_EQ(snap->points, (std::vector<float>{0}));
  EXPECT_EQ(snap->stepSize, 0.0f);
  snap->init(0, true);
  EXPECT_EQ(snap->points, (std::vector<float>{0}));
  EXPECT_EQ(selected.front(), (std::pair<int, bool>{0, true}));
}

TEST_F(SnapTest, EndOfDragChoosesThePageByPositionAndFlick) {
  struct Case { float startAt; float endAt; float velocityX; int page; };
  // Five pages lie 0.25 apart, so 0.5 is page 2. By position alone 0.55 is still page 2 (0.55 /
  // 0.25 = 2.2), but a speed of 2000 is over the cutoff of 300 and moves on to page 3. Without a
  // flick 0.7 / 0.25 = 2.8 rounds to page 3.
  const Case cases[] = {
      {0.5f, 0.55f, -2000.0f, 3},  // fast flick left near the start page: next page
      {0.5f, 0.45f, 2000.0f, 1},   // fast flick right: previous page
      {0.5f, 0.45f, 0.5f, 2},      // slow: stays (and 0.5 is not above 1.0)
      {0.5f, 0.7f, 0.0f, 3},       // slow drag past the middle snaps to where it ends
      {1.0f, 0.98f, -5000.0f, 4},  // flick past the last page is clamped
  };
  for (const auto& c : cases) {
    snap->init(5, true);
    snap->inertiaCutoffMagnitude = 300.0f;
    scroll->setHorizontalNormalizedPosition(c.startAt);
    engine::input::PointerEventData e;
    // Marks the next OnDrag as the first of a new drag, so the start page comes from the position
    // set just above and not from the case before.
    snap->dragInit = true;
    snap->OnDrag(e);  // first step records the start page
    endDragAt(c.endAt, {c.velocityX, 0});
    EXPECT_EQ(snap->currentIndex, c.page) << c.startAt << " -> " << c.endAt << " v " << c.velocityX;
    EXPECT_TRUE(snap->LerpH);
  }
}

TEST_F(SnapTest, GlideSettlesOnTheTargetAndRunsTheCallbackOnce) {
  snap->snapSpeed = 10.0f;
  snap->init(4);
  int done = 0;
  // Index 9 is clamped to 3, the last of four pages. Index and event change at once, before the
  // glide has moved at all.
  snap->scrollToIndex(9, false, [&] { ++done; });
  EXPECT_EQ(snap->currentIndex, 3);
  EXPECT_EQ(selected.back(), (std::pair<int, bool>{3, false}));
  // Ten seconds is far more than the glide needs. The extra ticks show that the callback does not
  // run again after settling.
  tick(200, 0.05f);
  EXPECT_FALSE(snap->LerpH);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 0.001f);
  EXPECT_EQ(done, 1);
  snap->scrollToIndex(1, true);
  // Four pages sit at 0, 1/3, 2/3 and 1, and an instant move reaches its page without a tick.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f / 3.0f, 0.001f);
  EXPECT_EQ(selected.back(), (std::pair<int, bool>{1, true}));
}

TEST_F(SnapTest, IncrementMovesOnePageAndWrapsOnlyWhenAsked) {
  snap->init(4);
  snap->scrollToIndex(3, true);
  // From the last page a step forward has nowhere to go: without wrapping the index stays at 3,
  // with wrapping it becomes 0. The negative steps below check the same at the other end.
  snap->incrementIndex(5);
  EXPECT_EQ(snap->currentIndex, 3);
  snap->incrementIndex(5, true);
  EXPECT_EQ(snap->currentIndex, 0);
  snap->incrementIndex(-7);
  EXPECT_EQ(snap->currentIndex, 0);
  snap->incrementIndex(-1, true);
  EXPECT_EQ(snap->currentIndex, 3);
}

TEST_F(SnapTest, ClosestIndexRoundsHalvesToEven) {
  snap->init(2);
  // Between two pages 0.5 * 1 = 0.5 goes down to 0, and between four 0.5 * 3 = 1.5 goes up to 2.
  // Plain rounding up would fail the first check and rounding down the second.
  snap->targetH = 0.5f;
  EXPECT_EQ(snap->closestIndex(), 0);
  snap->init(4, true);
  snap->targetH = 0.5f;
  EXPECT_EQ(snap->closestIndex(), 2);
}

TEST_F(SnapTest, PaginationHidesForOnePage) {
  auto* dots = GameObject::create("dots");
  auto* pagination = dots->addComponent<PaginationDisplay>();
  pagination->setScrollRectSnap(snap);
  // Three dots for at most two pages, so the third is a spare that has to be hidden.
  for (int i = 0; i < 3; ++i) {
    pagination->_paginationItems.emplace_back(GameObject::create("dot", dots));
    pagination->_paginationSelectItems.emplace_back(GameObject::create("hi", dots));
  }
  // Switching off and on again must leave the display subscribed, since the checks below depend on
  // it hearing the page changes.
  pagination->subscribeToEvents(false);
  pagination->subscribeToEvents(true);
  snap->init(1, true);
  EXPECT_FALSE(dots->activeSelf());
  snap->init(2, true);
  EXPECT_TRUE(dots->activeSelf());
  EXPECT_FALSE(pagination->_paginationItems[2]->activeSelf());
  snap->scrollToIndex(1, true);
  EXPECT_TRUE(pagination->_paginationSelectItems[1]->activeSelf());
  EXPECT_FALSE(pagination->_paginationSelectItems[0]->activeSelf());
}

TEST(SwipeDetector, FastStraightSwipesOnly) {
  struct Case { engine::Vector2 move; float seconds; const char* expected; };
  // A positive x counts as left and a positive y as up. 300 units in 0.2 s is 1500 a second and
  // passes, while in 0.5 s it is 600 and does not. The move of 15 is fast but too short, and (212,
  // 212) is about 300 long but has no main direction.
  const Case cases[] = {
      {{0, 300}, 0.2f, "up"},   {{0, -300}, 0.2f, "down"}, {{300, 0}, 0.2f, "left"},
      {{-300, 0}, 0.2f, "right"}, {{0, 15}, 0.001f, ""},     {{212, 212}, 0.2f, ""},
      {{0, 300}, 0.5f, ""},  // too slow
  };
  for (const auto& c : cases) {
    SwipeDetector d;
    std::string got;
    d.onSwipeUp.add(&d, [&] { got += "up"; });
    d.onSwipeDown.add(&d, [&] { got += "down"; });
    d.onSwipeLeft.add(&d, [&] { got += "left"; });
    d.onSwipeRight.add(&d, [&] { got += "right"; });
    d.classify(c.move, c.seconds);
    // The handlers append to one string, so a swipe reported twice or in two directions would fail
    // too.
    EXPECT_EQ(got, c.expected) << c.move.x << "," << c.move.y;
  }
}

namespace {
class SwapperTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A new store for each test keeps a page saved by one from choosing the start page of the
    // next.
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
  }
  Swapper* make() {
    auto* root = GameObject::create("swapper");
    auto* s = root->addComponent<Swapper>();
    for (int i = 0; i < 4; ++i) {
      auto* page = GameObject::create("page" + std::to_string(i), root);
      page->addComponent<engine::ui::CanvasGroup>();
      page->setActive(i == 0);
      s->_items.emplace_back(page);
    }
    // Set after the component is added, so the saved page can be looked up only later; the tests
    // tick before they read the page.
    s->_saveLastPageAs = Swapper::SavePage::BOOST_SHOP;
    return s;
  }
};
}  // namespace

TEST_F(SwapperTest, SwapsAreRememberedButSetPageIsNot) {
  Swapper* s = make();
  tick();
  s->swap(-1);
  EXPECT_EQ(s->currentIndex(), 3);  // wraps from the first to the last
  s->swap(+1);                      // dropped while animating
  EXPECT_EQ(s->currentIndex(), 3);
  // Half a second lets the animation end; until then both the old and the new page may be showing.
  tick(10, 0.05f);
  EXPECT_FALSE(s->animating());
  EXPECT_TRUE(s->_items[3]->activeSelf());
  EXPECT_FALSE(s->_items[0]->activeSelf());
  EXPECT_EQ(platform::PreferenceStore::instance().getInt("BOOST_SHOP"), 3);
  s->setPage(1);
  tick(3, 0.05f);
  EXPECT_EQ(s->currentIndex(), 1);
  EXPECT_EQ(platform::PreferenceStore::instance().getInt("BOOST_SHOP"), 3);

  // A second swapper with the same save key stands for a restart. It opens on 3, the last swapped
  // page, and not on 1, which was only set.
  Swapper* restarted = make();
  tick(3, 0.05f);
  EXPECT_EQ(restarted->currentIndex(), 3);
}

TEST_F(SwapperTest, AStoredPageOutsideThePagesShowsTheFirst) {
  platform::PreferenceStore::instance().setInt("BOOST_SHOP", 17);
  Swapper* s = make();
  tick(3, 0.05f);
  EXPECT_EQ(s->currentIndex(), 0);
  EXPECT_TRUE(s->_items[0]->activeSelf());
}
