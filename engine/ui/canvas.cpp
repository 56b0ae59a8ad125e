/*
 * Keeps one shared screen size and one shared list of enabled canvases, and derives each root
 * canvas's scale and rectangle from them. Enabling a canvas lists it and fits it at once; each
 * late update refits a root canvas and then rebuilds its layout, and a new screen size refits
 * whatever is listed. Nested canvases are never fitted: they walk up the object tree to borrow
 * their scale and, unless they override sorting, their order.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_roles.h"
#include "engine/ui/ui_tween_access.h"

namespace engine::ui {
namespace {

Vector2& screen() {
  static Vector2 size = Canvas::kReferenceResolution;
  return size;
}

std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> list;
  return list;
}

// Does nothing for a canvas that is not listed, so disabling and then destroying one may both call
// it.
void unregister(Canvas* c) {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

Canvas::Canvas() { installUiTweenAccess(); }
Canvas::Canvas(const Canvas& other)
    : Cloneable<Canvas>(other),
      _sortingOrder(other._sortingOrder),
      _overrideSorting(other._overrideSorting),
      _referenceResolution(other._referenceResolution) {}
Canvas::~Canvas() { unregister(this); }

void Canvas::setReferenceResolution(Vector2 r) {
  if (r.x > 0 && r.y > 0) _referenceResolution = r;
}

bool Canvas::isRootCanvas() const {
  const GameObject* o = gameObject();
  if (!o) return true;
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (canvasOf(*p)) return false;
  return true;
}

// Climbs one canvas at a time until it meets a root or an overriding one. A nested canvas of order
// 5 that does not override, under a root of order 2, therefore sorts with 2.
const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  while (!c->isRootCanvas() && !c->_overrideSorting) {
    const Canvas* above = nullptr;
    for (const GameObject* p = c->gameObject()->parent(); p && !above; p = p->parent()) above = canvasOf(*p);
    if (!above) break;
    c = above;
  }
  return c;
}

int Canvas::effectiveSortingOrder() const { return sortingCanvas()->_sortingOrder; }

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    const Canvas* above = nullptr;
    for (const GameObject* p = gameObject()->parent(); p && !above; p = p->parent()) above = canvasOf(*p);
    return above ? above->scaleFactor() : 1.0f;
  }
  // With 960 x 1080 pixels and a 1920 x 1080 reference this is min(0.5, 1) = 0.5, which
  // fitToScreen turns into a rectangle of 1920 x 2160 units.
  Vector2 s = screen();
  return std::min(s.x / _referenceResolution.x, s.y / _referenceResolution.y);
}

void Canvas::fitToScreen() {
  GameObject* o = gameObject();
  if (!o || !isRootCanvas()) return;
  float k = scaleFactor();
  if (k <= 0.0f) return;
  Vector2 s = screen();
  RectTransform& rt = o->rectTransform();
  Vector2 size{s.x / k, s.y / k};
  // Only write what differs, so layout caches keyed on the change count stay valid.
  if (rt.anchorMin() != Vector2{0, 0}) rt.setAnchorMin({0, 0});
  if (rt.anchorMax() != Vector2{0, 0}) rt.setAnchorMax({0, 0});
  if (rt.pivot() != Vector2{0.5f, 0.5f}) rt.setPivot({0.5f, 0.5f});
  if (rt.anchoredPosition() != s * 0.5f) rt.setAnchoredPosition(s * 0.5f);
  if (rt.sizeDelta() != size) rt.setSizeDelta(size);
  if (rt.localScale() != Vector3{k, k, 1.0f}) rt.setLocalScale({k, k, 1.0f});
  if (rt.localEulerAngles() != Vector3{}) rt.setLocalEulerAngles({});
}

Vector2 Canvas::screenSize() { return screen(); }

void Canvas::setScreenSize(Vector2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return;
  screen() = pixels;
  for (Canvas* c : registry()) c->fitToScreen();
}

const std::vector<Canvas*>& Canvas::activeCanvases() { return registry(); }

void Canvas::onEnable() {
  if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
  fitToScreen();
}

void Canvas::onDisable() { unregister(this); }

void Canvas::lateUpdate() {
  if (!isRootCanvas()) return;
  // The fit comes first so that the layout is computed from the current rectangle.
  fitToScreen();
  LayoutRebuilder::rebuild(*gameObject());
}

}  // namespace engine::ui
