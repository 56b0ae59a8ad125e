/*
 * Reduces the competing answers of an object's layout providers to one number per size. Dead or
 * disabled components are passed over, as are components that are not providers. Min and flexible
 * come straight from that choice, while preferred is then raised to min, both in the single query
 * and in the combined one. Nothing is cached, so every call walks the components again.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_roles.h"

namespace engine::ui {
namespace {

// A negative answer is dropped before priorities are compared, so a high-priority provider that
// leaves a value unset does not hide a lower one. Answers of 80 at priority 0 and 50 at priority 1
// give 50; at equal priority they give 80.
template <class Get>
float property(const GameObject& o, Get get, float fallback) {
  int bestPriority = -1000000;
  float best = fallback;
  bool found = false;
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    const LayoutProvider* p = layoutProviderOf(*c);
    if (!p) continue;
    float v = get(*p);
    if (v < 0.0f) continue;
    int prio = p->layoutPriority();
    if (!found || prio > bestPriority) {
      bestPriority = prio;
      best = v;
      found = true;
    } else if (prio == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

}  // namespace

LayoutSizes LayoutUtility::sizes(const GameObject& o, int axis) {
  // Each size keeps its own winner, so min may come from one component and preferred from another.
  struct Best {
    int priority = 0;
    float value = 0.0f;
    bool found = false;
    void offer(float v, int prio) {
      if (v < 0.0f) return;
      if (!found || prio > priority) {
        priority = prio;
        value = v;
        found = true;
      } else if (prio == priority && v > value) {
        value = v;
      }
    }
  } mn, pref, flex;
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    const LayoutProvider* p = layoutProviderOf(*c);
    if (!p) continue;
    int prio = p->layoutPriority();
    if (axis == 0) {
      mn.offer(p->minWidth(), prio);
      pref.offer(p->preferredWidth(), prio);
      flex.offer(p->flexibleWidth(), prio);
    } else {
      mn.offer(p->minHeight(), prio);
      pref.offer(p->preferredHeight(), prio);
      flex.offer(p->flexibleHeight(), prio);
    }
  }
  // A min of 120 lifts a preferred of 90 to 120.
  return LayoutSizes{mn.value, std::max(mn.value, pref.value), flex.value};
}

float LayoutUtility::minSize(const GameObject& o, int axis) {
  return axis == 0 ? property(o, [](const LayoutProvider& p) { return p.minWidth(); }, 0.0f)
                   : property(o, [](const LayoutProvider& p) { return p.minHeight(); }, 0.0f);
}

float LayoutUtility::preferredSize(const GameObject& o, int axis) {
  float pref = axis == 0 ? property(o, [](const LayoutProvider& p) { return p.preferredWidth(); }, 0.0f)
                         : property(o, [](const LayoutProvider& p) { return p.preferredHeight(); }, 0.0f);
  return std::max(minSize(o, axis), pref);
}

float LayoutUtility::flexibleSize(const GameObject& o, int axis) {
  return axis == 0 ? property(o, [](const LayoutProvider& p) { return p.flexibleWidth(); }, 0.0f)
                   : property(o, [](const LayoutProvider& p) { return p.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::ignoresLayout(const GameObject& o) {
  for (const auto& c : o.components()) {
    // The role bit must be tested before the static_cast, which does no check of its own.
    if (!c->alive() || !c->enabled() || !(uiRoles(*c) & kRoleLayoutElement)) continue;
    if (static_cast<const LayoutElement*>(c.get())->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine::ui
