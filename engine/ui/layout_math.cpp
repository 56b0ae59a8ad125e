/*
 * Computes positions and sizes from plain numbers and keeps no state between calls; the one value
 * carried from call to call is the velocity the caller passes to smoothDamp. Group totals and
 * group placement both read children through childSizes, so what a group reports agrees with how
 * it places. In the same way gridShape decides the columns and rows for both the cells and the
 * preferred size. The anchor functions come as a forward calculation and its two inverses.
 */
#include "engine/ui/layout_math.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// With a parent from 0 to 200, anchors 0.25 and 0.75, pivot 0.5, position 10 and sizeDelta -20,
// the anchors span 50 to 150. The size is 80, the pivot lands at 110, and the span starts at 70.
AxisSpan anchoredSpan(AxisSpan parent, float anchorMin, float anchorMax, float pivot, float anchoredPosition,
                      float sizeDelta) {
  float lo = parent.min + anchorMin * parent.size;
  float hi = parent.min + anchorMax * parent.size;
  float size = (hi - lo) + sizeDelta;
  float pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  return AxisSpan{pivotAt - pivot * size, size};
}

// Inverts the size step of anchoredSpan. Equal anchors give the size itself; anchors 0 and 1 in a
// parent of 200 need -20 for a size of 180.
float sizeDeltaForSize(float size, float parentSize, float anchorMin, float anchorMax) {
  return size - parentSize * (anchorMax - anchorMin);
}

// Inverts the position step of anchoredSpan, so `size` must be the final size. Only the distance
// from the anchors' reference point to the wanted pivot remains.
float anchoredPositionForMin(AxisSpan parent, float anchorMin, float anchorMax, float pivot, float min, float size) {
  float lo = parent.min + anchorMin * parent.size;
  float hi = parent.min + anchorMax * parent.size;
  float pivotAt = min + pivot * size;
  return pivotAt - (lo + (hi - lo) * pivot);
}

namespace {

// Without size control a child counts as rigid: min and preferred are its current size and its own
// requests are ignored. Force expand then lifts a flexible weight of 0 to 1 but leaves a weight of
// 3 alone.
LayoutSizes childSizes(const AxisLayoutSettings& s, const LayoutChild& c) {
  LayoutSizes out = s.controlSize ? c.sizes : LayoutSizes{c.currentSize, c.currentSize, 0.0f};
  if (s.controlSize) out.preferred = std::max(out.preferred, out.min);
  if (s.forceExpand) out.flexible = std::max(out.flexible, 1.0f);
  return out;
}

// Where a run of `required` length starts when it is aligned inside `size`.
float startOffset(float size, const AxisLayoutSettings& s, float required) {
  // The surplus may be negative. A run of 120 in a size of 100, centred without padding, starts at
  // -10 and so sticks out equally at both ends.
  float surplus = size - (required + s.paddingStart + s.paddingEnd);
  return s.paddingStart + surplus * s.alignment;
}

}  // namespace

LayoutSizes totalAlongMainAxis(const AxisLayoutSettings& s, const std::vector<LayoutChild>& children) {
  LayoutSizes t{s.paddingStart + s.paddingEnd, s.paddingStart + s.paddingEnd, 0.0f};
  for (std::size_t i = 0; i < children.size(); ++i) {
    LayoutSizes c = childSizes(s, children[i]);
    // No gap follows the last child, so three children with spacing 10 add 20.
    float gap = i + 1 < children.size() ? s.spacing : 0.0f;
    t.min += c.min * children[i].scale + gap;
    t.preferred += c.preferred * children[i].scale + gap;
    // Flexible values are weights, not lengths, so scale does not apply to them.
    t.flexible += c.flexible;
  }
  t.preferred = std::max(t.preferred, t.min);
  return t;
}

// Takes the largest child instead of a sum, so spacing plays no part. With no children the result
// is the padding.
LayoutSizes totalAcrossAxis(const AxisLayoutSettings& s, const std::vector<LayoutChild>& children) {
  float pad = s.paddingStart + s.paddingEnd;
  LayoutSizes t{pad, pad, 0.0f};
  for (const auto& child : children) {
    LayoutSizes c = childSizes(s, child);
    t.min = std::max(t.min, c.min * child.scale + pad);
    t.preferred = std::max(t.preferred, c.preferred * child.scale + pad);
    t.flexible = std::max(t.flexible, c.flexible);
  }
  t.preferred = std::max(t.preferred, t.min);
  return t;
}

// Two children with min 50, preferred 100 and weights 1 and 3, without padding or spacing, show
// both cases. In a size of 150 each gets 75, halfway between min and preferred. In 400 the surplus
// of 200 gives 50 per weight, so they get 150 and 250.
std::vector<AxisSlot> distributeAlongMainAxis(float size, const AxisLayoutSettings& s,
                                              const std::vector<LayoutChild>& children) {
  LayoutSizes total = totalAlongMainAxis(s, children);
  float pos = s.paddingStart;
  float perFlexible = 0.0f;
  float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    if (total.flexible == 0.0f) {
      // The total already holds the padding and startOffset adds it again, so it is taken off
      // first.
      pos = startOffset(size, s, total.preferred - s.paddingStart - s.paddingEnd);
    } else {
      perFlexible = surplus / total.flexible;
    }
  }
  // Between min and preferred, every child grows by the same fraction of its own range.
  float minToPreferred = 0.0f;
  // Equal totals would divide by zero. Below the total min the clamp gives 0, so children keep
  // their min and the run passes the end edge.
  if (total.min != total.preferred) {
    minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  }
  std::vector<AxisSlot> out;
  out.reserve(children.size());
  for (const auto& child : children) {
    LayoutSizes c = childSizes(s, child);
    float cellSize = c.min + (c.preferred - c.min) * minToPreferred + c.flexible * perFlexible;
    if (s.controlSize) {
      out.push_back({pos, cellSize});
    } else {
      // The cell can be larger than a child that keeps its size, as with force expand. A child of
      // 100 in a cell of 150, aligned at 0.5, moves in by 25.
      float inCell = (cellSize - child.currentSize) * s.alignment;
      out.push_back({pos + inCell, child.currentSize});
    }
    pos += cellSize * child.scale + s.spacing;
  }
  return out;
}

std::vector<AxisSlot> fitAcrossAxis(float size, const AxisLayoutSettings& s, const std::vector<LayoutChild>& children) {
  float inner = size - s.paddingStart - s.paddingEnd;
  std::vector<AxisSlot> out;
  out.reserve(children.size());
  for (const auto& child : children) {
    LayoutSizes c = childSizes(s, child);
    // A flexible child may fill the inner space; others stop at preferred. With size 200 and
    // padding 10 on both sides, a child of min 20 and preferred 50 gets 50, or 180 if flexible.
    // std::clamp needs its low bound no higher than its high one, which childSizes and the inner
    // max ensure.
    float space = std::clamp(inner, c.min, c.flexible > 0.0f ? std::max(size, c.min) : c.preferred);
    float start = startOffset(size, s, space * child.scale);
    if (s.controlSize) {
      out.push_back({start, space});
    } else {
      float inCell = (space - child.currentSize) * s.alignment;
      out.push_back({start + inCell, child.currentSize});
    }
  }
  return out;
}

// Zero children give a 0 by 0 grid; otherwise both results are at least 1.
void gridShape(float width, float height, int count, const GridSettings& g, int& columns, int& rows) {
  columns = 1;
  rows = 1;
  if (count <= 0) {
    columns = rows = 0;
    return;
  }
  // n cells take n - 1 gaps, so one spacing is added to the room before dividing. A room of 320
  // with cells of 100 and spacing 10 holds 3. A cell wider than the room still counts as one.
  auto fit = [](float space, float cell, float spacing) {
    // A small tolerance keeps an exact fit from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
  };
  int n = std::max(1, g.constraintCount);
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  if (g.constraint == GridSettings::Constraint::FixedColumnCount) {
    // Two children under a fixed count of three use two columns, so alignment sees no empty third
    // one.
    columns = std::min(n, count);
    rows = ceilDiv(count, n);
  } else if (g.constraint == GridSettings::Constraint::FixedRowCount) {
    rows = std::min(n, count);
    columns = ceilDiv(count, n);
  } else {
    // A step of zero or less cannot be divided by, so all children count as fitting.
    int fitCols = g.cellWidth + g.spacingX <= 0 ? count : fit(width - g.paddingLeft - g.paddingRight, g.cellWidth, g.spacingX);
    int fitRows = g.cellHeight + g.spacingY <= 0 ? count : fit(height - g.paddingTop - g.paddingBottom, g.cellHeight, g.spacingY);
    if (g.startAxis == GridSettings::Axis::Horizontal) {
      columns = std::min(fitCols, count);
      // Rows are capped by the height, so columns times rows may be less than count. Ten children
      // where 3 by 2 fit give 3 columns and 2 rows, and gridCells carries on past the second row.
      rows = std::min(fitRows, ceilDiv(count, columns));
    } else {
      rows = std::min(fitRows, count);
      columns = std::min(fitCols, ceilDiv(count, rows));
    }
  }
}

std::vector<GridCell> gridCells(float width, float height, int count, const GridSettings& g) {
  std::vector<GridCell> out;
  if (count <= 0) return out;
  int columns = 1, rows = 1;
  gridShape(width, height, count, g, columns, rows);
  bool horizontal = g.startAxis == GridSettings::Axis::Horizontal;
  // The fixed constraints fix one count; the other follows from the children.
  int perLine = std::max(1, horizontal ? columns : rows);
  int usedCols = columns;
  int usedRows = rows;
  float needW = usedCols * g.cellWidth + (usedCols - 1) * g.spacingX;
  float needH = usedRows * g.cellHeight + (usedRows - 1) * g.spacingY;
  // Shifts the whole block of used cells; when it is larger than the room, the leftover is
  // negative and it overflows according to the alignment.
  float startX = g.paddingLeft + (width - g.paddingLeft - g.paddingRight - needW) * g.alignX;
  float startY = g.paddingTop + (height - g.paddingTop - g.paddingBottom - needH) * g.alignY;
  bool fromRight = g.startCorner == GridSettings::Corner::UpperRight || g.startCorner == GridSettings::Corner::LowerRight;
  bool fromBottom = g.startCorner == GridSettings::Corner::LowerLeft || g.startCorner == GridSettings::Corner::LowerRight;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    // With three per line and a horizontal start axis, child 4 lands in column 1, row 1.
    int col = horizontal ? i % perLine : i / perLine;
    int row = horizontal ? i / perLine : i % perLine;
    // Mirrors within the used columns, so the first child of three columns goes to column 2.
    if (fromRight) col = usedCols - 1 - col;
    if (fromBottom) row = usedRows - 1 - row;
    out.push_back({startX + col * (g.cellWidth + g.spacingX), startY + row * (g.cellHeight + g.spacingY)});
  }
  return out;
}

void gridPreferredSize(float width, float height, int count, const GridSettings& g, float& prefWidth,
                       float& prefHeight) {
  int columns = 0, rows = 0;
  if (count > 0) {
    if (g.constraint == GridSettings::Constraint::Flexible) {
      // Wide enough for a square-ish block; tall enough for the rows the actual width holds.
      columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
      int fitCols = 1, ignored = 1;
      // Only the columns are kept. With a horizontal start axis, seven cells of 100 in a width of
      // 250 give 2 columns and hence 4 rows, although the preferred width is that of 3 columns.
      gridShape(width, 1e9f, count, g, fitCols, ignored);
      rows = (count + fitCols - 1) / fitCols;
    } else {
      gridShape(width, height, count, g, columns, rows);
    }
  }
  // The max stops an empty grid from subtracting a spacing, which leaves only the padding.
  prefWidth = g.paddingLeft + g.paddingRight + columns * g.cellWidth + std::max(0, columns - 1) * g.spacingX;
  prefHeight = g.paddingTop + g.paddingBottom + rows * g.cellHeight + std::max(0, rows - 1) * g.spacingY;
}

// The ratio is width over height. Width and height are both input and output, and a ratio of zero
// or less leaves them as they are.
void aspectFit(AspectMode mode, float ratio, float parentWidth, float parentHeight, float& width, float& height) {
  if (ratio <= 0.0f) return;
  switch (mode) {
    case AspectMode::None: break;
    case AspectMode::WidthControlsHeight: height = width / ratio; break;
    case AspectMode::HeightControlsWidth: width = height * ratio; break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      bool parentWider = parentHeight > 0.0f && parentWidth / parentHeight > ratio;
      // Fitting takes the parent's tighter side, enveloping the other. For ratio 1 in a 200 by 100
      // parent, fitting gives 100 by 100 and enveloping 200 by 200.
      bool byHeight = (mode == AspectMode::FitInParent) == parentWider;
      if (byHeight) {
        height = parentHeight;
        width = parentHeight * ratio;
      } else {
        width = parentWidth;
        height = parentWidth / ratio;
      }
      break;
    }
  }
}

namespace scroll {

float overshoot(AxisSpan view, AxisSpan content, float contentPivot) {
  if (content.size < view.size) {
    // Content smaller than the view rests where its pivot puts it: a list pivoted at its
    // top stays against the view's top, one pivoted at its left against the left.
    content.min -= (view.size - content.size) * contentPivot;
    content.size = view.size;
  }
  // The spans came in by value, so the adjustment above stays local. Content is now at least as
  // long as the view, so at most one side can have a gap, and the gap is exactly the move that
  // closes it.
  float lowGap = view.min - content.min;       // < 0: empty room below the content
  float highGap = view.max() - content.max();  // > 0: empty room above it
  if (lowGap < -0.001f) return lowGap;
  if (highGap > 0.001f) return highGap;
  return 0.0f;
}

// The result keeps the sign of the pull and stays below the view size. In a view of 100, a pull of
// 100 shows about 35 and a pull of 1000 about 85.
float rubberBand(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  float sign = overStretch < 0.0f ? -1.0f : 1.0f;
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

float normalizedPosition(AxisSpan view, AxisSpan content) {
  float hidden = content.size - view.size;
  // With nothing to scroll, a division would fail or flip the sign, so the answer is one of the
  // two ends.
  if (hidden <= 0.0f) return view.min > content.min ? 1.0f : 0.0f;
  return (view.min - content.min) / hidden;
}

// Inverts normalizedPosition when something is hidden. For a view from 0 to 100 and content of
// 300, p = 0.25 gives -50.
float contentMinFor(AxisSpan view, float contentSize, float p) {
  return view.min - p * (contentSize - view.size);
}

// The caller must keep the velocity and pass the same variable on each step. A step with no time
// changes neither value.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that would pass the target stops on it and clears the velocity, so the glide does not
  // swing back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace scroll

}  // namespace engine::ui
