/*
 * Lays out real objects under a canvas and checks the rectangles that come out after a tick. The
 * tests set up a group or a fitter, give the children preferred sizes, let one frame run the
 * layout, and compare positions measured from the parent's top-left corner. Expected numbers
 * follow from padding, spacing and the room that is left over.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

namespace {

class LayoutGroupTest : public testing_support::UiTest {
 protected:
  // The preferred sizes go to a LayoutElement while the box itself stays 10 by 10, which is what
  // shows when a group does not control a size. The default flexW of -1 claims no share of spare
  // room.
  GameObject* row(GameObject* parent, const char* name, float prefW, float prefH, float flexW = -1) {
    auto* o = box(parent, name, {0, 0}, {10, 10});
    auto* e = o->addComponent<LayoutElement>();
    e->setPreferredWidth(prefW);
    e->setPreferredHeight(prefH);
    e->setFlexibleWidth(flexW);
    return o;
  }
  // The child's rectangle relative to its parent's top-left corner, y downwards.
  static Rect fromTopLeft(const GameObject& child) {
    Rect p = RectMath::screenRect(*child.parent());
    Rect c = RectMath::screenRect(child);
    // Screen y grows upwards, so the top edges are subtracted: a parent reaching up to 330 and a
    // child up to 310 give 20. The child must have a parent.
    return Rect{c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
  }
  static void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-2) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2) << what;
    EXPECT_NEAR(got.width, want.width, 1e-2) << what;
    EXPECT_NEAR(got.height, want.height, 1e-2) << what;
  }
};

TEST_F(LayoutGroupTest, VerticalListWithPaddingSpacingAndChildForcing) {
  // In the second case 330 less 40 of padding and 8 of spacing leaves 282. The preferred 50 and 80
  // leave 152 spare, 76 for each, hence 126 and 156. In the third the boxes keep their 10, so B
  // starts at 20 + 10 + 8 = 38.
  struct Case {
    const char* name;
    bool controlHeight, expandHeight, expandWidth;
    Rect first, second;
  } cases[] = {
      {"heights controlled, widths expanded", true, false, true, {10, 20, 380, 50}, {10, 78, 380, 80}},
      {"heights forced to share the column", true, true, true, {10, 20, 380, 126}, {10, 154, 380, 156}},
      {"children keep their own heights", false, false, true, {10, 20, 380, 10}, {10, 38, 380, 10}},
  };
  for (const auto& c : cases) {
    auto* root = canvas();
    auto* list = box(root, "List", {0, 0}, {400, 330});
    auto* g = list->addComponent<VerticalLayoutGroup>();
    g->setPadding({10, 10, 20, 20});
    g->setSpacing(8);
    g->setChildControlHeight(c.controlHeight);
    g->setChildForceExpandHeight(c.expandHeight);
    g->setChildForceExpandWidth(c.expandWidth);
    auto* a = row(list, "A", 100, 50);
    auto* b = row(list, "B", 100, 80);
    // Counting this row or the next would leave A and B less room in the cases where heights are
    // controlled.
    row(list, "Hidden", 100, 500)->setActive(false);
    row(list, "Ignored", 100, 500)->getComponent<LayoutElement>()->setIgnoreLayout(true);
    tick();
    expectRect(fromTopLeft(*a), c.first, std::string(c.name) + " A");
    expectRect(fromTopLeft(*b), c.second, std::string(c.name) + " B");
    engine::destroy(root);
    tick();
  }
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsAListWithItsRows) {
  auto* root = canvas();
  auto* list = rect(root, "List", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* g = list->addComponent<VerticalLayoutGroup>();
  g->setPadding({0, 0, 20, 20});
  g->setSpacing(8);
  g->setChildForceExpandHeight(false);
  list->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) row(list, "Row", 100, 50);
  tick();
  EXPECT_FLOAT_EQ(RectMath::size(*list).y, 20 + 20 + 3 * 50 + 2 * 8);
  // Adding a row is enough to bring a new layout on the next tick: the height grows from 206 to
  // 264, one row and one spacing more.
  row(list, "Row", 100, 50);
  tick();
  EXPECT_FLOAT_EQ(RectMath::size(*list).y, 20 + 20 + 4 * 50 + 3 * 8);
}

TEST_F(LayoutGroupTest, HorizontalRowSizesTextsAndSharesFlexibleRoom) {
  auto* root = canvas();
  auto* bar = box(root, "Bar", {0, 0}, {1000, 100});
  auto* g = bar->addComponent<HorizontalLayoutGroup>();
  g->setSpacing(10);
  g->setChildForceExpandWidth(false);
  g->setChildAlignment(TextAnchor::MiddleCenter);
  auto* label = box(bar, "Label", {0, 0}, {10, 10});
  auto* text = label->addComponent<Text>();
  text->setFontSize(10);
  text->setText("abcd");  // 24 wide with the estimate
  auto* spacer = row(bar, "Spacer", 0, 20, 1);
  auto* icon = row(bar, "Icon", 50, 50);
  tick();
  expectRect(fromTopLeft(*label), {0, 0, 24, 100}, "text at its preferred width");
  // The neighbours keep their preferred widths and two gaps of 10 come off, which leaves 906. The
  // height is 100 rather than the preferred 20, since the row still expands its children across.
  expectRect(fromTopLeft(*spacer), {34, 0, 1000 - 24 - 50 - 20, 100}, "flexible spacer takes the rest");
  expectRect(fromTopLeft(*icon), {950, 0, 50, 100}, "icon pushed to the end");
}

TEST_F(LayoutGroupTest, GridFillsRowsAndReportsItsHeight) {
  auto* root = canvas();
  // A width of 340 holds three columns of 100 and two gaps of 20. The height starts at 0, and the
  // fitter makes it 2 * 60 + 10 = 130 for the two rows.
  auto* grid = rect(root, "Grid", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {340, 0});
  auto* g = grid->addComponent<GridLayoutGroup>();
  g->setCellSize({100, 60});
  g->setSpacing({20, 10});
  g->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  g->setConstraintCount(3);
  grid->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(box(grid, "Cell", {0, 0}, {1, 1}));
  tick();
  EXPECT_FLOAT_EQ(RectMath::size(*grid).y, 130);
  expectRect(fromTopLeft(*cells[0]), {0, 0, 100, 60}, "first");
  expectRect(fromTopLeft(*cells[2]), {240, 0, 100, 60}, "third");
  expectRect(fromTopLeft(*cells[4]), {120, 70, 100, 60}, "fifth");
}

TEST_F(LayoutGroupTest, AspectRatioFitterKeepsTheRatio) {
  // The ratio is width over height, so 300 wide gives 150 high and 200 high gives 400 wide. In a
  // frame of 800 by 600, fitting is limited by the width, while covering needs the full height of
  // 600 and so a width of 1200.
  struct Case {
    AspectRatioFitter::AspectMode mode;
    Vector2 size;
  } cases[] = {
      {AspectRatioFitter::AspectMode::WidthControlsHeight, {300, 150}},
      {AspectRatioFitter::AspectMode::HeightControlsWidth, {400, 200}},
      {AspectRatioFitter::AspectMode::FitInParent, {800, 400}},
      {AspectRatioFitter::AspectMode::EnvelopeParent, {1200, 600}},
  };
  for (const auto& c : cases) {
    auto* root = canvas();
    auto* frame = box(root, "Frame", {0, 0}, {800, 600});
    auto* art = box(frame, "Art", {0, 0}, {300, 200});
    auto* f = art->addComponent<AspectRatioFitter>();
    f->setAspectMode(c.mode);
    f->setAspectRatio(2.0f);
    tick();
    Vector2 size = RectMath::size(*art);
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << static_cast<int>(c.mode);
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << static_cast<int>(c.mode);
    engine::destroy(root);
    tick();
  }
}

}  // namespace
