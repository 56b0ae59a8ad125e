/*
 * Two arrays indexed by axis, 0 for x and 1 for y, carry the state of these classes. The calculate
 * calls fill the totals, the size getters merely read them, and the setLayout calls then move the
 * children. Setters only store their value, so a change takes effect when the calculate and
 * setLayout calls next run. Row and column are one implementation told apart by a flag, while the
 * grid has its own.
 */
#pragma once
// Components that place their children: a row, a column or a grid, with padding, spacing,
// alignment and control over the children's sizes. They also report their own min,
// preferred and flexible sizes, so groups nest and content-size fitters can size to them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/text_layout.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Distances inwards from each edge of the group; layout counts them into the group's own sizes
// too.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Derived classes must fill _total in their calculate calls, since all six size getters answer
// from it.
class LayoutGroup : public Component, public LayoutProvider {
 public:
  RectOffset padding() const { return _padding; }
  void setPadding(RectOffset p) { _padding = p; }
  TextAnchor childAlignment() const { return _childAlignment; }
  void setChildAlignment(TextAnchor a) { _childAlignment = a; }

  /// Places the children along x (then y). The layout pass calls these top-down.
  virtual void setLayoutHorizontal() = 0;
  virtual void setLayoutVertical() = 0;

  // Returns the result of the last calculate. Before the first one the totals are 0, which counts
  // as a real answer, unlike the provider default of -1.
  float minWidth() const override { return _total[0].min; }
  float preferredWidth() const override { return _total[0].preferred; }
  float flexibleWidth() const override { return _total[0].flexible; }
  float minHeight() const override { return _total[1].min; }
  float preferredHeight() const override { return _total[1].preferred; }
  float flexibleHeight() const override { return _total[1].flexible; }

  /// The active children that take part in layout, in sibling order.
  std::vector<GameObject*> rectChildren() const;

 protected:
  /// Puts a child at `offset` from the left (x) or top (y) edge with `size` along the axis.
  static void setChildAlongAxis(GameObject& child, int axis, float offset, float size);

  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
  LayoutSizes _total[2];
};

// The shared body of rows and columns. Each public layout call passes its axis number to calculate
// or place, which decide whether that axis is the main one.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return _spacing; }
  // Not clamped: a negative spacing pulls neighbours together, so they can overlap.
  void setSpacing(float s) { _spacing = s; }
  bool childForceExpandWidth() const { return _forceExpand[0]; }
  void setChildForceExpandWidth(bool v) { _forceExpand[0] = v; }
  bool childForceExpandHeight() const { return _forceExpand[1]; }
  void setChildForceExpandHeight(bool v) { _forceExpand[1] = v; }
  bool childControlWidth() const { return _control[0]; }
  void setChildControlWidth(bool v) { _control[0] = v; }
  bool childControlHeight() const { return _control[1]; }
  void setChildControlHeight(bool v) { _control[1] = v; }
  bool childScaleWidth() const { return _useScale[0]; }
  void setChildScaleWidth(bool v) { _useScale[0] = v; }
  bool childScaleHeight() const { return _useScale[1]; }
  void setChildScaleHeight(bool v) { _useScale[1] = v; }
  bool reverseArrangement() const { return _reverse; }
  void setReverseArrangement(bool v) { _reverse = v; }

  void calculateLayoutInputHorizontal() override { calculate(0); }
  void calculateLayoutInputVertical() override { calculate(1); }
  void setLayoutHorizontal() override { place(0); }
  void setLayoutVertical() override { place(1); }

 protected:
  // The direction is fixed at construction; there is no setter for it.
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

 private:
  AxisLayoutSettings settings(int axis) const;
  std::vector<GameObject*> orderedChildren() const;
  std::vector<LayoutChild> childInputs(const std::vector<GameObject*>& children, int axis) const;
  void calculate(int axis);
  void place(int axis);

  bool _vertical;
  // What calculate hands to place for one axis. The two lists run in parallel: inputs[i] describes
  // children[i].
  struct Pending {
    bool valid = false;
    std::vector<GameObject*> children;
    std::vector<LayoutChild> inputs;
  };
  Pending _pending[2];
  float _spacing = 0.0f;
  // When set, each child's flexible weight is at least 1, so even children that ask for no spare
  // room get a share of it.
  bool _forceExpand[2] = {true, true};
  // When off, children keep their current size and the group only positions them.
  bool _control[2] = {true, true};
  // When set, a child's local scale counts in the space it takes: 100 wide at scale 0.5 fills 50.
  bool _useScale[2] = {false, false};
  bool _reverse = false;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  // Passes false for vertical, which makes x the main axis.
  HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  // Passes true for vertical, which makes y the main axis.
  VerticalLayoutGroup() : Cloneable(true) {}
};

// Gives every child the same cell size and never reads the children's own layout sizes; only their
// number and order matter.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  using Corner = GridSettings::Corner;
  using Axis = GridSettings::Axis;
  using Constraint = GridSettings::Constraint;

  Vector2 cellSize() const { return _cellSize; }
  void setCellSize(Vector2 s) { _cellSize = s; }
  Vector2 spacing() const { return _spacing; }
  void setSpacing(Vector2 s) { _spacing = s; }
  Corner startCorner() const { return _startCorner; }
  void setStartCorner(Corner c) { _startCorner = c; }
  Axis startAxis() const { return _startAxis; }
  void setStartAxis(Axis a) { _startAxis = a; }
  Constraint constraint() const { return _constraint; }
  void setConstraint(Constraint c) { _constraint = c; }
  int constraintCount() const { return _constraintCount; }
  // The count is used as a divisor when the grid is shaped, so 0 and negative values are stored as
  // 1.
  void setConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

  void calculateLayoutInputHorizontal() override;
  void calculateLayoutInputVertical() override;
  void setLayoutHorizontal() override;
  void setLayoutVertical() override;

 private:
  GridSettings settings() const;
  Vector2 _cellSize{100, 100};
  Vector2 _spacing{0, 0};
  Corner _startCorner = Corner::UpperLeft;
  Axis _startAxis = Axis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  // Read only under a fixed column or row constraint; a flexible grid ignores it.
  int _constraintCount = 2;
};

}  // namespace engine::ui
