#pragma once
// Weak references across the object tree. A Handle<T> to a GameObject or Component reads
// as empty from the moment its target is destroyed (not only once it is freed), so a
// callback that arrives late finds nothing instead of a dangling pointer.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Handle;

/// Base of everything the engine can destroy. Holds the life token that handles watch.
class Object {
 public:
  Object() : _life(std::make_shared<char>(0)) {}
  /// A copy is a new object with a life of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  /// False once the object was destroyed (even while its memory waits for the end of the frame).
  bool alive() const { return _life != nullptr; }

 protected:
  /// Empties every handle to this object at once.
  void endLife() { _life.reset(); }

 private:
  template <class T> friend class Handle;
  std::weak_ptr<char> lifeToken() const { return _life; }
  std::shared_ptr<char> _life;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a pointer
  Handle(T* target) : _ptr(target) {  // NOLINT: implicit, as from a raw pointer
    if (target) _life = static_cast<const Object*>(target)->lifeToken();
    if (_life.expired()) _ptr = nullptr;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : _ptr(other._ptr), _life(other._life) {}  // NOLINT

  /// The target, or nullptr once it was destroyed.
  T* get() const { return _life.expired() ? nullptr : _ptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { _ptr = nullptr; _life.reset(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U> friend class Handle;
  T* _ptr = nullptr;
  std::weak_ptr<char> _life;
};

}  // namespace engine
