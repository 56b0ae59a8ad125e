#pragma once
// A lazily created single instance for plain objects: `Instance()` makes a T with its
// parameterless constructor on first use, lets it initialise itself, and returns the same
// object afterwards. `reset()` drops it so the next use starts afresh (the restart, tests).

#include <memory>

namespace com::ostrevan::system {

template <class T>
class GenericSingleton {
 public:
  virtual ~GenericSingleton() = default;

  static T& Instance() {
    if (!s_instance) {
      s_instance = std::make_unique<T>();
      s_instance->OnInstanceInitialized();
    }
    return *s_instance;
  }
  static void reset() { s_instance.reset(); }

 protected:
  virtual void OnInstanceInitialized() {}

 private:
  static inline std::unique_ptr<T> s_instance;
};

}  // namespace com::ostrevan::system
