/*
 * Records in the promise what a co_await waits for, and resumes routines from one shared list when
 * that wait is over. runCoroutines serves time, frame and condition waits, runEndOfFrame the
 * end-of-frame ones. Stopping marks a record dead; its frame is destroyed once it is not running,
 * and reapRoutines erases the record when no pass is under way.
 */
#include "engine/core/coroutine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

using detail::state;
using Promise = Coroutine::promise_type;

void Promise::unhandled_exception() {
  Log::error("A coroutine stopped on an exception.");
  *finished = true;
}

// Frame 10 at time 2.0 with 0.5 seconds gives until 2.5. The frame is kept too, so a wait of 0
// seconds still resumes in frame 11 at the earliest.
Coroutine::Suspend Promise::await_transform(WaitForSeconds w) {
  wait = Wait::Seconds;
  until = state().time + static_cast<double>(w.seconds);
  frame = state().frameCount;
  return {false};
}

Coroutine::Suspend Promise::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::RealSeconds;
  until = state().unscaledTime + static_cast<double>(w.seconds);
  frame = state().frameCount;
  return {false};
}

Coroutine::Suspend Promise::await_transform(WaitForNextFrame) {
  wait = Wait::NextFrame;
  frame = state().frameCount;
  return {false};
}

Coroutine::Suspend Promise::await_transform(WaitForEndOfFrame) {
  wait = Wait::EndOfFrame;
  frame = state().frameCount;
  endOfFrameStamp = state().endOfFrameStamp;
  return {false};
}

Coroutine::Suspend Promise::await_transform(WaitUntil w) {
  // An empty condition counts as met, which also keeps runCoroutines from calling an empty
  // std::function.
  if (!w.condition || w.condition()) return {true};
  wait = Wait::Until;
  frame = state().frameCount;
  condition = std::move(w.condition);
  return {false};
}

Coroutine::Suspend Promise::await_transform(const std::shared_ptr<AsyncOperation>& op) {
  if (!op) return {true};
  return await_transform(WaitUntil{[op] { return op->isDone(); }});
}

Coroutine::Suspend Promise::await_transform(Coroutine child) {
  if (!child.valid() || !owner) return {true};
  // The flag is fetched before the move empties child. The child runs to its first wait inside
  // this call; if it was refused or has already finished, the parent goes on without suspending. A
  // child stopped later sets the flag in its promise's destructor, which releases the parent.
  std::shared_ptr<bool> done = child.finishedFlag();
  if (owner->startCoroutine(std::move(child)) == 0 || *done) return {true};
  return await_transform(WaitUntil{[done] { return *done; }});
}

namespace detail {

void resumeRoutine(Routine* r) {
  r->running = true;
  r->handle.resume();
  r->running = false;
  if (r->handle.done() || r->dead) {
    // Whoever marked the routine dead during the resume has already lowered the owner's count, so
    // only a routine that ran to its end is counted off here.
    if (!r->dead && r->owner) --EngineAccess::routineCount(r->owner);
    r->dead = true;
    r->handle.destroy();
    r->handle = {};
    state().routinesDirty = true;
  }
}

void runCoroutines() {
  auto& st = state();
  ++st.routinePasses;
  // Routines started during the pass land beyond n and are left for a later one; growing the
  // vector moves the pointers, not the records.
  const std::size_t n = st.routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine* r = st.routines[i].get();
    if (r->dead || r->running) continue;
    auto& p = r->handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Promise::Wait::Seconds: ready = st.frameCount > p.frame && st.time >= p.until; break;
      case Promise::Wait::RealSeconds: ready = st.frameCount > p.frame && st.unscaledTime >= p.until; break;
      case Promise::Wait::NextFrame: ready = st.frameCount > p.frame; break;
      case Promise::Wait::Until: ready = p.condition(); break;
      case Promise::Wait::EndOfFrame: ready = false; break;
      case Promise::Wait::None: ready = true; break;
    }
    if (ready && !r->dead) {
      p.wait = Promise::Wait::None;
      p.condition = nullptr;
      resumeRoutine(r);
    }
  }
  --st.routinePasses;
  reapRoutines();
}

void runEndOfFrame() {
  auto& st = state();
  ++st.routinePasses;
  // If the stamp rises from 7 to 8, waits stamped 7 are due; a routine that waits again during
  // this pass gets 8 and stays until the next.
  const std::uint64_t stamp = ++st.endOfFrameStamp;
  const std::size_t n = st.routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine* r = st.routines[i].get();
    if (r->dead || r->running) continue;
    auto& p = r->handle.promise();
    if (p.wait == Promise::Wait::EndOfFrame && p.endOfFrameStamp < stamp) {
      p.wait = Promise::Wait::None;
      resumeRoutine(r);
    }
  }
  --st.routinePasses;
  reapRoutines();
}

void stopRoutinesOf(Component* c) {
  auto& st = state();
  for (auto& r : st.routines) {
    if (r->owner != c || r->dead) continue;
    r->dead = true;
    --EngineAccess::routineCount(c);
    st.routinesDirty = true;
  }
  reapRoutines();
}

void reapRoutines() {
  auto& st = state();
  if (!st.routinesDirty) return;
  bool anyRunning = false;
  for (auto& r : st.routines) {
    if (r->running) anyRunning = true;
    if (r->dead && !r->running && r->handle) {
      auto h = r->handle;
      r->handle = {};
      h.destroy();  // may run destructors that start or stop routines
    }
  }
  // Erasing would shift the passes' indices: only when nothing is being resumed.
  if (anyRunning || st.routinePasses > 0) return;
  std::erase_if(st.routines, [](const std::unique_ptr<Routine>& r) { return r->dead && !r->handle; });
  // The early return above leaves the flag set, so a later call finishes the erasing.
  st.routinesDirty = false;
}

void destroyAllRoutines() {
  auto& st = state();
  for (auto& r : st.routines) {
    if (r->handle && !r->running) r->handle.destroy();
    r->handle = {};
  }
  st.routines.clear();
}

}  // namespace detail
}  // namespace engine
