/*
 * Connects the layout arithmetic to the object tree: it collects the children, turns them into
 * plain numbers, and writes the resulting offsets and sizes back to their RectTransforms. Rows and
 * columns work in two steps per axis, where calculate stores the children and their inputs and
 * place consumes them. The grid keeps only its totals between calls and works out its cells afresh
 * each time it places. Both end in setChildAlongAxis, which touches one axis and leaves the other
 * as it was.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {

// The pointers do not own the children, so the list is good only while those children live. A
// component with no object gets an empty list.
std::vector<GameObject*> LayoutGroup::rectChildren() const {
  std::vector<GameObject*> out;
  if (!gameObject()) return out;
  for (const auto& c : gameObject()->children()) {
    if (c->alive() && c->activeInHierarchy() && !LayoutUtility::ignoresLayout(*c)) out.push_back(c.get());
  }
  return out;
}

// Both anchors are moved to the left or top edge, so the anchor stretch is zero and sizeDelta is
// the size itself. The position is that of the pivot: offset 10, size 100, pivot 0.5 and scale 1
// give x = 60.
void LayoutGroup::setChildAlongAxis(GameObject& child, int axis, float offset, float size) {
  RectTransform& rt = child.rectTransform();
  Vector2 amin = rt.anchorMin(), amax = rt.anchorMax(), pos = rt.anchoredPosition(), delta = rt.sizeDelta();
  float scale = axis == 0 ? rt.localScale().x : rt.localScale().y;
  if (axis == 0) {
    amin.x = amax.x = 0.0f;
    delta.x = size;
    pos.x = offset + size * rt.pivot().x * scale;
  } else {
    amin.y = amax.y = 1.0f;
    delta.y = size;
    // Layout offsets run down from the top while y runs up, hence the signs and the 1 - pivot.
    // Offset 10, size 40 and pivot 0.5 give y = -30.
    pos.y = -offset - size * (1.0f - rt.pivot().y) * scale;
  }
  // Only values that differ are written, so repeating a layout with the same result calls no
  // setter.
  if (amin != rt.anchorMin()) rt.setAnchorMin(amin);
  if (amax != rt.anchorMax()) rt.setAnchorMax(amax);
  if (delta != rt.sizeDelta()) rt.setSizeDelta(delta);
  if (pos != rt.anchoredPosition()) rt.setAnchoredPosition(pos);
}

AxisLayoutSettings HorizontalOrVerticalLayoutGroup::settings(int axis) const {
  AxisLayoutSettings s;
  s.paddingStart = axis == 0 ? _padding.left : _padding.top;
  s.paddingEnd = axis == 0 ? _padding.right : _padding.bottom;
  s.spacing = _spacing;
  s.alignment = axis == 0 ? anchorAlignX(_childAlignment) : anchorAlignY(_childAlignment);
  s.controlSize = _control[axis];
  s.forceExpand = _forceExpand[axis];
  return s;
}

// Reverses the local list only; the sibling order in the tree stays as it is.
std::vector<GameObject*> HorizontalOrVerticalLayoutGroup::orderedChildren() const {
  auto children = rectChildren();
  if (_reverse) std::reverse(children.begin(), children.end());
  return children;
}

std::vector<LayoutChild> HorizontalOrVerticalLayoutGroup::childInputs(const std::vector<GameObject*>& children,
                                                                      int axis) const {
  std::vector<LayoutChild> out;
  out.reserve(children.size());
  for (GameObject* c : children) {
    LayoutChild lc;
    lc.sizes = LayoutUtility::sizes(*c, axis);
    // The current size matters only when the group leaves sizes alone; otherwise currentSize stays
    // 0 and is not read.
    if (!_control[axis]) {
      Vector2 size = RectMath::size(*c);
      lc.currentSize = axis == 0 ? size.x : size.y;
    }
    Vector3 sc = c->rectTransform().localScale();
    lc.scale = _useScale[axis] ? (axis == 0 ? sc.x : sc.y) : 1.0f;
    out.push_back(lc);
  }
  return out;
}

// Stores the inputs for place as well as the totals that the size getters report. The child
// pointers wait in _pending, so the children must outlive the gap between the two calls.
void HorizontalOrVerticalLayoutGroup::calculate(int axis) {
  _pending[axis].children = orderedChildren();
  _pending[axis].inputs = childInputs(_pending[axis].children, axis);
  _pending[axis].valid = true;
  // True for x in a row and for y in a column.
  bool mainAxis = (axis == 1) == _vertical;
  const auto& inputs = _pending[axis].inputs;
  _total[axis] = mainAxis ? totalAlongMainAxis(settings(axis), inputs) : totalAcrossAxis(settings(axis), inputs);
}

void HorizontalOrVerticalLayoutGroup::place(int axis) {
  if (!gameObject()) return;
  // The layout pass gathered the children's sizes just before; reuse them. Children that
  // keep their own sizes are measured again, as the pass may have resized them since.
  if (!_pending[axis].valid) calculate(axis);
  // The stored inputs serve one placement; a second place without a new calculate measures again.
  _pending[axis].valid = false;
  auto children = std::move(_pending[axis].children);
  auto inputs = std::move(_pending[axis].inputs);
  if (!_control[axis]) inputs = childInputs(children, axis);
  // The extent is read now rather than in calculate, so the group's own size along this axis must
  // already be set.
  Vector2 size = RectMath::size(*gameObject());
  float extent = axis == 0 ? size.x : size.y;
  bool mainAxis = (axis == 1) == _vertical;
  auto slots = mainAxis ? distributeAlongMainAxis(extent, settings(axis), inputs)
                        : fitAcrossAxis(extent, settings(axis), inputs);
  for (std::size_t i = 0; i < children.size(); ++i) setChildAlongAxis(*children[i], axis, slots[i].offset, slots[i].size);
}

GridSettings GridLayoutGroup::settings() const {
  GridSettings g;
  g.paddingLeft = _padding.left;
  g.paddingRight = _padding.right;
  g.paddingTop = _padding.top;
  g.paddingBottom = _padding.bottom;
  g.cellWidth = _cellSize.x;
  g.cellHeight = _cellSize.y;
  g.spacingX = _spacing.x;
  g.spacingY = _spacing.y;
  g.startCorner = _startCorner;
  g.startAxis = _startAxis;
  g.alignX = anchorAlignX(_childAlignment);
  g.alignY = anchorAlignY(_childAlignment);
  g.constraint = _constraint;
  g.constraintCount = _constraintCount;
  return g;
}

void GridLayoutGroup::calculateLayoutInputHorizontal() {
  Vector2 size = gameObject() ? RectMath::size(*gameObject()) : Vector2{};
  float w = 0, h = 0;
  gridPreferredSize(size.x, size.y, static_cast<int>(rectChildren().size()), settings(), w, h);
  // A fixed column count also fixes the minimum; otherwise one column is enough.
  float minW = _constraint == Constraint::FixedColumnCount ? w : _padding.left + _padding.right + _cellSize.x;
  // The flexible size of -1 gives no answer. With no children w is padding alone, so outside a
  // fixed column count the max is what lifts preferred to the one-cell minimum.
  _total[0] = {minW, std::max(w, minW), -1.0f};
}

// In a flexible grid the height follows from the current width, so the width must be set before
// this runs.
void GridLayoutGroup::calculateLayoutInputVertical() {
  Vector2 size = gameObject() ? RectMath::size(*gameObject()) : Vector2{};
  float w = 0, h = 0;
  gridPreferredSize(size.x, size.y, static_cast<int>(rectChildren().size()), settings(), w, h);
  _total[1] = {h, h, -1.0f};
}

void GridLayoutGroup::setLayoutHorizontal() {
  if (!gameObject()) return;
  auto children = rectChildren();
  Vector2 size = RectMath::size(*gameObject());
  auto cells = gridCells(size.x, size.y, static_cast<int>(children.size()), settings());
  // Children get the cell's width whatever they ask for themselves.
  for (std::size_t i = 0; i < children.size(); ++i) setChildAlongAxis(*children[i], 0, cells[i].left, _cellSize.x);
}

void GridLayoutGroup::setLayoutVertical() {
  if (!gameObject()) return;
  auto children = rectChildren();
  Vector2 size = RectMath::size(*gameObject());
  // Computed again rather than kept from the horizontal step, so this uses the rectangle as it is
  // now.
  auto cells = gridCells(size.x, size.y, static_cast<int>(children.size()), settings());
  for (std::size_t i = 0; i < children.size(); ++i) setChildAlongAxis(*children[i], 1, cells[i].top, _cellSize.y);
}

}  // namespace engine::ui
