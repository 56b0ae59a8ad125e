#pragma once
// The placement of an object in its parent's rectangle: anchors, pivot, position, size,
// scale and rotation. Every GameObject has exactly one. This is plain data; the layout
// math (world rectangles, screen-to-local) lives with the UI on top of it.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject* owner) : _gameObject(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  GameObject* gameObject() const { return _gameObject; }

  /// Anchors as fractions of the parent's rectangle (0,0 bottom-left .. 1,1 top-right).
  Vector2 anchorMin() const { return _anchorMin; }
  void setAnchorMin(Vector2 v) { _anchorMin = v; ++_changeCount; }
  Vector2 anchorMax() const { return _anchorMax; }
  void setAnchorMax(Vector2 v) { _anchorMax = v; ++_changeCount; }
  /// The point of the rectangle, as a fraction of its size, that position and rotation refer to.
  Vector2 pivot() const { return _pivot; }
  void setPivot(Vector2 v) { _pivot = v; ++_changeCount; }
  /// The pivot's offset from the anchors' reference point.
  Vector2 anchoredPosition() const { return _anchoredPosition; }
  void setAnchoredPosition(Vector2 v) { _anchoredPosition = v; ++_changeCount; }
  /// Size beyond the distance between the anchors (the plain size when both anchors meet).
  Vector2 sizeDelta() const { return _sizeDelta; }
  void setSizeDelta(Vector2 v) { _sizeDelta = v; ++_changeCount; }
  Vector3 localScale() const { return _localScale; }
  void setLocalScale(Vector3 v) { _localScale = v; ++_changeCount; }
  /// Euler angles in degrees. Drawing rotates about z; x and y tilt the rectangle (a turn
  /// about y shows as a horizontal squeeze), which is how card flips are animated.
  Vector3 localEulerAngles() const { return _localEulerAngles; }
  void setLocalEulerAngles(Vector3 v) { _localEulerAngles = v; ++_changeCount; }
  /// Shortcut for the rotation about z, in degrees.
  float localRotation() const { return _localEulerAngles.z; }
  void setLocalRotation(float degrees) { _localEulerAngles.z = degrees; ++_changeCount; }

  /// Rises on every change: lets layout code cache what it computed from these values.
  std::uint64_t changeCount() const { return _changeCount; }

  /// Copies every placement value of `other` (used when an object is cloned).
  void copyFrom(const RectTransform& other) {
    _anchorMin = other._anchorMin;
    _anchorMax = other._anchorMax;
    _pivot = other._pivot;
    _anchoredPosition = other._anchoredPosition;
    _sizeDelta = other._sizeDelta;
    _localScale = other._localScale;
    _localEulerAngles = other._localEulerAngles;
    ++_changeCount;
  }

 private:
  // Order matters for speed: a move tween touches the position and the change count every
  // frame, so they sit together (and, in a GameObject, on the line that holds its life token).
  GameObject* _gameObject;
  std::uint64_t _changeCount = 0;
  Vector2 _anchoredPosition{0.0f, 0.0f};
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  Vector3 _localScale{1.0f, 1.0f, 1.0f};
  Vector3 _localEulerAngles{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
