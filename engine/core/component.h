#pragma once
// Behaviour attached to a GameObject. The engine calls the lifecycle hooks in the usual
// engine order: awake and onEnable when the object becomes active (awake once, even for a
// disabled component), start before the first update, update and lateUpdate each frame,
// onDisable when it stops being active and enabled, onDestroy once at the end of the frame
// in which it was destroyed (only for components that woke).

#include <cstdint>
#include <memory>

#include "engine/core/block_pool.h"
#include "engine/core/coroutine.h"
#include "engine/core/handle.h"

namespace engine {

class GameObject;
class RectTransform;
class CloneMap;

// Pooled: components created one after another lie one after another (see block_pool.h), and
// kept small (flags as bits), so the per-frame walk over thousands of them reads few cache lines.
class Component : public Object {
 public:
  ENGINE_POOLED_ALLOCATION()

  Component() = default;
  /// Copies the enabled flag only; the copy belongs to no object until it is attached.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  RectTransform& rectTransform() const;

  bool enabled() const { return _f.enabled; }
  /// Disabling calls onDisable (if it was enabled and active); enabling calls onEnable and
  /// schedules start if the component never started.
  void setEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  /// Shortcut for gameObject()->getComponent<T>().
  template <class T> T* getComponent() const;

  /// Runs the routine at once up to its first wait, then resumes it from the frame loop.
  /// Routines stop when this component is destroyed or its object is deactivated or destroyed.
  /// Returns 0 (and runs nothing) on an inactive object.
  std::uint64_t startCoroutine(Coroutine routine);
  void stopCoroutine(std::uint64_t id);
  void stopAllCoroutines();

  /// How instantiate copies this component: return a copy (Cloneable<> writes this for you),
  /// or nullptr to leave it out of the copy.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }
  /// Called on the copy once the whole tree was copied: point references into the template
  /// at their copies here (see CloneMap). Runs before the copy's awake.
  virtual void onCloned(const CloneMap&) {}

 protected:
  // Lifecycle hooks. Overrides need not call these base versions (and must never call
  // Component::update or Component::lateUpdate: the base versions take the component off
  // the per-frame lists, which is how idle components cost nothing per frame).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update();
  virtual void lateUpdate();
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationQuit() {}

 private:
  friend class GameObject;
  friend struct EngineAccess;

  GameObject* _gameObject = nullptr;
  struct Flags {
    bool enabled : 1 = true;
    bool awoken : 1 = false;
    bool enableCalled : 1 = false;  // onEnable ran and onDisable has not yet
    bool started : 1 = false;
    bool startQueued : 1 = false;
    bool destroyed : 1 = false;
    bool noUpdate : 1 = false;      // the base update ran: nothing to do per frame
    bool noLateUpdate : 1 = false;
    bool destroyCallbacksDone : 1 = false;
    std::uint16_t unused : 7 = 0;   // no padding: the frame passes read the flags as one word
  };
  static_assert(sizeof(Flags) == sizeof(std::uint16_t));
  Flags _f;
  int _routines = 0;  // running coroutines started on this component
};

/// Writes clone() from the copy constructor: `class Spinner : public Cloneable<Spinner> {...}`.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
