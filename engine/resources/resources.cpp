/*
 * Keeps one process-wide table from path to prefab, which every static call of Resources goes
 * through. load looks a path up, and instantiate runs the builder of what load found. loadAsync
 * posts that same lookup to the engine and reports through a shared request and an optional
 * callback.
 */
#include "engine/resources/resources.h"

#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs;
  std::set<std::string, std::less<>> logged;
};

// Built on first use, so registrations made during static initialisation find it ready.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

GameObject* Prefab::instantiate(GameObject* parent) const {
  // An empty builder counts as one that built nothing, as calling it would throw.
  GameObject* root = _builder ? _builder(parent) : nullptr;
  if (!root) Log::error("prefab '{}' built nothing", _path);
  return root;
}

void Resources::registerPrefab(std::string path, PrefabBuilder builder) {
  auto prefab = std::make_shared<const Prefab>(path, std::move(builder));
  // Replacing a path leaves prefabs already handed out with their old builder.
  registry().prefabs[std::move(path)] = std::move(prefab);
}

bool Resources::has(std::string_view path) { return registry().prefabs.count(path) > 0; }

std::shared_ptr<const Prefab> Resources::load(std::string_view path) {
  auto& r = registry();
  if (auto it = r.prefabs.find(path); it != r.prefabs.end()) return it->second;
  // emplace reports true only for a path not yet in the set, which limits the log to one line per
  // path.
  if (r.logged.emplace(path).second) Log::error("no resource at '{}'", path);
  return nullptr;
}

GameObject* Resources::instantiate(std::string_view path, GameObject* parent) {
  auto prefab = load(path);
  return prefab ? prefab->instantiate(parent) : nullptr;
}

std::shared_ptr<ResourceRequest> Resources::loadAsync(std::string_view path,
                                                      std::function<void(std::shared_ptr<const Prefab>)> done,
                                                      GameObject* owner) {
  auto request = std::make_shared<ResourceRequest>();
  Handle<GameObject> watched(owner);
  // A null handle alone can't tell "no owner given" from "owner destroyed", so this is noted now.
  bool hadOwner = owner != nullptr;
  // The path is copied because the caller's view may be gone when the task runs.
  Engine::post([request, p = std::string(path), done = std::move(done), watched, hadOwner] {
    // The request is completed before the owner check and the callback, so pollers get their
    // answer even if the owner died.
    request->_asset = load(p);
    request->_done = true;
    if (hadOwner && !watched) return;
    if (done) done(request->_asset);
  });
  return request;
}

void Resources::reset() { registry() = Registry{}; }

}  // namespace engine
