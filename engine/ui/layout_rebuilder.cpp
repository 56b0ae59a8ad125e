/*
 * Lays out a UI tree in one call. The tree is first flattened into a list of the active objects
 * that have a group or a fitter, parents ahead of their children. For x and then for y, the list
 * is walked backwards to compute layout inputs and forwards to apply sizes. The list holds raw
 * pointers into the tree, so it is built anew for each rebuild and dropped at its end.
 */
#include "engine/ui/layout_rebuilder.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_roles.h"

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

// An object that is not alive or not active ends the descent, so its whole subtree is left out.
// Pushing an object before visiting its children gives the parents-first order that rebuild()
// relies on.
void collect(GameObject& o, std::vector<Node>& out) {
  if (!o.alive() || !o.activeInHierarchy()) return;
  Node n{&o, {}, {}, {}, {}};
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    std::uint32_t roles = uiRoles(*c);
    if (!(roles & (kRoleLayoutGroup | kRoleSizeFitter | kRoleAspectFitter | kRoleLayoutProvider))) continue;
    Component* comp = c.get();
    if (roles & kRoleLayoutGroup) n.groups.push_back(dynamic_cast<LayoutGroup*>(comp));
    if (roles & kRoleLayoutProvider) n.providers.push_back(layoutProviderOf(*comp));
    if (roles & kRoleSizeFitter) n.fitters.push_back(static_cast<ContentSizeFitter*>(comp));
    if (roles & kRoleAspectFitter) n.aspects.push_back(static_cast<AspectRatioFitter*>(comp));
  }
  // An object with providers alone is not kept, but its children are still visited.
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
      // apply() takes no axis, so it runs in both passes, ahead of this object's own groups.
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
