#include "game/ui/dotted_line_renderer.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_math.h"

namespace com::ostrevan::ui {

using engine::GameObject;
using engine::Vector2;

// ---- UILineRenderer ----------------------------------------------------------------------------

std::vector<Vector2> UILineRenderer::dotCentres(const std::vector<Vector2>& points, float spacing) {
  std::vector<Vector2> out;
  if (points.empty()) return out;
  if (!(spacing >= kMinSpacing)) spacing = kMinSpacing;  // also catches NaN
  out.push_back(points.front());
  // Distance still to walk, from the start of the current segment, to the next dot.
  double ahead = spacing;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1];
    const Vector2 b = points[i];
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length)) break;  // a corner at infinity has no place for dots
    // A small tolerance, so a length that is a whole number of spacings ends on a dot.
    const double end = length + 1e-4;
    while (ahead <= end) {
      const double t = length > 0.0 ? ahead / length : 0.0;
      out.push_back({static_cast<float>(a.x + dx * t), static_cast<float>(a.y + dy * t)});
      ahead += spacing;
    }
    ahead -= length;
  }
  return out;
}

void UILineRenderer::setPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  rebuild();
}

void UILineRenderer::setDotSpacing(float spacing) {
  _spacing = spacing >= kMinSpacing ? spacing : kMinSpacing;
  rebuild();
}

void UILineRenderer::setDotSize(float size) {
  _dotSize = size > 0.0f ? size : 0.0f;
  rebuild();
}

void UILineRenderer::setColor(engine::Color color) {
  _color = color;
  rebuild();
}

GameObject* UILineRenderer::dot(int index) const {
  if (index < 0 || index >= _shown) return nullptr;
  return _dots[static_cast<std::size_t>(index)].get();
}

void UILineRenderer::rebuild() {
  GameObject* owner = gameObject();
  if (!owner) return;
  const std::vector<Vector2> centres = dotCentres(_points, _spacing);
  // Dots destroyed from outside are forgotten, not drawn.
  std::erase_if(_dots, [](const engine::Handle<GameObject>& d) { return !d; });
  while (_dots.size() < centres.size()) {
    GameObject* d = owner->addChild("Dot");
    auto* image = d->addComponent<engine::ui::Image>();
    image->setSprite(kDotSprite);
    image->setRaycastTarget(false);  // a decoration: taps go to what lies under it
    _dots.emplace_back(d);
  }
  for (std::size_t i = 0; i < _dots.size(); ++i) {
    GameObject* d = _dots[i].get();
    const bool shown = i < centres.size();
    d->setActive(shown);
    if (!shown) continue;
    // Anchored at the line's pivot, so a dot's position is its point in the line's space.
    auto& rt = d->rectTransform();
    const Vector2 pivot = owner->rectTransform().pivot();
    rt.setAnchorMin(pivot);
    rt.setAnchorMax(pivot);
    rt.setPivot({0.5f, 0.5f});
    rt.setAnchoredPosition(centres[i]);
    rt.setSizeDelta({_dotSize, _dotSize});
    if (auto* image = d->getComponent<engine::ui::Image>()) image->setColor(_color);
  }
  _shown = static_cast<int>(centres.size());
}

// ---- DottedLineRenderer ------------------------------------------------------------------------

void DottedLineRenderer::setPoints() {
  UILineRenderer* line = _lineRenderer.get();
  if (!line || !line->gameObject()) return;
  std::vector<Vector2> points;
  points.reserve(_wayPointRects.size());
  for (std::size_t i = 0; i < _wayPointRects.size(); ++i) {
    GameObject* marker = _wayPointRects[i].get();
    if (!marker) continue;
    // The screen is the camera here: a marker's place on screen is where its pivot is drawn.
    const auto local = engine::ui::RectMath::screenPointToLocal(*line->gameObject(),
                                                                engine::ui::RectMath::position(*marker));
    if (!local) continue;
    engine::Log::info("Added point {}", i);
    points.push_back(*local);
  }
  line->setPoints(std::move(points));
}

}  // namespace com::ostrevan::ui
