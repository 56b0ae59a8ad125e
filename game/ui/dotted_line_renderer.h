#pragma once
// Dotted lines through points on screen.
//
//   UILineRenderer      a polyline through points of its object's space, drawn as a run of
//                       round dots (child images) a fixed distance apart along the line; the
//                       dots follow every change of points, spacing, size or colour at once.
//   DottedLineRenderer  puts a UILineRenderer's points on a list of markers: setPoints() reads
//                       where each marker is on screen and hands those places to the line, in
//                       marker order.
//
//   auto* line = path->addComponent<UILineRenderer>();
//   line->setColor(engine::Color::rgb(0xFFD23F));
//   auto* dots = path->addComponent<DottedLineRenderer>();
//   dots->_lineRenderer = line;
//   dots->_wayPointRects = {stopA, stopB, stopC};
//   dots->setPoints();

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::ui {

class UILineRenderer : public engine::Component {
 public:
  static constexpr const char* kDotSprite = "circle";
  /// Spacings below this are raised to it, so a line always has a finite number of dots.
  static constexpr float kMinSpacing = 1.0f;

  /// The line's corners in this object's space (origin at its pivot, y up).
  const std::vector<engine::Vector2>& points() const { return _points; }
  void setPoints(std::vector<engine::Vector2> points);
  /// From one dot's centre to the next, along the line.
  float dotSpacing() const { return _spacing; }
  void setDotSpacing(float spacing);
  /// Each dot's diameter.
  float dotSize() const { return _dotSize; }
  void setDotSize(float size);
  engine::Color color() const { return _color; }
  void setColor(engine::Color color);

  /// The dots drawn now.
  int dotCount() const { return _shown; }
  /// The n-th dot, from the first point on; none outside the run.
  engine::GameObject* dot(int index) const;

  /// Where the dots of a polyline go: one on the first point, then one every `spacing` of
  /// length along the line (so the last point has a dot only when the length is a whole
  /// number of spacings). No points give no dots; a single point gives one.
  static std::vector<engine::Vector2> dotCentres(const std::vector<engine::Vector2>& points, float spacing);

 private:
  void rebuild();

  std::vector<engine::Vector2> _points;
  float _spacing = 24.0f;
  float _dotSize = 12.0f;
  engine::Color _color = engine::Color::white();
  /// Dots are kept for reuse when a line gets shorter.
  std::vector<engine::Handle<engine::GameObject>> _dots;
  int _shown = 0;
};

class DottedLineRenderer : public engine::Component {
 public:
  /// The markers, in the line's order.
  std::vector<engine::Handle<engine::GameObject>> _wayPointRects;
  engine::Handle<UILineRenderer> _lineRenderer;
  /// The component stays enabled after it starts only when set; it has no per-frame work.
  bool _scaleInUpdate = false;

  /// Gives the line one point per marker, where the marker's pivot is on screen. A marker
  /// that is gone (or a line whose space collapses) adds no point.
  void setPoints();

 protected:
  void start() override { setEnabled(_scaleInUpdate); }
};

}  // namespace com::ostrevan::ui
