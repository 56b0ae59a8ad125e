/*
 * Checks the layout arithmetic on plain numbers, without objects, a canvas or a frame loop. Tables
 * of inputs and worked results cover anchors, groups along and across their axis, grids and aspect
 * ratios, while the scrolling functions are checked call by call. Where a function returns a list,
 * its length is asserted first, so that a wrong length ends the test before anything is indexed.
 */
#include "engine/ui/layout_math.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine::ui;

namespace {

// A span is a start and a size on one axis. The anchors mark out a stretch of the parent,
// sizeDelta is added to its length, and the pivot names the point of the result that
// anchoredPosition moves.
struct AnchorCase {
  const char* name;
  AxisSpan parent;
  float anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  AxisSpan expected;
};

TEST(AnchoredSpan, TableOfAnchorsPivotsAndParents) {
  // In the row "partial stretch grown and moved" the anchors fall at 200 and 400, and the size is
  // 200 + 50 = 250. Pivot 1 puts the reference at 400, moved to 430, so the span starts at 430 -
  // 250 = 180. A negative size is not clamped: 100 - 150 stays -50.
  const AnchorCase cases[] = {
      {"centred fixed size", {0, 1000}, 0.5f, 0.5f, 0.5f, 0, 200, {400, 200}},
      {"centred in a 1440 parent", {0, 1440}, 0.5f, 0.5f, 0.5f, 0, 200, {620, 200}},
      {"low corner, low pivot, offset", {0, 1000}, 0, 0, 0, 10, 100, {10, 100}},
      {"high corner, high pivot, inset", {0, 1000}, 1, 1, 1, -10, 100, {890, 100}},
      {"high corner, centre pivot", {0, 1000}, 1, 1, 0.5f, 0, 100, {950, 100}},
      {"stretched with margins", {0, 1000}, 0, 1, 0.5f, 0, -40, {20, 960}},
      {"stretched, low pivot, shifted", {0, 1000}, 0, 1, 0, 5, -40, {5, 960}},
      {"stretched in a 1920 parent", {0, 1920}, 0, 1, 0.5f, 0, -40, {20, 1880}},
      {"partial stretch in an offset parent", {100, 400}, 0.25f, 0.75f, 0.5f, 0, 0, {200, 200}},
      {"partial stretch grown and moved", {100, 400}, 0.25f, 0.75f, 1, 30, 50, {180, 250}},
      {"negative size stays negative", {0, 100}, 0, 1, 0.5f, 0, -150, {75, -50}},
  };
  for (const auto& c : cases) {
    AxisSpan got = anchoredSpan(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    EXPECT_FLOAT_EQ(got.min, c.expected.min) << c.name;
    EXPECT_FLOAT_EQ(got.size, c.expected.size) << c.name;
    // The inverse helpers put the rectangle back exactly where it was.
    float delta = sizeDeltaForSize(got.size, c.parent.size, c.anchorMin, c.anchorMax);
    float pos = anchoredPositionForMin(c.parent, c.anchorMin, c.anchorMax, c.pivot, got.min, got.size);
    EXPECT_NEAR(delta, c.sizeDelta, 1e-3) << c.name;
    EXPECT_NEAR(pos, c.anchoredPosition, 1e-3) << c.name;
  }
}

// The settings read as padding before, padding after, spacing, alignment from 0 to 1, whether the
// group controls sizes, and whether it expands its children.
struct RowCase {
  const char* name;
  float size;
  AxisLayoutSettings settings;
  std::vector<LayoutChild> children;
  std::vector<AxisSlot> expected;
};

// The arguments are not in the struct's order, which is min, preferred, flexible. The current size
// is 0, so a nonzero result has to come from the preferences.
LayoutChild pref(float p, float flex = 0, float min = 0) { return LayoutChild{{min, p, flex}, 0, 1}; }
// Has a current size and no preferences, for groups that leave their children's sizes alone.
LayoutChild fixed(float current) { return LayoutChild{{0, 0, 0}, current, 1}; }

TEST(LayoutGroupMainAxis, PaddingSpacingAndChildForcing) {
  // Expanding gives inflexible children equal weight: 1000 - 20 - 40 = 940, or 313.33 each. A
  // centred run of 340 in 980 starts at 10 + 640 / 2 = 330. When room is short, 200 lies a third
  // of the way from the minimum total of 150 to the preferred 300, so each child gets 50 + 50 / 3.
  // With weights 1 and 3, the spare 400 adds 100 and 300.
  const RowCase cases[] = {
      {"control + expand shares spare room equally",
       1000, {10, 10, 20, 0, true, true}, {pref(100), pref(100), pref(100)},
       {{10, 313.3333f}, {343.3333f, 313.3333f}, {676.6667f, 313.3333f}}},
      {"control, no expand: preferred sizes, run centred",
       1000, {10, 10, 20, 0.5f, true, false}, {pref(100), pref(100), pref(100)},
       {{330, 100}, {450, 100}, {570, 100}}},
      {"control, run aligned to the end",
       1000, {10, 10, 20, 1, true, false}, {pref(100), pref(200)},
       {{670, 100}, {790, 200}}},
      {"no control: children keep their sizes",
       1000, {10, 0, 5, 0, false, false}, {fixed(50), fixed(70), fixed(30)},
       {{10, 50}, {65, 70}, {140, 30}}},
      {"no control but expand: sizes kept, centred in widened cells",
       400, {0, 0, 0, 0.5f, false, true}, {fixed(100), fixed(100)},
       {{50, 100}, {250, 100}}},
      {"short of room: between min and preferred",
       200, {0, 0, 0, 0, true, false}, {pref(100, 0, 50), pref(100, 0, 50), pref(100, 0, 50)},
       {{0, 66.6667f}, {66.6667f, 66.6667f}, {133.3333f, 66.6667f}}},
      {"below min: children overflow at min size",
       100, {0, 0, 10, 0, true, false}, {pref(100, 0, 60), pref(100, 0, 60)},
       {{0, 60}, {70, 60}}},
      {"flexible weights 1 and 3",
       500, {0, 0, 0, 0, true, false}, {pref(50, 1), pref(50, 3)},
       {{0, 150}, {150, 350}}},
      {"no children", 500, {10, 10, 20, 0, true, true}, {}, {}},
  };
  for (const auto& c : cases) {
    auto got = distributeAlongMainAxis(c.size, c.settings, c.children);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].offset, c.expected[i].offset, 1e-3) << c.name << " child " << i;
      EXPECT_NEAR(got[i].size, c.expected[i].size, 1e-3) << c.name << " child " << i;
    }
  }
}

TEST(LayoutGroupCrossAxis, FillsAlignsOrKeepsSizes) {
  // Across the axis a child that prefers more than the room is cut down to it. The centred row
  // starts at 20 + (270 - 50) / 2 = 130.
  const RowCase cases[] = {
      {"control + expand fills inside padding", 300, {20, 10, 0, 0, true, true}, {pref(50)}, {{20, 270}}},
      {"control, no expand: preferred, centred", 300, {20, 10, 0, 0.5f, true, false}, {pref(50)}, {{130, 50}}},
      {"control, preferred larger than room: clamped to room", 100, {0, 0, 0, 0, true, false}, {pref(150)}, {{0, 100}}},
      {"no control: own size at the end", 300, {0, 20, 0, 1, false, false}, {fixed(80)}, {{200, 80}}},
  };
  for (const auto& c : cases) {
    auto got = fitAcrossAxis(c.size, c.settings, c.children);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].offset, c.expected[i].offset, 1e-3) << c.name;
      EXPECT_NEAR(got[i].size, c.expected[i].size, 1e-3) << c.name;
    }
  }
}

TEST(LayoutGroupTotals, PreferredSizeOfARowIncludesPaddingAndSpacing) {
  AxisLayoutSettings s{10, 30, 8, 0, true, false};
  auto t = totalAlongMainAxis(s, {pref(100, 1, 40), pref(50, 0, 20)});
  EXPECT_FLOAT_EQ(t.min, 10 + 40 + 8 + 20 + 30);
  EXPECT_FLOAT_EQ(t.preferred, 10 + 100 + 8 + 50 + 30);
  EXPECT_FLOAT_EQ(t.flexible, 1);
  // Across the row the largest child counts instead of the sum, and spacing plays no part: 10 +
  // 100 + 30.
  auto across = totalAcrossAxis(s, {pref(100, 0, 40), pref(50, 0, 20)});
  EXPECT_FLOAT_EQ(across.preferred, 140);
}

struct GridCase {
  const char* name;
  float width, height;
  int count;
  GridSettings g;
  std::vector<GridCell> expected;
};

// The count n matters only with a fixed constraint: flexible cases below keep the default of 2 and
// still place three or four columns. Columns step by 110 and rows by 55.
GridSettings grid(GridSettings::Corner corner, GridSettings::Axis axis, GridSettings::Constraint c = GridSettings::Constraint::Flexible,
                  int n = 2, float alignX = 0, float alignY = 0) {
  GridSettings g;
  g.cellWidth = 100;
  g.cellHeight = 50;
  g.spacingX = 10;
  g.spacingY = 5;
  g.startCorner = corner;
  g.startAxis = axis;
  g.constraint = c;
  g.constraintCount = n;
  g.alignX = alignX;
  g.alignY = alignY;
  return g;
}

TEST(GridLayout, CellsByCornerAxisAndConstraint) {
  using C = GridSettings::Corner;
  using A = GridSettings::Axis;
  using K = GridSettings::Constraint;
  // 430 is exactly 4 * 100 + 3 * 10, so rounding must not lose the last column. Starting at the
  // upper right reverses the order inside the 210-wide block, which itself stays at the left
  // because alignX is 0. The centred block is measured by its two used columns, not the four that
  // fit: (430 - 210) / 2 = 110.
  const GridCase cases[] = {
      {"flexible rows of three fit in 320", 320, 200, 5, grid(C::UpperLeft, A::Horizontal),
       {{0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}}},
      {"exact fit keeps the last column", 430, 200, 4, grid(C::UpperLeft, A::Horizontal), {{0, 0}, {110, 0}, {220, 0}, {330, 0}}},
      {"two fixed columns from the upper right", 500, 200, 3, grid(C::UpperRight, A::Horizontal, K::FixedColumnCount, 2),
       {{110, 0}, {0, 0}, {110, 55}}},
      {"vertical start fills columns first", 500, 110, 3, grid(C::UpperLeft, A::Vertical), {{0, 0}, {0, 55}, {110, 0}}},
      {"fixed row count from the lower left", 500, 200, 3, grid(C::LowerLeft, A::Horizontal, K::FixedRowCount, 1),
       {{0, 0}, {110, 0}, {220, 0}}},
      {"centred block", 430, 200, 2, grid(C::UpperLeft, A::Horizontal, K::Flexible, 2, 0.5f, 0.5f), {{110, 75}, {220, 75}}},
  };
  for (const auto& c : cases) {
    auto got = gridCells(c.width, c.height, c.count, c.g);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].left, c.expected[i].left, 1e-3) << c.name << " cell " << i;
      EXPECT_NEAR(got[i].top, c.expected[i].top, 1e-3) << c.name << " cell " << i;
    }
  }
  float w = 0, h = 0;
  gridPreferredSize(320, 0, 5, grid(C::UpperLeft, A::Horizontal), w, h);
  EXPECT_FLOAT_EQ(h, 50 + 5 + 50) << "five cells in rows of three need two rows";
  // With a fixed column count the width of 0 passed in does not matter.
  gridPreferredSize(0, 0, 3, grid(C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2), w, h);
  EXPECT_FLOAT_EQ(w, 210);
  EXPECT_FLOAT_EQ(h, 105);
}

TEST(AspectFitter, ModesTable) {
  struct Case {
    AspectMode mode;
    float w, h, expectW, expectH;
  } cases[] = {
      {AspectMode::WidthControlsHeight, 400, 0, 400, 200},
      {AspectMode::HeightControlsWidth, 0, 100, 200, 100},
      {AspectMode::FitInParent, 0, 0, 1000, 500},     // parent 1000x800 is taller than 2:1
      {AspectMode::EnvelopeParent, 0, 0, 1600, 800},  // covers the parent
      {AspectMode::None, 10, 20, 10, 20},
  };
  for (const auto& c : cases) {
    // These are copies because aspectFit writes its result into them. With a ratio of 2, fitting
    // into 1000 by 800 is limited by the width, giving 1000 by 500, and covering it by the height,
    // giving 1600 by 800.
    float w = c.w, h = c.h;
    aspectFit(c.mode, 2.0f, 1000, 800, w, h);
    EXPECT_FLOAT_EQ(w, c.expectW) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(h, c.expectH) << static_cast<int>(c.mode);
  }
}

TEST(ScrollMath, ClampNormalizeAndRubberBand) {
  AxisSpan view{0, 400};
  // Content 1000 long: resting anywhere that covers the view needs no correction.
  EXPECT_FLOAT_EQ(scroll::overshoot(view, {-300, 1000}, 1), 0);
  EXPECT_FLOAT_EQ(scroll::overshoot(view, {50, 1000}, 1), -50) << "gap below the low edge pulls it back down";
  // The content ends at 300, which is 100 short of the view's high edge at 400; the result is the
  // signed distance to move it by.
  EXPECT_FLOAT_EQ(scroll::overshoot(view, {-700, 1000}, 1), 100) << "gap above the high edge pulls it up";
  // Short content rests against the edge its pivot names.
  EXPECT_FLOAT_EQ(scroll::overshoot(view, {0, 100}, 1), 300);
  EXPECT_FLOAT_EQ(scroll::overshoot(view, {50, 100}, 0), -50);
  // Normalized position 0 at the low edge, 1 at the high edge, and back.
  EXPECT_FLOAT_EQ(scroll::normalizedPosition(view, {0, 1000}), 0);
  EXPECT_FLOAT_EQ(scroll::normalizedPosition(view, {-600, 1000}), 1);
  EXPECT_FLOAT_EQ(scroll::normalizedPosition(view, {-300, 1000}), 0.5f);
  // The travel is content less view, 600, so a quarter of it puts the low edge at -150.
  EXPECT_FLOAT_EQ(scroll::contentMinFor(view, 1000, 0.25f), -150);
  // Rubber band: small pulls move almost fully, long pulls never reach the view size.
  EXPECT_NEAR(scroll::rubberBand(10, 400), 10 * 0.55f, 0.2f);
  EXPECT_LT(scroll::rubberBand(100000, 400), 400);
  EXPECT_FLOAT_EQ(scroll::rubberBand(-50, 400), -scroll::rubberBand(50, 400));
  // Smooth damp reaches the target without passing it.
  float v = 0, x = 100;
  for (int i = 0; i < 120; ++i) {
    // v carries the speed from one call to the next, so it has to live outside the loop. The 120
    // steps make 2 seconds, long against the smoothing time of 0.1.
    x = scroll::smoothDamp(x, 0, v, 0.1f, 1.0f / 60);
    EXPECT_GE(x, 0);
  }
  EXPECT_NEAR(x, 0, 0.01f);
}

}  // namespace
