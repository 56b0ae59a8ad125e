#pragma once
// C++20 coroutines driven by the frame loop, started on a component:
//
//   engine::Coroutine blink(Lamp* lamp) {
//     co_await engine::WaitForSeconds{0.5f};
//     lamp->toggle();
//     co_await engine::WaitUntil{[lamp] { return lamp->ready(); }};
//   }
//   lamp->startCoroutine(blink(lamp));
//
// Waits for seconds and frames always last at least until the next frame; a condition, an
// asynchronous operation or a nested routine that is already satisfied continues at once.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
class Component;

/// Game seconds (scaled by Time::timeScale).
struct WaitForSeconds { float seconds = 0.0f; };
/// Seconds of frame time that ignore Time::timeScale.
struct WaitForSecondsRealtime { float seconds = 0.0f; };
/// Until the coroutine pass of the next frame.
struct WaitForNextFrame {};
/// Until the end of the current frame, after drawing (the next frame's end if already past it).
struct WaitForEndOfFrame {};
/// Until the condition holds; checked once per frame.
struct WaitUntil { std::function<bool()> condition; };

class Coroutine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  /// The awaiter every co_await becomes: suspends unless already satisfied.
  struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    enum class Wait : std::uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };
    Wait wait = Wait::None;
    double until = 0.0;          // target time for the second waits
    std::int64_t frame = 0;      // frame in which the routine suspended
    std::uint64_t endOfFrameStamp = 0;
    std::function<bool()> condition;
    Component* owner = nullptr;  // set by startCoroutine
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);

    ~promise_type() { *finished = true; }
    Coroutine get_return_object() { return Coroutine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { *finished = true; }
    void unhandled_exception();

    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(WaitForNextFrame);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitUntil w);
    /// Waits for a scene load or unload (or any AsyncOperation) to be done.
    Suspend await_transform(const std::shared_ptr<AsyncOperation>& op);
    /// Starts the nested routine on the same component and waits for it to finish.
    Suspend await_transform(Coroutine child);
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = other._handle;
      other._handle = {};
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (_handle) _handle.destroy();
  }

  bool valid() const { return static_cast<bool>(_handle); }
  /// Becomes true when the routine has finished or was stopped.
  std::shared_ptr<bool> finishedFlag() const { return _handle ? _handle.promise().finished : nullptr; }
  /// Hands the frame over to the scheduler.
  handle_type release() {
    auto h = _handle;
    _handle = {};
    return h;
  }

 private:
  explicit Coroutine(handle_type h) : _handle(h) {}
  handle_type _handle;
};

}  // namespace engine
