/*
 * Moves a content rectangle within a viewport in response to drags, the wheel and normalized
 * positions. Each path works out a wanted anchored position and hands it to one setter, which
 * holds disabled axes still and raises the change event. Both rectangles are measured in the
 * viewport's space, and the overshoot found there decides how far a move is pulled back. During a
 * drag lateUpdate samples the content's speed; after release it uses that velocity to glide, or
 * springs the content back.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {

// Copies the settings but not the running state: velocity, drag, previous position and change
// event start at their defaults.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable(o),
      _content(o._content),
      _viewport(o._viewport),
      _horizontal(o._horizontal),
      _vertical(o._vertical),
      _movementType(o._movementType),
      _elasticity(o._elasticity),
      _inertia(o._inertia),
      _decelerationRate(o._decelerationRate),
      _scrollSensitivity(o._scrollSensitivity) {}

void ScrollRect::onCloned(const CloneMap& map) {
  // The copied handles still refer to the source's objects, so both go through the clone map.
  _content = map.map(_content);
  _viewport = map.map(_viewport);
}

GameObject* ScrollRect::viewport() const { return _viewport ? _viewport.get() : gameObject(); }

AxisSpan ScrollRect::viewSpan(int axis) const {
  GameObject* v = viewport();
  if (!v) return {};
  Rect r = RectMath::localRect(*v);
  return axis == 0 ? AxisSpan{r.x, r.width} : AxisSpan{r.y, r.height};
}

AxisSpan ScrollRect::contentSpan(int axis) const {
  GameObject* c = _content.get();
  GameObject* v = viewport();
  if (!c || !v) return {};
  auto toView = RectMath::localToScreen(*v).inverse();
  // A viewport transform with no inverse, such as one scaled to zero, leaves nothing to measure
  // against.
  if (!toView) return {};
  Affine2 m = *toView * RectMath::localToScreen(*c);
  Rect r = RectMath::localRect(*c);
  // All four corners are needed because a rotated content can have its extremes at any of them;
  // the result is its bounding span.
  Vector2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x, r.yMax()}), m.apply({r.xMax(), r.y}), m.apply({r.xMax(), r.yMax()})};
  float lo = axis == 0 ? corners[0].x : corners[0].y, hi = lo;
  for (const auto& p : corners) {
    float v2 = axis == 0 ? p.x : p.y;
    lo = std::min(lo, v2);
    hi = std::max(hi, v2);
  }
  return {lo, hi - lo};
}

float ScrollRect::normalizedAlong(int axis) const {
  return scroll::normalizedPosition(viewSpan(axis), contentSpan(axis));
}

void ScrollRect::setNormalizedAlong(int axis, float v) {
  GameObject* c = _content.get();
  if (!c) return;
  AxisSpan view = viewSpan(axis), content = contentSpan(axis);
  // The shift is measured in the viewport's space but added to the anchored position, which is why
  // the content should be the viewport's child. Tiny shifts are dropped so that rounding does not
  // raise change events.
  float shift = scroll::contentMinFor(view, content.size, v) - content.min;
  if (std::fabs(shift) <= 0.001f) return;
  Vector2 p = c->rectTransform().anchoredPosition();
  if (axis == 0) {
    p.x += shift;
  } else {
    p.y += shift;
  }
  setContentPosition(p);
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  // The axes move one after the other, so listeners can be called twice, the first time with just
  // x updated.
  setNormalizedAlong(0, p.x);
  setNormalizedAlong(1, p.y);
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (_movementType == MovementType::Unrestricted || !_content) return offset;
  Vector2 pivot = _content->rectTransform().pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabledAxis(axis)) continue;
    AxisSpan content = contentSpan(axis);
    // Tries the move on the measured span alone; the content itself stays put. Callers add the
    // returned shift to the position they tested.
    content.min += axis == 0 ? delta.x : delta.y;
    float o = scroll::overshoot(viewSpan(axis), content, axis == 0 ? pivot.x : pivot.y);
    if (axis == 0) {
      offset.x = o;
    } else {
      offset.y = o;
    }
  }
  return offset;
}

void ScrollRect::setContentPosition(Vector2 p) {
  GameObject* c = _content.get();
  if (!c) return;
  Vector2 now = c->rectTransform().anchoredPosition();
  if (!_horizontal) p.x = now.x;
  if (!_vertical) p.y = now.y;
  // lateUpdate may come here each frame, so an unchanged position must not raise the event.
  if (p == now) return;
  c->rectTransform().setAnchoredPosition(p);
  _onValueChanged.invoke(normalizedPosition());
}

std::optional<Vector2> ScrollRect::viewportLocal(Vector2 screen) const {
  GameObject* v = viewport();
  if (!v) return std::nullopt;
  return RectMath::screenPointToLocal(*v, screen);
}

// Stops a running glide; OnBeginDrag leaves the velocity alone.
void ScrollRect::OnInitializePotentialDrag(input::PointerEventData&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(input::PointerEventData& e) {
  // Measured from the press, so the content keeps up with the finger from its first move
  // rather than trailing it by the drag threshold.
  auto local = viewportLocal(e.pressPosition);
  if (!local || !_content) return;
  _pointerStart = *local;
  _contentStart = _content->rectTransform().anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(input::PointerEventData& e) {
  if (!_dragging || !_content) return;
  auto local = viewportLocal(e.position);
  if (!local) return;
  // Worked out from the start of the drag and not from the last event, so errors do not build up
  // and a skipped event loses nothing.
  Vector2 position = _contentStart + (*local - _pointerStart);
  Vector2 offset = calculateOffset(position - _content->rectTransform().anchoredPosition());
  // This puts the content exactly on the edge. Clamped movement stays there, while elastic
  // movement gives back part of the overshoot below.
  position += offset;
  if (_movementType == MovementType::Elastic) {
    // Past an edge the content follows the finger ever more reluctantly.
    if (offset.x != 0.0f) position.x -= scroll::rubberBand(offset.x, viewSpan(0).size);
    if (offset.y != 0.0f) position.y -= scroll::rubberBand(offset.y, viewSpan(1).size);
  }
  setContentPosition(position);
}

// The velocity is kept, and lateUpdate glides on with it.
void ScrollRect::OnEndDrag(input::PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(input::PointerEventData& e) {
  if (!_content) return;
  Vector2 delta = e.scrollDelta;
  // A wheel moves a vertical list; on a horizontal-only list it moves sideways.
  if (!_vertical && _horizontal && std::fabs(delta.y) > std::fabs(delta.x)) delta = {delta.y, 0};
  if (!_horizontal && _vertical && std::fabs(delta.x) > std::fabs(delta.y)) delta = {0, delta.x};
  Vector2 position = _content->rectTransform().anchoredPosition() + Vector2{delta.x, -delta.y} * _scrollSensitivity;
  // Elastic movement may overshoot here, and lateUpdate springs it back.
  if (_movementType == MovementType::Clamped) position += calculateOffset(position - _content->rectTransform().anchoredPosition());
  setContentPosition(position);
}

void ScrollRect::lateUpdate() {
  GameObject* c = _content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  // Also guards the division by dt below.
  if (dt <= 0.0f) return;
  Vector2 offset = calculateOffset({0, 0});
  if (!_dragging && (offset != Vector2{0, 0} || _velocity != Vector2{0, 0})) {
    Vector2 position = c->rectTransform().anchoredPosition();
    float* pos[2] = {&position.x, &position.y};
    float* vel[2] = {&_velocity.x, &_velocity.y};
    float off[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
      if (!enabledAxis(axis)) {
        *vel[axis] = 0.0f;
        continue;
      }
      if (_movementType == MovementType::Elastic && off[axis] != 0.0f) {
        // The spring's speed is kept in the velocity, so a glide that crosses an edge runs into
        // the spring without a jump.
        float speed = *vel[axis];
        *pos[axis] = scroll::smoothDamp(*pos[axis], *pos[axis] + off[axis], speed, _elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        *vel[axis] = speed;
      } else if (_inertia) {
        *vel[axis] *= std::pow(_decelerationRate, dt);
        // The decay is a power of dt and so does not depend on frame rate: at 0.135, a speed of
        // 1000 is about 367 after half a second and 135 after one. It would never quite reach
        // zero, hence the cutoff.
        if (std::fabs(*vel[axis]) < 1.0f) *vel[axis] = 0.0f;
        *pos[axis] += *vel[axis] * dt;
      } else {
        *vel[axis] = 0.0f;
      }
    }
    if (_movementType == MovementType::Clamped) {
      // Checked again because the glide above may have crossed an edge within this frame.
      position += calculateOffset(position - c->rectTransform().anchoredPosition());
    }
    setContentPosition(position);
  }
  Vector2 now = c->rectTransform().anchoredPosition();
  if (_dragging && _inertia && _hasPrev) {
    Vector2 fresh = (now - _prevPosition) / dt;
    // Blends over several frames so that one jerky frame does not decide the throw: k is about
    // 0.17 at 60 frames per second and reaches 1 at 0.1 seconds.
    float k = std::min(1.0f, dt * 10.0f);
    _velocity = Vector2::lerp(_velocity, fresh, k);
  }
  // Recorded outside drags too, so the first sample of a drag covers one frame's movement and not
  // the distance since the last drag.
  _prevPosition = now;
  _hasPrev = true;
}

}  // namespace engine::ui
