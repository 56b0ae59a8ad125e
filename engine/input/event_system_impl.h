#pragma once
// Template bodies of EventSystem's handler lookups.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::input {

template <class H>
GameObject* EventSystem::handlerFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    if (!o->alive()) return nullptr;
    for (const auto& c : o->components()) {
      if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
  }
  return nullptr;
}

template <class H, class F>
bool EventSystem::execute(GameObject* target, F&& call) {
  if (!target || !target->alive()) return false;
  // Handlers may destroy or disable things: collect first, then check each before calling.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target->components()) {
    if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  }
  for (auto& h : receivers) {
    Component* c = h.get();
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
  return !receivers.empty();
}

}  // namespace engine::input
