#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {
namespace {

template <class Get>
float property(const GameObject& o, Get get, float fallback) {
  int bestPriority = -1000000;
  float best = fallback;
  bool found = false;
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    auto* p = dynamic_cast<const LayoutProvider*>(c.get());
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
  for (LayoutElement* e : o.getComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout()) return true;
  return false;
}

}  // namespace engine::ui
