/*
 * Answers role questions about components by probing each concrete type once with dynamic casts
 * and remembering the result. A lookup tries a small array first, then the full table, and
 * computes the roles only when both miss. The stored entry also holds a pointer offset, which lets
 * layoutProviderOf convert a component without another cast.
 */
#include "engine/ui/ui_roles.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_system.h"

namespace engine::ui {

namespace {

struct TypeRoles {
  std::uint32_t roles = 0;
  std::ptrdiff_t providerOffset = 0;  // from the Component base to the LayoutProvider base
};

const TypeRoles& computeRoles(const Component& c, const std::type_info* type);

const TypeRoles& rolesOf(const Component& c) {
  // A small direct-mapped cache in front of the table: the walks meet few types, often.
  struct Slot {
    const std::type_info* type = nullptr;
    const TypeRoles* roles = nullptr;
  };
  static Slot slots[64];
  const std::type_info* type = &typeid(c);
  // The low four address bits are dropped as they vary little between aligned objects, and 63
  // masks the index to the 64 slots. Two types sharing a slot just overwrite each other and fall
  // back to the table.
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type == type) return *slot.roles;
  const TypeRoles& r = computeRoles(c, type);
  slot = {type, &r};
  return r;
}

const TypeRoles& computeRoles(const Component& c, const std::type_info* type) {
  // Keyed by the address of the type's info: one per type in a statically linked program.
  // Entries are never removed, so references into the table stay valid.
  static std::unordered_map<const std::type_info*, TypeRoles> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  TypeRoles t;
  std::uint32_t& r = t.roles;
  const Component* p = &c;
  if (dynamic_cast<const Canvas*>(p)) r |= kRoleCanvas;
  if (dynamic_cast<const CanvasGroup*>(p)) r |= kRoleCanvasGroup;
  if (dynamic_cast<const Mask*>(p)) r |= kRoleMask;
  if (dynamic_cast<const RectMask2D*>(p)) r |= kRoleRectMask;
  if (dynamic_cast<const Graphic*>(p)) r |= kRoleGraphic;
  if (dynamic_cast<const ParticleSystem*>(p)) r |= kRoleParticles;
  if (dynamic_cast<const LayoutProvider*>(p)) r |= kRoleLayoutProvider;
  if (dynamic_cast<const LayoutGroup*>(p)) r |= kRoleLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(p)) r |= kRoleSizeFitter;
  if (dynamic_cast<const AspectRatioFitter*>(p)) r |= kRoleAspectFitter;
  if (dynamic_cast<const LayoutElement*>(p)) r |= kRoleLayoutElement;
  if (dynamic_cast<const GraphicRaycaster*>(p)) r |= kRoleRaycaster;
  if (auto* lp = dynamic_cast<const LayoutProvider*>(p)) {
    // The distance between the two bases is the same for every object of one concrete type, so
    // measuring it on this object serves them all.
    t.providerOffset = reinterpret_cast<const char*>(lp) - reinterpret_cast<const char*>(p);
  }
  // Growing an unordered_map does not move its elements, so the pointers kept in the slots survive
  // later insertions.
  return cache.emplace(type, t).first->second;
}

}  // namespace

std::uint32_t uiRoles(const Component& c) { return rolesOf(c).roles; }

LayoutProvider* layoutProviderOf(Component& c) {
  const TypeRoles& t = rolesOf(c);
  if (!(t.roles & kRoleLayoutProvider)) return nullptr;
  // The role bit must be tested first: for other types the offset is 0 and would yield a bogus
  // pointer.
  return reinterpret_cast<LayoutProvider*>(reinterpret_cast<char*>(&c) + t.providerOffset);
}

Canvas* canvasOf(const GameObject& o) {
  for (const auto& c : o.components()) {
    // The role bit proves the type, which is what permits the static_cast.
    if (c->alive() && (uiRoles(*c) & kRoleCanvas)) return static_cast<Canvas*>(c.get());
  }
  return nullptr;
}

}  // namespace engine::ui
