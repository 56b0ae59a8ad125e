/*
 * Flattens the canvas trees into one back-to-front list and answers taps from that same list.
 * collect() picks the canvases that form layers, sorts them, and walks each tree with a State that
 * gathers alpha, flags, clip and transform on the way down. A nested layer is skipped in its
 * parent's walk and visited in its own turn, with its starting state rebuilt from its ancestors.
 * raycast() collects afresh and reads the list from the end, so what is drawn last is hit first.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/ui_roles.h"

namespace engine::ui {
namespace {

// What an object hands down to its children. It is passed by value, so changes made in one branch
// never reach a sibling.
struct State {
  Affine2 toScreen;
  Rect rect;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool raycasterOn = true;
  bool clipped = false;
  // Meaningful only while clipped is true.
  Rect clip;
  const Canvas* layer = nullptr;
};

bool isLayer(const Canvas& c) { return c.isRootCanvas() || c.overrideSorting(); }

// The first live raycaster on the object decides; without one, taps are allowed.
bool raycasterAllows(const GameObject& o) {
  for (const auto& c : o.components())
    if (c->alive() && (uiRoles(*c) & kRoleRaycaster)) return c->enabled();
  return true;
}

// Narrows the clip by the object's screen rectangle. The first mask sets it, later ones intersect:
// x from 0 to 100 and x from 50 to 150 leave 50 to 100.
void clipTo(State& s, const GameObject& o) {
  Rect r = RectMath::screenRect(o);
  s.clip = s.clipped ? Rect::intersect(s.clip, r) : r;
  s.clipped = true;
}

void visit(GameObject& o, State s, const Rect& parentRect, bool isLayerRoot, std::vector<DrawItem>& out) {
  if (!o.alive() || !o.activeSelf()) return;
  Canvas* canvas = nullptr;
  Mask* mask = nullptr;
  bool rectMask = false;
  bool hasGraphic = false;
  // Groups and masks are gathered before anything is emitted, so they affect the object's own
  // graphics whatever the order of its components.
  for (const auto& c : o.components()) {
    if (!c->alive()) continue;
    Component* comp = c.get();
    std::uint32_t roles = uiRoles(*comp);
    if (!roles) continue;
    if (roles & kRoleCanvas) {
      canvas = static_cast<Canvas*>(comp);
    } else if (roles & kRoleCanvasGroup) {
      auto* g = static_cast<CanvasGroup*>(comp);
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups()) {
        // Assigning instead of multiplying discards what came from the groups above.
        s.alpha = g->alpha();
        s.interactable = g->interactable();
        s.blocksRaycasts = g->blocksRaycasts();
      } else {
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
      }
    } else if (roles & kRoleMask) {
      if (comp->enabled()) mask = static_cast<Mask*>(comp);
    } else if (roles & kRoleRectMask) {
      if (comp->enabled()) rectMask = true;
    } else if (roles & (kRoleGraphic | kRoleParticles)) {
      hasGraphic = true;
    }
  }
  if (canvas) {
    // A disabled canvas hides its tree; a nested layer is drawn in its own turn.
    if (!canvas->enabled()) return;
    if (!isLayerRoot && isLayer(*canvas)) return;
    // Replaces the inherited value, so each canvas answers for its own raycaster, even a nested
    // one that is not a layer.
    s.raycasterOn = raycasterAllows(o);
    s.layer = isLayer(*canvas) ? canvas : s.layer;
  }
  // A layer root has no accumulated parent transform to build on, so it takes the full one;
  // objects below extend their parent's.
  s.toScreen = isLayerRoot ? RectMath::localToScreen(o) : s.toScreen * RectMath::localToParent(o, parentRect);
  s.rect = RectMath::localRect(o, parentRect);
  if (hasGraphic) {
    for (const auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      std::uint32_t roles = uiRoles(*c);
      auto* g = (roles & kRoleGraphic) ? static_cast<Graphic*>(c.get()) : nullptr;
      auto* ps = (roles & kRoleParticles) ? static_cast<ParticleSystem*>(c.get()) : nullptr;
      if (!g && !ps) continue;
      // A hidden mask graphic yields no item at all, so it takes no taps either, yet the mask
      // still clips the children.
      if (g && mask && !mask->showMaskGraphic()) continue;
      DrawItem item;
      item.object = &o;
      item.graphic = g;
      item.particles = ps;
      item.canvas = s.layer;
      item.toScreen = s.toScreen;
      item.rect = s.rect;
      item.groupAlpha = s.alpha;
      item.clipped = s.clipped && (!g || g->maskable());
      item.clip = s.clip;
      item.raycastable = g && g->raycastTarget() && s.blocksRaycasts && s.raycasterOn;
      item.interactable = s.interactable;
      out.push_back(item);
    }
  }
  // Done after the object's own items are emitted: a mask limits its descendants, not its own
  // graphic.
  if (mask || rectMask) clipTo(s, o);
  for (const auto& child : o.children()) visit(*child, s, s.rect, false, out);
}

// What a nested layer inherits from the objects above it.
State inherited(const GameObject& o) {
  State s;
  const GameObject* p = o.parent();
  if (!p) return s;
  // The queries start at the parent because visit() applies the layer object's own groups;
  // starting at the object would count them twice.
  s.alpha = CanvasGroup::effectiveAlpha(*p);
  s.interactable = CanvasGroup::allowsInteraction(*p);
  s.blocksRaycasts = CanvasGroup::allowsRaycasts(*p);
  for (const GameObject* a = p; a; a = a->parent()) {
    bool masks = false;
    for (const auto& c : a->components())
      if (c->alive() && c->enabled() && (uiRoles(*c) & (kRoleMask | kRoleRectMask))) masks = true;
    if (masks) clipTo(s, *a);
  }
  return s;
}

}  // namespace

std::vector<DrawItem> DrawList::collect() {
  std::vector<Canvas*> layers;
  for (Canvas* c : Canvas::activeCanvases()) {
    if (c->alive() && c->isActiveAndEnabled() && isLayer(*c)) layers.push_back(c);
  }
  // Stability keeps canvases of equal order in the order they were enabled, so the later one draws
  // in front.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::vector<DrawItem> out;
  for (Canvas* c : layers) {
    GameObject* o = c->gameObject();
    // A nested layer whose parents hide it (a disabled canvas above) is not drawn.
    bool hidden = false;
    for (const GameObject* p = o->parent(); p && !hidden; p = p->parent()) {
      if (Canvas* above = canvasOf(*p)) hidden = !above->enabled();
    }
    if (hidden) continue;
    State s = c->isRootCanvas() ? State{} : inherited(*o);
    visit(*o, s, RectMath::parentRect(*o), true, out);
  }
  return out;
}

std::vector<GameObject*> DrawList::raycast(Vector2 p) {
  std::vector<GameObject*> hits;
  auto items = collect();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable) continue;
    // The clip is compared in screen pixels, while the rectangle needs the point in local space.
    // At a scale of 0.5 with no offset, the screen point (100, 50) becomes (200, 100).
    if (it->clipped && !it->clip.contains(p)) continue;
    auto inv = it->toScreen.inverse();
    if (!inv || !it->rect.contains(inv->apply(p))) continue;
    hits.push_back(it->object);
  }
  return hits;
}

}  // namespace engine::ui
