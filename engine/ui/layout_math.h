#pragma once
// The arithmetic of UI layout, one axis at a time: where an anchored rectangle lies in
// its parent, how a row or column of children shares its space, where grid cells fall,
// and the fitters' and scroll views' sums. Pure functions, so the rules can be tested as
// tables and reused by the components that apply them to the object tree.
//
// Conventions: layout space has x to the right and y upwards (anchor 0 is the left or
// bottom edge). Layout groups count their offsets from the left and from the top, as a
// reader lays out rows; the caller turns a top offset into a y position.

#include <vector>

namespace engine::ui {

/// A span along one axis: its lowest coordinate and its length.
struct AxisSpan {
  float min = 0.0f;
  float size = 0.0f;
  float max() const { return min + size; }
  friend bool operator==(const AxisSpan&, const AxisSpan&) = default;
};

/// The span of an anchored rectangle inside its parent's span. The anchors pick a
/// stretch of the parent; sizeDelta adds to that stretch; the pivot is the point that
/// sits at the anchors' pivot-weighted reference plus anchoredPosition.
AxisSpan anchoredSpan(AxisSpan parent, float anchorMin, float anchorMax, float pivot, float anchoredPosition,
                      float sizeDelta);

/// The sizeDelta that gives the rectangle `size` under the given anchors.
float sizeDeltaForSize(float size, float parentSize, float anchorMin, float anchorMax);

/// The anchoredPosition that puts the rectangle's low edge at `min` (parent space).
float anchoredPositionForMin(AxisSpan parent, float anchorMin, float anchorMax, float pivot, float min, float size);

/// What a layout element asks for along one axis.
struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
  friend bool operator==(const LayoutSizes&, const LayoutSizes&) = default;
};

/// A child's place along one axis: offset from the start edge (left, or top) and size.
struct AxisSlot {
  float offset = 0.0f;
  float size = 0.0f;
  friend bool operator==(const AxisSlot&, const AxisSlot&) = default;
};

/// The settings of a row or column along one axis.
struct AxisLayoutSettings {
  float paddingStart = 0.0f;  ///< left or top
  float paddingEnd = 0.0f;    ///< right or bottom
  float spacing = 0.0f;       ///< between neighbours; along the main axis only
  float alignment = 0.0f;     ///< 0 start, 0.5 middle, 1 end
  bool controlSize = false;   ///< the group sets the children's sizes
  bool forceExpand = false;   ///< every child takes a share of spare room
};

/// One child as the group sees it: what it asks for, and its size now (used when the
/// group does not control sizes).
struct LayoutChild {
  LayoutSizes sizes;
  float currentSize = 0.0f;
  float scale = 1.0f;
};

/// A group's own min, preferred and flexible size along its main axis (children end to
/// end with spacing) or its cross axis (the largest child), padding included.
LayoutSizes totalAlongMainAxis(const AxisLayoutSettings& s, const std::vector<LayoutChild>& children);
LayoutSizes totalAcrossAxis(const AxisLayoutSettings& s, const std::vector<LayoutChild>& children);

/// Places the children of a row (x) or column (y) along its main axis inside `size`.
/// Children get their min size when room is short, grow towards preferred as room allows,
/// then share what is left by their flexible weights; a group with no flexible child
/// aligns the whole run by `alignment`.
std::vector<AxisSlot> distributeAlongMainAxis(float size, const AxisLayoutSettings& s,
                                              const std::vector<LayoutChild>& children);

/// Places each child across the group's cross axis inside `size`, aligned by `alignment`.
std::vector<AxisSlot> fitAcrossAxis(float size, const AxisLayoutSettings& s, const std::vector<LayoutChild>& children);

/// A grid of equal cells.
struct GridSettings {
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  float cellWidth = 100, cellHeight = 100;
  float spacingX = 0, spacingY = 0;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  float alignX = 0.0f;  ///< 0 left, 0.5 centre, 1 right
  float alignY = 0.0f;  ///< 0 top, 0.5 middle, 1 bottom
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
};

/// One grid cell: offsets from the left and top edges.
struct GridCell {
  float left = 0.0f;
  float top = 0.0f;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

/// The cells of `count` children in a grid of the given width and height.
std::vector<GridCell> gridCells(float width, float height, int count, const GridSettings& g);
/// Columns and rows the grid uses for `count` children in that width and height.
void gridShape(float width, float height, int count, const GridSettings& g, int& columns, int& rows);
/// The grid's preferred width and height for `count` children.
void gridPreferredSize(float width, float height, int count, const GridSettings& g, float& prefWidth,
                       float& prefHeight);

/// The aspect-ratio fitter's size for a rectangle, given its parent's size and its own.
enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
void aspectFit(AspectMode mode, float ratio, float parentWidth, float parentHeight, float& width, float& height);

/// Scroll-view arithmetic along one axis (content and viewport spans in the same space).
namespace scroll {
/// How far the content must move to sit inside the viewport again (0 when it does).
float overshoot(AxisSpan view, AxisSpan content, float contentPivot);
/// The content offset shown while dragged past an edge: a pull that grows ever more slowly.
float rubberBand(float overStretch, float viewSize);
/// 0 when the content's low edge meets the view's low edge, 1 at the high edges.
float normalizedPosition(AxisSpan view, AxisSpan content);
/// The content low edge that shows the normalized position `p`.
float contentMinFor(AxisSpan view, float contentSize, float p);
/// A critically damped glide towards `target`; updates the velocity in place.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
}  // namespace scroll

}  // namespace engine::ui
