#pragma once
// Copies of one template object kept for reuse, so that short-lived effects (the card's
// daub-hint sparkles, for example) are not created and destroyed again and again. The pool
// never activates, places or destroys what it hands out: the caller shows and hides it, and
// copies live as long as their container.

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace com::ostrevan::ui {

class ObjectPool;

/// Base of every pooled component; knows the pool it returns to.
class PoolableObject : public engine::Cloneable<PoolableObject> {
 public:
  /// Returns the object to its pool; subclasses extend it (and call this last).
  virtual void reset();
  void setObjectPool(ObjectPool* pool) { _objectPool = pool; }
  ObjectPool* objectPool() const { return _objectPool.get(); }

 protected:
  engine::Handle<ObjectPool> _objectPool;
};

class ObjectPool : public engine::Component {
 public:
  /// The template that is copied and the parent under which copies are made.
  void setObjectPrefab(engine::GameObject* prefab) { _objectPrefab = prefab; }
  void setObjectContainerRect(engine::GameObject* container) { _objectContainerRect = container; }
  engine::GameObject* objectContainerRect() const { return _objectContainerRect.get(); }

  /// Hands out the oldest free object (making one when none is free), or nullptr when the
  /// free object is not a T or no copy can be made.
  template <class T = PoolableObject>
  T* getObject() {
    std::erase_if(_objects, [](const auto& h) { return !h; });  // copies destroyed with their container
    if (_objects.empty()) createObject<T>();
    if (_objects.empty()) return nullptr;
    PoolableObject* obj = _objects.front().get();
    T* typed = dynamic_cast<T*>(obj);
    _objects.erase(_objects.begin());
    _inUse.emplace_back(obj);
    return typed;
  }

  /// Adds one new copy of the template to the free list.
  template <class T = PoolableObject>
  void createObject() {
    engine::GameObject* prefab = _objectPrefab.get();
    if (!prefab) return;
    engine::GameObject* copy = engine::instantiate(prefab, _objectContainerRect.get());
    if (!copy) return;
    if (T* c = copy->getComponent<T>()) {
      c->setObjectPool(this);
      _objects.emplace_back(c);
    }
  }

  /// Takes an object back: off the in-use list (if it is there) and onto the end of the free list.
  template <class T>
  void resetObject(T* object) {
    if (!object) return;
    auto it = std::find_if(_inUse.begin(), _inUse.end(), [&](const auto& h) { return h.get() == object; });
    if (it != _inUse.end()) _inUse.erase(it);
    _objects.emplace_back(static_cast<PoolableObject*>(object));
  }

  std::size_t freeCount() const { return _objects.size(); }
  std::size_t inUseCount() const { return _inUse.size(); }

 private:
  engine::Handle<engine::GameObject> _objectPrefab;
  engine::Handle<engine::GameObject> _objectContainerRect;
  std::vector<engine::Handle<PoolableObject>> _objects;
  std::vector<engine::Handle<PoolableObject>> _inUse;
};

inline void PoolableObject::reset() {
  if (ObjectPool* pool = _objectPool.get()) pool->resetObject(this);
}

}  // namespace com::ostrevan::ui
