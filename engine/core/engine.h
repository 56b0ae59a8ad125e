#pragma once
// The frame loop. Engine::tick(dt) runs one frame in this order:
//   1. input hook          (the platform's event pump and pointer dispatch)
//   2. main-thread queue   (poll hooks such as the HTTP client's, then work posted by any thread)
//      and scene loads and unloads in progress
//   3. pending starts      (components that became enabled since the last frame)
//   4. update
//   5. coroutines
//   6. tweens
//   7. lateUpdate
//   8. draw hook           (the renderer)
//   9. end-of-frame waits
//  10. deferred destroys   (onDisable, onDestroy, then the memory)
// Everything runs on the thread that calls tick; only post() may be called from others.

#include <cstdint>
#include <functional>

namespace engine {

class Engine {
 public:
  /// Runs one frame of `deltaSeconds` (unscaled; Time::timeScale applies on top). Negative
  /// values count as 0.
  static void tick(float deltaSeconds);

  /// Queues work for the main thread's next queue pass. Safe from any thread.
  static void post(std::function<void()> work);

  /// Hooks. Poll hooks run every frame at the start of the queue pass; the ids remove them.
  static int addPollHook(std::function<void()> hook);
  static void removePollHook(int id);
  static void setInputHook(std::function<void()> hook);
  static void setDrawHook(std::function<void()> hook);

  /// Application events, delivered to every enabled component on an active object.
  static void sendApplicationPause(bool paused);
  static void sendApplicationFocus(bool focused);
  /// Asks the loop to stop after the current frame (the back key in the lobby, --run-for).
  static void requestQuit();
  static bool quitRequested();
  /// Sends onApplicationQuit, then tears everything down as reset() does.
  static void shutdown();

  /// Destroys every object of every scene (running onDisable and onDestroy), and clears
  /// tweens, coroutines, queued work, hooks, registered scenes, the time counters and a
  /// fake clock, so that the next test starts from nothing.
  static void reset();

  /// True while tick runs.
  static bool inFrame();
};

}  // namespace engine
