/*
 * Turns RectTransform settings into rectangles and 2D affine maps. Sizes are found from the top
 * down, since each depends on the parent's rectangle, and the recursion ends at a root or at an
 * object that covers the screen. Maps are built from the bottom up, by joining each object's
 * local-to-parent map with those of its ancestors. Screen queries go through the resulting map or
 * its inverse, and nothing is cached, so results follow the current settings.
 */
#include "engine/ui/rect_math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/ui_roles.h"

namespace engine::ui {

Rect Rect::intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that merely share an edge count as not meeting.
  if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Affine2 Affine2::operator*(const Affine2& m) const {
  return Affine2{a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
                 b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

std::optional<Affine2> Affine2::inverse() const {
  float det = a * d - b * c;
  // The determinant is the factor by which the map scales area, so a small uniform scale such as
  // 0.0003 (about 9e-8) also has no inverse.
  if (std::fabs(det) < 1e-7f) return std::nullopt;  // edge-on or scaled to nothing
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The offset is undone after the linear part is inverted, so it must pass through that inverse
  // too. For a scale of 2 and an offset of 10, the inverse is 0.5 with an offset of -5, which
  // takes 14 back to 2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The anchors take a share of the parent and sizeDelta adds to it: a parent 200 wide, anchors at
// 0.25 and 0.75 and a sizeDelta of -20 give 80.
Vector2 spanSize(const GameObject& o, const Rect& parent) {
  const RectTransform& rt = o.rectTransform();
  return {parent.width * (rt.anchorMax().x - rt.anchorMin().x) + rt.sizeDelta().x,
          parent.height * (rt.anchorMax().y - rt.anchorMin().y) + rt.sizeDelta().y};
}

}  // namespace

bool RectMath::coversScreen(const GameObject& o) {
  const Canvas* c = canvasOf(o);
  return c && c->isRootCanvas();
}

// An object that covers the screen ignores its parent's rectangle even when it has a parent.
Rect RectMath::parentRect(const GameObject& o) {
  const GameObject* p = o.parent();
  if (p && !coversScreen(o)) return localRect(*p);
  Vector2 screen = Canvas::screenSize();
  return Rect{0, 0, screen.x, screen.y};
}

Rect RectMath::localRect(const GameObject& o) { return localRect(o, parentRect(o)); }

Rect RectMath::localRect(const GameObject& o, const Rect& parent) {
  const RectTransform& rt = o.rectTransform();
  Vector2 s = spanSize(o, parent);
  return Rect{-rt.pivot().x * s.x, -rt.pivot().y * s.y, s.x, s.y};
}

Rect RectMath::localRect(const RectTransform& rt) { return localRect(*rt.gameObject()); }

Vector2 RectMath::size(const GameObject& o) { return spanSize(o, parentRect(o)); }

Vector2 RectMath::pivotInParent(const GameObject& o) { return localToParent(o).apply({0, 0}); }

namespace {

// The parent's low corner is usually negative, as its origin is its own pivot, so the spans start
// from p.x and p.y rather than from zero.
Vector2 pivotIn(const GameObject& o, const Rect& p) {
  const RectTransform& rt = o.rectTransform();
  AxisSpan x = anchoredSpan({p.x, p.width}, rt.anchorMin().x, rt.anchorMax().x, rt.pivot().x,
                            rt.anchoredPosition().x, rt.sizeDelta().x);
  AxisSpan y = anchoredSpan({p.y, p.height}, rt.anchorMin().y, rt.anchorMax().y, rt.pivot().y,
                            rt.anchoredPosition().y, rt.sizeDelta().y);
  return {x.min + rt.pivot().x * x.size, y.min + rt.pivot().y * y.size};
}

}  // namespace

Affine2 RectMath::localToParent(const GameObject& o) { return localToParent(o, parentRect(o)); }

Affine2 RectMath::localToParent(const GameObject& o, const Rect& parent) {
  const RectTransform& rt = o.rectTransform();
  Vector3 e = rt.localEulerAngles();
  Vector3 s = rt.localScale();
  // A turn about y shows as a horizontal squeeze, one about x as a vertical one.
  float sx = s.x * std::cos(e.y * kDegToRad);
  float sy = s.y * std::cos(e.x * kDegToRad);
  float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
  Vector2 t = pivotIn(o, parent);
  // Scale applies first, then the turn about z, then the move to the pivot. With a turn of 90
  // degrees, the point (1, 0) lands at (0, sx) from the pivot.
  return Affine2{cz * sx, sz * sx, -sz * sy, cz * sy, t.x, t.y};
}

Affine2 RectMath::localToScreen(const GameObject& o) {
  Affine2 m = localToParent(o);
  if (coversScreen(o)) return m;
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    // The parent's map goes on the left so that it applies after the child's.
    m = localToParent(*p) * m;
    // This object's map already leads to the screen, so going on to its ancestors would apply
    // their transforms wrongly.
    if (coversScreen(*p)) break;
  }
  return m;
}

std::array<Vector2, 4> RectMath::screenCorners(const GameObject& o) {
  Affine2 m = localToScreen(o);
  Rect r = localRect(o);
  return {m.apply({r.x, r.y}), m.apply({r.x, r.yMax()}), m.apply({r.xMax(), r.yMax()}), m.apply({r.xMax(), r.y})};
}

// Taking the least and greatest of all four corners matters because a rotation or a negative scale
// can put any corner lowest.
Rect RectMath::screenRect(const GameObject& o) {
  auto c = screenCorners(o);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vector2> RectMath::screenPointToLocal(const GameObject& o, Vector2 screen) {
  auto inv = localToScreen(o).inverse();
  if (!inv) return std::nullopt;
  return inv->apply(screen);
}

// Testing in local space is exact for a rotated object, where screenRect() would also take in the
// empty corners. A collapsed object contains no point.
bool RectMath::containsScreenPoint(const GameObject& o, Vector2 screen) {
  auto local = screenPointToLocal(o, screen);
  return local && localRect(o).contains(*local);
}

Vector2 RectMath::position(const GameObject& o) { return localToScreen(o).apply({0, 0}); }

// Shifts anchoredPosition by the distance the pivot has to travel in the parent's space, so the
// anchors need no special handling: from 50 to 80 adds 30. If the parent's map has no inverse, the
// object stays where it is.
void RectMath::setPosition(GameObject& o, Vector2 screen) {
  Vector2 inParent = screen;
  const GameObject* p = coversScreen(o) ? nullptr : o.parent();
  if (p) {
    auto inv = localToScreen(*p).inverse();
    if (!inv) return;
    inParent = inv->apply(screen);
  }
  Vector2 now = pivotInParent(o);
  RectTransform& rt = o.rectTransform();
  rt.setAnchoredPosition(rt.anchoredPosition() + (inParent - now));
}

// Only the chosen axis of sizeDelta changes, and any axis other than 0 is taken as y.
void RectMath::setSizeWithCurrentAnchors(GameObject& o, int axis, float size) {
  RectTransform& rt = o.rectTransform();
  Rect p = parentRect(o);
  Vector2 d = rt.sizeDelta();
  if (axis == 0) {
    d.x = sizeDeltaForSize(size, p.width, rt.anchorMin().x, rt.anchorMax().x);
  } else {
    d.y = sizeDeltaForSize(size, p.height, rt.anchorMin().y, rt.anchorMax().y);
  }
  rt.setSizeDelta(d);
}

}  // namespace engine::ui
