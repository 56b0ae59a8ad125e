#pragma once
// Synchronous events: subscribers register a handler under an owner (usually `this`) and
// remove everything they registered by that owner. Firing calls the handlers in the order they
// were added; a handler may add or remove subscribers, itself included, while the event fires.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void add(const void* owner, Handler handler) {
    _subs.push_back(std::make_shared<Sub>(Sub{owner, std::move(handler), true}));
  }
  void remove(const void* owner) {
    for (auto& s : _subs)
      if (s->owner == owner) s->alive = false;
    std::erase_if(_subs, [owner](const std::shared_ptr<Sub>& s) { return s->owner == owner; });
  }
  void clear() {
    for (auto& s : _subs) s->alive = false;
    _subs.clear();
  }
  bool hasSubscribers() const { return !_subs.empty(); }
  std::size_t count() const { return _subs.size(); }

  void invoke(Args... args) const {
    auto snapshot = _subs;
    for (auto& s : snapshot)
      if (s->alive && s->handler) s->handler(args...);
  }

 private:
  struct Sub {
    const void* owner;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Sub>> _subs;
};

}  // namespace engine
