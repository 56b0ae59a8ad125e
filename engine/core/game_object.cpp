/*
 * Keeps the object tree and moves its components through their lives. Scenes own root objects,
 * parents own children and objects own components, so a change of place hands a unique_ptr from
 * one list to another. Activation flows down the tree and triggers awake and onEnable, then queues
 * start, which admits a component to the update lists. Destroying has two phases: destroy() only
 * marks and queues, and processDestroys later runs the callbacks, clears the raw pointers out of
 * the frame lists and frees the memory. Copies are built whole and wired up before their
 * components wake.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace engine {

using detail::state;

// ---------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

// Popping one at a time fixes the order, which a vector's own destructor leaves open. No lifecycle
// callback runs here; processDestroys has sent them before it frees an object.
GameObject::~GameObject() {
  // Children go first, then components, each in reverse order of creation.
  while (!_children.empty()) _children.pop_back();
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
  return EngineAccess::placeNew(EngineAccess::makeObject(std::move(name)), parent);
}

std::string GameObject::path() const {
  if (!_parent) return _name;
  return _parent->path() + "/" + _name;
}

// Under an inactive parent only the flag changes: refreshActive finds the effective state the
// same, and the new value counts once the parent becomes active.
void GameObject::setActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  if (!alive()) return;
  EngineAccess::refreshActive(this);
}

// Starts at the parent, so an object is not a child of itself, and a null ancestor gives false.
bool GameObject::isChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = _parent; p; p = p->_parent)
    if (p == ancestor) return true;
  return false;
}

// Only a root carries its scene, so the answer comes from the top of the parent chain.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return o->_scene;
}

bool GameObject::setParent(GameObject* parent) {
  if (parent == _parent) {
    if (parent) setAsLastSibling();
    return true;
  }
  // A parent that is this object or lies below it would close a loop in the tree and leave it
  // owning itself.
  if (!alive() || (parent && (!parent->alive() || parent == this || parent->isChildOf(this)))) {
    Log::error("setParent refused for '{}'.", path());
    return false;
  }
  // Read before detaching, because a child finds its scene through the parent link that
  // takeFromParent cuts. An object that becomes a root thus stays in the scene it was in.
  Scene* oldScene = scene();
  std::unique_ptr<GameObject> self = _parent ? EngineAccess::takeFromParent(this) : EngineAccess::takeRoot(this);
  if (parent) {
    _parent = parent;
    parent->_children.push_back(std::move(self));
  } else {
    EngineAccess::addRoot(oldScene ? oldScene : SceneManager::activeScene(), std::move(self));
  }
  // The new parent may differ in activity from the old one; this sends the enable or disable
  // callbacks that follow from the move.
  EngineAccess::refreshActive(this);
  return true;
}

int GameObject::siblingIndex() const {
  // An object with neither parent nor scene falls back to its own children, where it can't be
  // found, so its index is 0.
  const auto& list = _parent ? _parent->_children : _scene ? EngineAccess::rootsOf(_scene) : _children;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  auto* list = _parent ? &_parent->_children : _scene ? &EngineAccess::rootsOf(_scene) : nullptr;
  if (!list || list->empty()) return;
  int from = siblingIndex();
  // The index is the final position. In A B C D, moving A to 2 first leaves B C D and then gives B
  // C A D.
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(owned));
}

// The huge index is clamped to the last position.
void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }

// Empty parts are skipped, so "a//b" equals "a/b", and an empty path gives this object. Each step
// takes the first living child of that name and never goes back: if two children share a name, the
// second one's subtree is not searched.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& ch : at->_children)
      if (ch->alive() && ch->_name == part) {
        next = ch.get();
        break;
      }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

GameObject* GameObject::findInScenes(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Unlike find, this goes on to the next root of the same name when the rest of the path fails.
  // For "UI/Panel/Title" it looks for "Panel/Title" under each root named "UI" until one has it.
  auto search = [&](Scene* s) -> GameObject* {
    if (!s) return nullptr;
    for (GameObject* root : s->rootObjects())
      if (root->name() == rootName)
        if (GameObject* hit = rest.empty() ? root : root->find(rest)) return hit;
    return nullptr;
  };
  for (int i = 0; i < SceneManager::sceneCount(); ++i)
    if (GameObject* hit = search(SceneManager::sceneAt(i))) return hit;
  return search(state().persistent.get());
}

void GameObject::attachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_gameObject = this;
  _components.push_back(std::move(component));
  // A component added to a destroyed object is marked dead at once and never wakes, but stays
  // owned by the object, so the caller's pointer lasts as long as the object does.
  if (!alive()) {
    EngineAccess::markDestroyed(c);
    return;
  }
  // On an inactive object nothing happens yet; refreshActive wakes the component when the object
  // becomes active.
  if (_activeInHierarchy) EngineAccess::activate(c);
}

// ---------------------------------------------------------------------------------------
// Lifecycle

DeferAwake::DeferAwake() { ++state().deferDepth; }

DeferAwake::~DeferAwake() {
  auto& st = state();
  // Inner scopes only lower the count; the outermost one flushes.
  if (--st.deferDepth > 0) return;
  // Flushing may defer again (a builder's awake instantiating); take the list as it grows.
  for (std::size_t i = 0; i < st.deferred.size(); ++i) {
    Component* c = st.deferred[i];
    // The component may have been destroyed or its object switched off since it was queued. A
    // living one skipped here gets another chance when refreshActive turns its object on.
    if (c->alive() && c->gameObject()->activeInHierarchy()) EngineAccess::activateNow(c);
  }
  st.deferred.clear();
}

void EngineAccess::activate(Component* c) {
  auto& st = state();
  if (st.deferDepth > 0) {
    st.deferred.push_back(c);
    return;
  }
  activateNow(c);
}

// awake runs once in a component's life, even if the component is disabled; onEnable runs each
// time it goes from off to on. The flags make a repeated call harmless, which matters because the
// deferred list can hold a component twice.
void EngineAccess::activateNow(Component* c) {
  if (!c->alive()) return;
  GameObject* o = c->_gameObject;
  if (!c->_f.awoken) {
    c->_f.awoken = true;
    c->awake();
    // awake may have destroyed the component or switched its object off, and then onEnable must
    // not follow.
    if (!c->alive() || !o->_activeInHierarchy) return;
  }
  if (c->_f.enabled && !c->_f.enableCalled) {
    c->_f.enableCalled = true;
    c->onEnable();
    scheduleStart(c);
  }
}

void EngineAccess::deactivate(Component* c) {
  if (c->_routines > 0) detail::stopRoutinesOf(c);
  // A destroyed component keeps enableCalled set, so that runDestroyCallbacks still sends its
  // onDisable.
  if (!c->alive() || !c->_f.enableCalled) return;
  c->_f.enableCalled = false;
  c->onDisable();
}

void EngineAccess::scheduleStart(Component* c) {
  // One queue entry at a time, and none after start has run: enabling again later does not repeat
  // start.
  if (c->_f.started || c->_f.startQueued) return;
  c->_f.startQueued = true;
  state().pendingStarts.push_back(c);
}

void EngineAccess::refreshActive(GameObject* o) {
  if (!o->alive()) return;
  bool want = o->_activeSelf && (o->_parent ? o->_parent->_activeInHierarchy : true);
  // The walk stops where the effective state stays the same. A child whose own flag is off remains
  // off when its parent turns on, and its subtree is not visited.
  if (want == o->_activeInHierarchy) return;
  o->_activeInHierarchy = want;
  // Index loops: callbacks may add components or children while we walk.
  for (std::size_t i = 0; i < o->_components.size(); ++i) {
    // A callback may have flipped the object back or destroyed it. The nested call has then dealt
    // with the components, so this walk must not go on with an outdated goal.
    if (o->_activeInHierarchy != want || !o->alive()) return;
    Component* c = o->_components[i].get();
    if (want)
      activate(c);
    else
      deactivate(c);
  }
  for (std::size_t i = 0; i < o->_children.size(); ++i) {
    if (o->_activeInHierarchy != want || !o->alive()) return;
    refreshActive(o->_children[i].get());
  }
}

// Sends no callback and frees nothing. The destroyed flag makes the update passes skip the
// component at once, and listsDirty has compactLists drop its pointers before the memory goes.
void EngineAccess::markDestroyed(Component* c) {
  if (!c->alive()) return;
  c->endLife();
  c->_f.destroyed = true;
  if (c->_routines > 0) detail::stopRoutinesOf(c);
  state().listsDirty = true;
}

// Marks the whole subtree, but destroy() queues only the top object; everything below is freed
// along with it.
void EngineAccess::markDestroyed(GameObject* o) {
  if (!o->alive()) return;
  o->endLife();
  for (auto& c : o->_components) markDestroyed(c.get());
  for (auto& ch : o->_children) markDestroyed(ch.get());
}

void EngineAccess::runDestroyCallbacks(Component* c) {
  // A component destroyed by itself and then again through its object is reached from both dead
  // lists; the flag keeps its callbacks to one run.
  if (c->_f.destroyCallbacksDone) return;
  c->_f.destroyCallbacksDone = true;
  if (c->_f.enableCalled) {
    c->_f.enableCalled = false;
    c->onDisable();
  }
  // A component that never woke gets no onDestroy.
  if (c->_f.awoken) c->onDestroy();
}

void EngineAccess::runDestroyCallbacks(GameObject* o) {
  for (std::size_t i = 0; i < o->_components.size(); ++i) runDestroyCallbacks(o->_components[i].get());
  for (std::size_t i = 0; i < o->_children.size(); ++i) runDestroyCallbacks(o->_children[i].get());
}

void EngineAccess::freeComponent(Component* c) {
  auto& list = c->_gameObject->_components;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void EngineAccess::freeObject(GameObject* o) {
  std::unique_ptr<GameObject> owned = o->_parent ? takeFromParent(o) : takeRoot(o);
  owned.reset();
}

// Hands ownership to the caller: dropping the result deletes the object. Null means it was not in
// the list, and its links are then unchanged.
std::unique_ptr<GameObject> EngineAccess::takeFromParent(GameObject* o) {
  auto& list = o->_parent->_children;
  auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  o->_parent = nullptr;
  return owned;
}

std::unique_ptr<GameObject> EngineAccess::takeRoot(GameObject* o) {
  if (!o->_scene) return nullptr;
  auto& list = o->_scene->_roots;
  auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  o->_scene = nullptr;
  return owned;
}

void EngineAccess::addRoot(Scene* scene, std::unique_ptr<GameObject> root) {
  root->_scene = scene;
  root->_parent = nullptr;
  scene->_roots.push_back(std::move(root));
}

// Sets the active state directly, without callbacks. A root goes to the scene under construction
// if there is one, else to the active scene.
GameObject* EngineAccess::placeNew(std::unique_ptr<GameObject> o, GameObject* parent) {
  GameObject* raw = o.get();
  if (parent && parent->alive()) {
    raw->_parent = parent;
    raw->_activeInHierarchy = raw->_activeSelf && parent->_activeInHierarchy;
    parent->_children.push_back(std::move(o));
  } else {
    if (parent) Log::error("'{}' was created under a destroyed parent; it becomes a root.", raw->_name);
    Scene* scene = state().building ? state().building : SceneManager::activeScene();
    raw->_activeInHierarchy = raw->_activeSelf;
    addRoot(scene, std::move(o));
  }
  return raw;
}

void EngineAccess::collectActiveComponents(std::vector<Component*>& out) {
  auto walk = [&out](auto&& self, GameObject* o) -> void {
    // Stops at an inactive object, since nothing below it can be active either. Components come
    // out parent before children, scene by scene, the persistent scene last.
    if (!o->alive() || !o->_activeInHierarchy) return;
    for (auto& c : o->_components)
      if (c->alive() && c->_f.enableCalled) out.push_back(c.get());
    for (auto& ch : o->_children) self(self, ch.get());
  };
  auto& st = state();
  for (auto& s : st.scenes)
    for (auto& r : s->_roots) walk(walk, r.get());
  if (st.persistent)
    for (auto& r : st.persistent->_roots) walk(walk, r.get());
}

// ---------------------------------------------------------------------------------------
// Frame passes

void EngineAccess::runStarts() {
  auto& st = state();
  // Components enabled by a start() below land in the emptied pending list and start next frame.
  st.startsScratch.swap(st.pendingStarts);
  for (Component* c : st.startsScratch) {
    c->_f.startQueued = false;
    if (!c->alive() || c->_f.started || !c->_f.enableCalled) continue;  // rescheduled when enabled
    c->_f.started = true;
    c->start();
    if (!c->alive()) continue;
    // The lists are filled in the order of the start calls, which is thus the order of updates. A
    // component that destroyed itself in start never gets here.
    if (!c->_f.noUpdate) st.updateList.push_back(c);
    if (!c->_f.noLateUpdate) st.lateUpdateList.push_back(c);
  }
  st.startsScratch.clear();
}

void EngineAccess::runUpdates() {
  // Only runStarts and compactLists change the list, never a component's own update: its
  // storage stays put for the whole pass. Pooled components created together lie together,
  // so the walk reads memory in order and needs no prefetching of its own.
  static const FlagTest kRuns = flagTest({.destroyed = true, .noUpdate = true});
  const FlagTest test = kRuns;  // a local stays in registers across the calls below
  auto& list = state().updateList;
  Component* const* items = list.data();
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    // Tested right before each call, since an earlier update in this pass may have disabled or
    // destroyed this component.
    if (!runsEveryFrame(c, test)) continue;
    c->update();
  }
}

void EngineAccess::runLateUpdates() {
  // Only runStarts and compactLists change the list, never a component's own lateUpdate: its
  // storage stays put for the whole pass.
  static const FlagTest kRuns = flagTest({.destroyed = true, .noLateUpdate = true});
  const FlagTest test = kRuns;  // a local stays in registers across the calls below
  auto& list = state().lateUpdateList;
  Component* const* items = list.data();
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!runsEveryFrame(c, test)) continue;
    c->lateUpdate();
  }
}

void EngineAccess::compactLists() {
  auto& st = state();
  if (!st.listsDirty) return;
  st.listsDirty = false;
  std::erase_if(st.updateList, [](Component* c) { return c->_f.destroyed || c->_f.noUpdate; });
  std::erase_if(st.lateUpdateList, [](Component* c) { return c->_f.destroyed || c->_f.noLateUpdate; });
  std::erase_if(st.pendingStarts, [](Component* c) { return c->_f.destroyed; });
  std::erase_if(st.deferred, [](Component* c) { return c->_f.destroyed; });
}

void EngineAccess::processDestroys() {
  auto& st = state();
  // Delayed destroys whose time has come join this frame's.
  if (!st.delayedDestroys.empty()) {
    std::vector<Handle<Object>> due;
    std::erase_if(st.delayedDestroys, [&](const detail::DelayedDestroy& d) {
      if (!d.target) return true;
      // Due times are on the scaled clock. A two-second delay set at time 10 ends at 12, which
      // takes four unscaled seconds at timeScale 0.5 and never comes at 0.
      if (d.due > st.time) return false;
      due.push_back(d.target);
      return true;
    });
    for (auto& h : due) {
      if (auto* o = dynamic_cast<GameObject*>(h.get()))
        destroy(o);
      else if (auto* c = dynamic_cast<Component*>(h.get()))
        destroy(c);
    }
  }
  if (st.deadObjects.empty() && st.deadComponents.empty()) {
    compactLists();
    return;
  }
  // Callbacks first (they may destroy more), then the lists, then the memory.
  std::size_t oi = 0, ci = 0;
  // Indexes rather than iterators, because a callback that destroys something appends to these
  // vectors and may move their storage. Such additions are handled in this same pass.
  while (oi < st.deadObjects.size() || ci < st.deadComponents.size()) {
    while (ci < st.deadComponents.size()) runDestroyCallbacks(st.deadComponents[ci++]);
    while (oi < st.deadObjects.size()) runDestroyCallbacks(st.deadObjects[oi++]);
  }
  compactLists();
  // Tweens and coroutines are cleaned up while the dead objects' memory still exists.
  Tween::sweepDestroyedOwners();
  detail::reapRoutines();
  std::vector<Component*> comps;
  // Freeing works on local lists, so a destroy() called from a destructor can't change the vector
  // being walked.
  comps.swap(st.deadComponents);
  std::vector<GameObject*> objs;
  objs.swap(st.deadObjects);
  // Components go before objects: freeing an object deletes its components, and freeComponent
  // would then read a deleted one. Among the objects, a child queued separately precedes its
  // ancestor, because destroy() ignores what is already marked.
  for (Component* c : comps) freeComponent(c);
  for (GameObject* o : objs) freeObject(o);
  std::erase_if(st.unloaded, [](const std::unique_ptr<Scene>& s) { return s->_roots.empty(); });
}

// ---------------------------------------------------------------------------------------
// Free functions

void destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->alive()) return;
  auto& st = state();
  if (delaySeconds > 0.0f) {
    st.delayedDestroys.push_back({Handle<Object>(object), st.time + delaySeconds});
    return;
  }
  // The memory stays until processDestroys, so a component may destroy its own object in update
  // and still return normally.
  EngineAccess::markDestroyed(object);
  st.deadObjects.push_back(object);
}

void destroy(Component* component, float delaySeconds) {
  if (!component || !component->alive()) return;
  auto& st = state();
  if (delaySeconds > 0.0f) {
    st.delayedDestroys.push_back({Handle<Object>(component), st.time + delaySeconds});
    return;
  }
  EngineAccess::markDestroyed(component);
  st.deadComponents.push_back(component);
}

// Copies parents before children and records each pair in the map, objects and components alike.
// It sends no lifecycle callbacks; instantiate does the waking. Destroyed parts, and components
// whose clone() gives null, are left out.
GameObject* EngineAccess::copyTree(const GameObject* original, GameObject* parent, CloneMap& map,
                                   std::vector<Component*>& copies) {
  auto owned = makeObject(original->_name);
  GameObject* copy = owned.get();
  copy->_activeSelf = original->_activeSelf;
  copy->_rectTransform.copyFrom(original->_rectTransform);
  map.add(original, copy);
  if (parent) {
    copy->_parent = parent;
    copy->_activeInHierarchy = copy->_activeSelf && parent->_activeInHierarchy;
    parent->_children.push_back(std::move(owned));
  } else {
    // The root copy is placed by instantiate; park it in the active scene meanwhile.
    copy->_activeInHierarchy = copy->_activeSelf;
    addRoot(SceneManager::activeScene(), std::move(owned));
  }
  for (const auto& c : original->_components) {
    if (!c->alive()) continue;
    std::unique_ptr<Component> cc = c->clone();
    if (!cc) continue;
    // runStarts reads these two flags to choose the copy's update lists.
    cc->_f.noUpdate = c->_f.noUpdate;
    cc->_f.noLateUpdate = c->_f.noLateUpdate;
    map.add(c.get(), cc.get());
    copies.push_back(cc.get());
    cc->_gameObject = copy;
    copy->_components.push_back(std::move(cc));
  }
  for (const auto& ch : original->_children)
    if (ch->alive()) copyTree(ch.get(), copy, map, copies);
  return copy;
}

GameObject* instantiate(const GameObject* original, GameObject* parent) {
  if (!original || !original->alive()) return nullptr;
  if (parent && !parent->alive()) parent = nullptr;
  // Holds back every awake until the tree is placed and all onCloned calls are done. Without an
  // outer scope, the copies wake as this function returns, before the caller gets the root.
  DeferAwake defer;
  CloneMap map;
  std::vector<Component*> copies;
  // Copied as a root first and moved afterwards, so a parent inside the original doesn't make the
  // copy part of what is being copied.
  GameObject* root = EngineAccess::copyTree(original, nullptr, map, copies);
  if (parent) root->setParent(parent);
  for (Component* c : copies) c->onCloned(map);
  for (Component* c : copies)
    if (c->gameObject()->activeInHierarchy()) EngineAccess::activate(c);
  return root;
}

void dontDestroyOnLoad(GameObject* object) {
  if (!object || !object->alive()) return;
  // The whole tree moves, not just the given object, because only roots belong to a scene
  // directly. The active state is untouched, so no callbacks run.
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* target = SceneManager::persistentScene();
  if (root->scene() == target) return;
  auto owned = EngineAccess::takeRoot(root);
  if (owned) EngineAccess::addRoot(target, std::move(owned));
}

}  // namespace engine
