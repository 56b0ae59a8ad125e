#pragma once
// A widget's event (a button's click, a toggle's change): listeners added in code where an
// editor would bind them, called in the order added. Adding or removing listeners while
// the event is being invoked is safe; a removed listener is not called afterwards.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for removeListener.
  int addListener(Listener listener) {
    int id = _nextId++;
    _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void removeListener(int id) {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.id == id; }),
                     _listeners.end());
  }
  void removeAllListeners() { _listeners.clear(); }
  std::size_t listenerCount() const { return _listeners.size(); }

  void invoke(Args... args) {
    auto snapshot = _listeners;
    for (const auto& e : snapshot) {
      bool present = std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry& l) { return l.id == e.id; });
      if (present && *e.fn) (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> _listeners;
  int _nextId = 1;
};

}  // namespace engine::ui
