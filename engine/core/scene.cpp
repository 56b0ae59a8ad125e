/*
 * Keeps the loaded scenes in engine state and builds them from registered builders, either at once
 * or through operations that advance in steps. Both routes end in buildScene, which unloads the
 * old scenes first in Single mode. Unloading takes a scene off the list immediately but parks it
 * until its roots are gone. The persistent scene is stored apart from the list, so loads and name
 * lookups never touch it.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

using detail::state;

Scene::Scene(std::string name) : _name(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots)
    if (r->alive()) out.push_back(r.get());
  return out;
}

// On an operation already done the callback runs immediately, inside this call.
void AsyncOperation::onCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (_done)
    callback();
  else
    _completed.push_back(std::move(callback));
}

Scene* EngineAccess::newScene(std::string name) {
  auto& st = state();
  st.scenes.push_back(std::make_unique<Scene>(std::move(name)));
  return st.scenes.back().get();
}

// A pointer not in the loaded list is ignored, so unloading the same scene twice is harmless while
// it is parked.
void EngineAccess::unloadScene(Scene* scene) {
  auto& st = state();
  auto it = std::find_if(st.scenes.begin(), st.scenes.end(), [scene](const auto& p) { return p.get() == scene; });
  if (it == st.scenes.end()) return;
  scene->_loaded = false;
  for (auto& root : scene->_roots) destroy(root.get());
  // Destroyed roots are freed only at the end of the frame, so the scene that owns them has to
  // outlive this call.
  st.unloaded.push_back(std::move(*it));
  st.scenes.erase(it);
  if (st.active == scene) st.active = st.scenes.empty() ? nullptr : st.scenes.front().get();
  // A scene whose roots are all gone already can go now.
  std::erase_if(st.unloaded, [](const std::unique_ptr<Scene>& s) { return s->_roots.empty(); });
}

Scene* EngineAccess::buildScene(const std::string& name, LoadSceneMode mode) {
  auto& st = state();
  auto it = st.builders.find(name);
  if (it == st.builders.end()) return nullptr;
  // Each unload erases its entry from the list, which ends the loop. Additive loads skip this and
  // become active only if no scene is.
  if (mode == LoadSceneMode::Single) {
    while (!st.scenes.empty()) unloadScene(st.scenes.back().get());
  }
  Scene* scene = newScene(name);
  if (mode == LoadSceneMode::Single || !st.active) st.active = scene;
  // Saved and restored so that a builder which loads another scene continues with its own scene as
  // the one being built.
  Scene* previous = st.building;
  st.building = scene;
  {
    DeferAwake defer;
    SceneManager::Builder builder = it->second;  // a builder may re-register scenes
    builder(*scene);
  }
  st.building = previous;
  Log::info("Scene '{}' loaded.", name);
  return scene;
}

// Moves each pending operation one step per call. A load at 0 reports 0.3, 0.6 and 0.9 on three
// calls and is built on the fourth; if activation is not allowed it waits at 0.9. Unloads finish
// on their first call.
void EngineAccess::advanceOperations() {
  auto& st = state();
  if (st.operations.empty()) return;
  static constexpr float kSteps[] = {0.3f, 0.6f, 0.9f};
  // Fixed before the loop: operations that a builder queues meanwhile wait for the next call.
  const std::size_t n = st.operations.size();
  std::vector<std::shared_ptr<AsyncOperation>> finished;
  for (std::size_t i = 0; i < n; ++i) {
    // A copy of the shared pointer, since a builder that queues an operation can reallocate the
    // vector.
    auto op = st.operations[i];
    if (op->_isUnload) {
      op->_progress = 1.0f;
    } else if (op->_progress < 0.9f) {
      float next = kSteps[2];
      for (float s : kSteps)
        if (s > op->_progress) {
          next = s;
          break;
        }
      op->_progress = next;
      continue;
    } else if (!op->_allowActivation) {
      continue;
    } else {
      buildScene(op->_sceneName, op->_mode);
      op->_progress = 1.0f;
    }
    op->_done = true;
    finished.push_back(op);
  }
  std::erase_if(st.operations, [](const auto& op) { return op->_done; });
  // Callbacks run last, when the list is no longer being walked, so they may start new loads. The
  // queue is moved out first; a callback added now runs at once because the operation is done.
  for (auto& op : finished) {
    auto callbacks = std::move(op->_completed);
    op->_completed.clear();
    for (auto& cb : callbacks) cb();
  }
}

void EngineAccess::destroyEverything() {
  auto& st = state();
  for (auto& s : st.scenes)
    for (auto& r : s->_roots) destroy(r.get());
  if (st.persistent)
    for (auto& r : st.persistent->_roots) destroy(r.get());
}

void SceneManager::registerScene(std::string name, Builder builder) {
  state().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::isRegistered(std::string_view name) {
  auto& b = state().builders;
  return b.find(name) != b.end();
}

Scene* SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
  if (!isRegistered(name)) {
    Log::error("Scene '{}' is not registered.", name);
    return nullptr;
  }
  return EngineAccess::buildScene(std::string(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!isRegistered(name)) {
    Log::error("Scene '{}' is not registered.", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  EngineAccess::setupLoad(*op, std::string(name), mode);
  state().operations.push_back(op);
  return op;
}

// The scene is unloaded before this returns; the operation only reports completion, at the next
// advance. Returns null when no loaded scene has the name.
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
  Scene* scene = getSceneByName(name);
  if (!scene) return nullptr;
  EngineAccess::unloadScene(scene);
  auto op = std::make_shared<AsyncOperation>();
  EngineAccess::setupUnload(*op, std::string(name));
  state().operations.push_back(op);
  return op;
}

Scene* SceneManager::getSceneByName(std::string_view name) {
  for (auto& s : state().scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}

// Never null: falls back to the first loaded scene, creating an empty one if there is none.
Scene* SceneManager::activeScene() {
  auto& st = state();
  if (!st.active) {
    if (st.scenes.empty()) EngineAccess::newScene("Untitled");
    st.active = st.scenes.front().get();
  }
  return st.active;
}

bool SceneManager::setActiveScene(Scene* scene) {
  for (auto& s : state().scenes)
    if (s.get() == scene) {
      state().active = scene;
      return true;
    }
  return false;
}

int SceneManager::sceneCount() { return static_cast<int>(state().scenes.size()); }

Scene* SceneManager::sceneAt(int index) {
  auto& s = state().scenes;
  return index >= 0 && index < static_cast<int>(s.size()) ? s[index].get() : nullptr;
}

Scene* SceneManager::persistentScene() {
  auto& st = state();
  if (!st.persistent) st.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  return st.persistent.get();
}

}  // namespace engine
