#include "engine/ui/layout_rebuilder.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {
namespace {

// Only objects that take part in layout matter; the others are skipped cheaply.
struct Node {
  GameObject* object;
  std::vector<LayoutProvider*> providers;
  std::vector<LayoutGroup*> groups;
  std::vector<ContentSizeFitter*> fitters;
  std::vector<AspectRatioFitter*> aspects;
};

void collect(GameObject& o, std::vector<Node>& out) {
  if (!o.alive() || !o.activeInHierarchy()) return;
  Node n{&o, {}, {}, {}, {}};
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    Component* comp = c.get();
    if (auto* g = dynamic_cast<LayoutGroup*>(comp)) n.groups.push_back(g);
    if (auto* p = dynamic_cast<LayoutProvider*>(comp)) n.providers.push_back(p);
    if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) n.fitters.push_back(f);
    if (auto* a = dynamic_cast<AspectRatioFitter*>(comp)) n.aspects.push_back(a);
  }
  bool matters = !n.groups.empty() || !n.fitters.empty() || !n.aspects.empty();
  if (matters) out.push_back(std::move(n));
  for (const auto& child : o.children()) collect(*child, out);
}

}  // namespace

void LayoutRebuilder::rebuild(GameObject& root) {
  std::vector<Node> nodes;
  collect(root, nodes);
  if (nodes.empty()) return;
  for (int axis = 0; axis < 2; ++axis) {
    // Bottom-up: nodes were collected parents first, so walk them backwards.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      for (LayoutProvider* p : it->providers) {
        if (axis == 0) {
          p->calculateLayoutInputHorizontal();
        } else {
          p->calculateLayoutInputVertical();
        }
      }
    }
    for (auto& n : nodes) {
      for (ContentSizeFitter* f : n.fitters) {
        if (axis == 0) {
          f->setLayoutHorizontal();
        } else {
          f->setLayoutVertical();
        }
      }
      for (AspectRatioFitter* a : n.aspects) a->apply();
      for (LayoutGroup* g : n.groups) {
        if (axis == 0) {
          g->setLayoutHorizontal();
        } else {
          g->setLayoutVertical();
        }
      }
    }
  }
}

}  // namespace engine::ui
