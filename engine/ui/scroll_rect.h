#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags and the wheel. Past
// the edges the content pulls like rubber and springs back (elastic), stops dead (clamped)
// or goes anywhere (unrestricted); released with speed it glides and slows (inertia). The
// normalized position is 0 at the content's left or bottom edge and 1 at its right or top.
// The content is expected to be a child of the viewport.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include <optional>
#include "engine/core/math.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class ScrollRect : public Cloneable<ScrollRect>,
                   public input::InitializePotentialDragHandler,
                   public input::BeginDragHandler,
                   public input::DragHandler,
                   public input::EndDragHandler,
                   public input::ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  GameObject* content() const { return _content.get(); }
  void setContent(GameObject* o) { _content = o; }
  /// The visible window; the scroll view's own object unless set.
  GameObject* viewport() const;
  void setViewport(GameObject* o) { _viewport = o; }
  bool horizontal() const { return _horizontal; }
  void setHorizontal(bool v) { _horizontal = v; }
  bool vertical() const { return _vertical; }
  void setVertical(bool v) { _vertical = v; }
  MovementType movementType() const { return _movementType; }
  void setMovementType(MovementType m) { _movementType = m; }
  /// Seconds the content takes to spring back inside (elastic).
  float elasticity() const { return _elasticity; }
  void setElasticity(float v) { _elasticity = v; }
  bool inertia() const { return _inertia; }
  void setInertia(bool v) { _inertia = v; }
  /// The share of velocity left after one second of gliding.
  float decelerationRate() const { return _decelerationRate; }
  void setDecelerationRate(float v) { _decelerationRate = v; }
  float scrollSensitivity() const { return _scrollSensitivity; }
  void setScrollSensitivity(float v) { _scrollSensitivity = v; }

  /// Content units per second.
  Vector2 velocity() const { return _velocity; }
  void setVelocity(Vector2 v) { _velocity = v; }
  void stopMovement() { _velocity = {0, 0}; }
  bool isDragging() const { return _dragging; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedAlong(0); }
  void setHorizontalNormalizedPosition(float v) { setNormalizedAlong(0, v); }
  float verticalNormalizedPosition() const { return normalizedAlong(1); }
  void setVerticalNormalizedPosition(float v) { setNormalizedAlong(1, v); }

  /// Raised with the normalized position whenever the content moves.
  UiEvent<Vector2>& onValueChanged() { return _onValueChanged; }

  void OnInitializePotentialDrag(input::PointerEventData& e) override;
  void OnBeginDrag(input::PointerEventData& e) override;
  void OnDrag(input::PointerEventData& e) override;
  void OnEndDrag(input::PointerEventData& e) override;
  void OnScroll(input::PointerEventData& e) override;
  void onCloned(const CloneMap& map) override;

  /// The content's and the viewport's spans along an axis, in the viewport's space.
  AxisSpan contentSpan(int axis) const;
  AxisSpan viewSpan(int axis) const;

 protected:
  void lateUpdate() override;

 private:
  float normalizedAlong(int axis) const;
  void setNormalizedAlong(int axis, float v);
  bool enabledAxis(int axis) const { return axis == 0 ? _horizontal : _vertical; }
  /// The shift that brings the content back inside after moving it by `delta`.
  Vector2 calculateOffset(Vector2 delta) const;
  void setContentPosition(Vector2 p);
  std::optional<Vector2> viewportLocal(Vector2 screen) const;

  Handle<GameObject> _content;
  Handle<GameObject> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  float _scrollSensitivity = 1.0f;

  Vector2 _velocity;
  bool _dragging = false;
  Vector2 _pointerStart;
  Vector2 _contentStart;
  Vector2 _prevPosition;
  bool _hasPrev = false;
  UiEvent<Vector2> _onValueChanged;
};

}  // namespace engine::ui
