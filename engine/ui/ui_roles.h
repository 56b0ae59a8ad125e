#pragma once
// Which UI roles a component plays (draws, fades, clips, lays out...), remembered per
// concrete type so that the per-frame walks over the tree test a bit instead of trying a
// run of dynamic casts on every component of every object.

#include <cstdint>

namespace engine {
class Component;
class GameObject;
}

namespace engine::ui {

class Canvas;

enum UiRole : std::uint32_t {
  kRoleCanvas = 1u << 0,
  kRoleCanvasGroup = 1u << 1,
  kRoleMask = 1u << 2,
  kRoleRectMask = 1u << 3,
  kRoleGraphic = 1u << 4,
  kRoleParticles = 1u << 5,
  kRoleLayoutProvider = 1u << 6,
  kRoleLayoutGroup = 1u << 7,
  kRoleSizeFitter = 1u << 8,
  kRoleAspectFitter = 1u << 9,
  kRoleLayoutElement = 1u << 10,
  kRoleRaycaster = 1u << 11,
};

/// The roles of a component's concrete type.
std::uint32_t uiRoles(const Component& c);
class LayoutProvider;
/// The component as a layout provider, when it is one.
LayoutProvider* layoutProviderOf(Component& c);
/// The object's canvas component (enabled or not), if it has one.
Canvas* canvasOf(const GameObject& o);

}  // namespace engine::ui
