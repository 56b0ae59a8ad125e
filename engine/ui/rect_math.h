#pragma once
// Where an object's rectangle is on screen. Combines each RectTransform's anchors, pivot,
// position, size, scale and rotation with its parents' into a transform from the object's
// local space (origin at its pivot, y up) to screen space (pixels, origin at the bottom
// left, y up), and back. A root object's parent rectangle is the whole screen.

#include <array>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class RectTransform;
}

namespace engine::ui {

/// An axis-aligned rectangle: its low corner (x, y) and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  /// The overlap of two rectangles (empty, with zero size, when they do not meet).
  static Rect intersect(const Rect& a, const Rect& b);
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// The map that applies `inner` first, then this one.
  Affine2 operator*(const Affine2& inner) const;
  /// The inverse; none when the map collapses space (a zero scale, a quarter turn about x or y).
  std::optional<Affine2> inverse() const;
  static Affine2 translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

class RectMath {
 public:
  /// The rectangle in the object's own space: its low corner is -pivot * size.
  static Rect localRect(const RectTransform& rt);
  static Rect localRect(const GameObject& o);
  /// The same, when the caller already knows the parent's rectangle (tree walks).
  static Rect localRect(const GameObject& o, const Rect& parentRect);
  /// The parent's rectangle in the parent's own space (the screen for a root).
  static Rect parentRect(const GameObject& o);
  /// Where the object's pivot sits in its parent's space.
  static Vector2 pivotInParent(const GameObject& o);
  /// From the object's space to its parent's: pivot offset, rotation about z, scale, and a
  /// tilt about x or y that squeezes the other axis.
  static Affine2 localToParent(const GameObject& o);
  static Affine2 localToParent(const GameObject& o, const Rect& parentRect);
  /// True for an object whose own canvas is the top one: its space is laid over the
  /// screen whatever its parents are.
  static bool coversScreen(const GameObject& o);
  /// From the object's space to the screen.
  static Affine2 localToScreen(const GameObject& o);

  /// The four corners on screen: bottom left, top left, top right, bottom right.
  static std::array<Vector2, 4> screenCorners(const GameObject& o);
  /// The smallest screen rectangle holding the corners.
  static Rect screenRect(const GameObject& o);
  /// A screen point in the object's space; none when the object's transform collapses.
  static std::optional<Vector2> screenPointToLocal(const GameObject& o, Vector2 screen);
  static bool containsScreenPoint(const GameObject& o, Vector2 screen);

  /// The pivot on screen (what the Parts call the world position of a UI object).
  static Vector2 position(const GameObject& o);
  /// Moves the object so that its pivot lands at a screen position.
  static void setPosition(GameObject& o, Vector2 screen);

  /// The rectangle's size now (anchors stretched by the parent, plus sizeDelta).
  static Vector2 size(const GameObject& o);
  /// Sets the size along one axis (0 = x, 1 = y) under the current anchors.
  static void setSizeWithCurrentAnchors(GameObject& o, int axis, float size);
};

}  // namespace engine::ui
