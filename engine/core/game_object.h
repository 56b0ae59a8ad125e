#pragma once
// The object tree. A GameObject has a name, an active flag, a RectTransform, ordered owned
// children and owned components. Root objects belong to a scene. Objects are created with
// GameObject::create and removed with engine::destroy; nothing else frees them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // Pooled like components: the tween pass and activation walks read objects created together.
  ENGINE_POOLED_ALLOCATION()

  /// Creates an object under `parent`, or as a root of the scene being built (or else the
  /// active scene) when parent is null. The object is active; it is owned by its parent or scene.
  static GameObject* create(std::string name, GameObject* parent = nullptr);
  /// Shortcut for create(name, this).
  GameObject* addChild(std::string name) { return create(std::move(name), this); }

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }
  /// "root/child/grandchild": for logs and tests.
  std::string path() const;

  // --- activation -------------------------------------------------------------------
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  /// Activating wakes and enables the components of every object that becomes active in the
  /// hierarchy (parents first); deactivating disables them and stops their coroutines.
  void setActive(bool active);

  // --- hierarchy ----------------------------------------------------------------------
  GameObject* parent() const { return _parent; }
  /// Moves this object (with its subtree) to the end of `parent`'s children, or to the roots of
  /// its scene when parent is null. Refused (returns false) for a destroyed parent or one
  /// inside this object's own subtree. Local placement values are kept.
  bool setParent(GameObject* parent);
  /// Children in sibling order. A destroyed child stays listed (with alive() false) until the
  /// end of the frame, so a loop may destroy the children it walks; lookups skip it.
  std::size_t childCount() const { return _children.size(); }
  GameObject* child(std::size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  int siblingIndex() const;
  /// Clamped to the sibling range; later siblings draw on top.
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  /// A descendant by relative path of names, "a/b/c"; the first match at each step.
  GameObject* find(std::string_view path) const;
  /// An object of any loaded scene by its full path from a root, "Canvas/Popup/Close".
  static GameObject* findInScenes(std::string_view path);
  bool isChildOf(const GameObject* ancestor) const;
  /// The scene whose roots hold this object's root.
  Scene* scene() const;

  RectTransform& rectTransform() { return _rectTransform; }
  const RectTransform& rectTransform() const { return _rectTransform; }

  // --- components ---------------------------------------------------------------------
  /// Constructs a T on this object. On an object active in the hierarchy it wakes and is
  /// enabled at once (or when the scene or copy being built is complete); start follows
  /// before its first update.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attachComponent(std::move(owned));
    return raw;
  }
  /// The first live component of type T (or derived from it) on this object.
  template <class T>
  T* getComponent() const {
    for (const auto& c : _components)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first from this object itself; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!alive()) return nullptr;
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : _children)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  /// This object, then its parents upwards.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (includeInactive || o->_activeInHierarchy)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend struct EngineAccess;
  explicit GameObject(std::string name);

  void attachComponent(std::unique_ptr<Component> component);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!alive()) return;
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : _children) ch->collectInChildren(out, includeInactive);
  }

  // First: its hot fields then share a cache line with the life token (see RectTransform).
  RectTransform _rectTransform{this};
  std::string _name;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots only
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::getComponent() const {
  return _gameObject ? _gameObject->getComponent<T>() : nullptr;
}

/// Destroys the object and its subtree: every handle to them empties and they leave the
/// per-frame lists at once; onDisable and onDestroy run and memory is freed at the end of
/// the frame. With a delay (game seconds), all of this happens once the delay has passed.
void destroy(GameObject* object, float delaySeconds = 0.0f);
/// Destroys one component the same way.
void destroy(Component* component, float delaySeconds = 0.0f);

/// Maps objects and components of an instantiated template to their copies.
class CloneMap {
 public:
  /// The copy of `original` when it lies inside the copied tree, else `original` itself.
  template <class T>
  T* map(T* original) const {
    for (const auto& [from, to] : _pairs)
      if (from == static_cast<const Object*>(original)) return dynamic_cast<T*>(to);
    return original;
  }
  template <class T>
  Handle<T> map(const Handle<T>& original) const { return Handle<T>(map(original.get())); }
  void add(const Object* original, Object* copy) { _pairs.emplace_back(original, copy); }

 private:
  std::vector<std::pair<const Object*, Object*>> _pairs;
};

/// Copies `original` with its subtree and the components that can be cloned, under `parent`
/// (or as a root of the active scene). The copies wake once the whole tree is copied.
GameObject* instantiate(const GameObject* original, GameObject* parent = nullptr);

/// Keeps the object's root alive across single scene loads (it moves to a scene of its own).
void dontDestroyOnLoad(GameObject* object);

}  // namespace engine
