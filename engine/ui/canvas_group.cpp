/*
 * Combines the canvas groups on an object and its ancestors into one alpha and two flags, by a
 * single upward walk that the three static queries share.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_roles.h"
#include "engine/ui/ui_tween_access.h"

namespace engine::ui {

CanvasGroup::CanvasGroup() { installUiTweenAccess(); }

void CanvasGroup::setAlpha(float a) { _alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }

namespace {

// Visits enabled groups from the object itself upwards. A group that ignores its parents is still
// visited before the walk stops, so its own values count: 0.5 below an ignoring 0.8 gives 0.4,
// whatever lies above.
template <class F>
void walkGroups(const GameObject& o, F&& visit) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    for (const auto& c : p->components()) {
      if (!c->alive() || !(uiRoles(*c) & kRoleCanvasGroup)) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      if (!g->enabled()) continue;
      visit(*g);
      if (g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& o) {
  float a = 1.0f;
  walkGroups(o, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& o) {
  bool ok = true;
  walkGroups(o, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
  return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& o) {
  bool ok = true;
  walkGroups(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
  return ok;
}

}  // namespace engine::ui
