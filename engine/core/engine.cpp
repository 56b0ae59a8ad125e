/*
 * Drives the frame loop over one shared state object, which is created on first use and replaced
 * whole by a reset. A frame sets the delta times and counters, drains hooks and queued work, hands
 * control to the lifecycle passes, coroutines and tweens, and ends with the destroys, so objects
 * are freed only once the other passes are done. The inFrame flag bars a nested frame, or a reset
 * in the middle of one. Other threads reach the loop through the posted list, which a mutex
 * guards.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace engine {

namespace detail {

namespace {
std::unique_ptr<EngineState>& stateSlot() {
  static std::unique_ptr<EngineState> s = [] {
    auto st = std::make_unique<EngineState>();
    st->startMonotonic = Clock::monotonicSeconds();
    return st;
  }();
  return s;
}
}  // namespace

EngineState& state() { return *stateSlot(); }

// Builds the new state before the assignment frees the old one. A reference taken from state()
// earlier dangles after this call and must be fetched anew.
void resetState() {
  auto fresh = std::make_unique<EngineState>();
  fresh->startMonotonic = Clock::monotonicSeconds();
  stateSlot() = std::move(fresh);
  g_frameSteps = {};
}

}  // namespace detail

using detail::state;

void Engine::tick(float deltaSeconds) {
  auto& st = state();
  if (st.inFrame) {
    Log::error("Engine::tick called from inside a frame; ignored.");
    return;
  }
  st.inFrame = true;
  // NaN fails this comparison too and so counts as 0.
  const float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
  if (Clock::followsFrames()) Clock::advanceSeconds(dt);
  ++st.frameCount;
  auto& steps = detail::g_frameSteps;
  steps.unscaledDeltaTime = dt;
  // With dt 0.02 and timeScale 0.5, deltaTime is 0.01: st.time gains 0.01 while st.unscaledTime
  // gains 0.02.
  steps.deltaTime = dt * st.timeScale;
  st.unscaledTime += dt;
  st.time += steps.deltaTime;

  if (st.inputHook) st.inputHook();

  // Main-thread queue: the pollers first (they complete HTTP requests), then posted work.
  for (std::size_t i = 0; i < st.pollHooks.size(); ++i) {
    auto hook = st.pollHooks[i].second;  // a hook may remove itself
    if (hook) hook();
  }
  {
    std::lock_guard lock(st.postMutex);
    // Swapping under the lock lets the work run without it, so a work item may itself call post;
    // what it posts waits for the next frame.
    st.postedScratch.swap(st.posted);
  }
  for (auto& work : st.postedScratch) work();
  st.postedScratch.clear();
  EngineAccess::advanceOperations();

  EngineAccess::runStarts();
  EngineAccess::runUpdates();
  detail::runCoroutines();
  Tween::update(steps.deltaTime, steps.unscaledDeltaTime);
  EngineAccess::runLateUpdates();
  if (st.drawHook) st.drawHook();
  detail::runEndOfFrame();
  EngineAccess::processDestroys();
  st.inFrame = false;
}

void Engine::post(std::function<void()> work) {
  if (!work) return;
  auto& st = state();
  std::lock_guard lock(st.postMutex);
  st.posted.push_back(std::move(work));
}

int Engine::addPollHook(std::function<void()> hook) {
  auto& st = state();
  const int id = st.nextHookId++;
  st.pollHooks.emplace_back(id, std::move(hook));
  return id;
}

void Engine::removePollHook(int id) {
  std::erase_if(state().pollHooks, [id](const auto& h) { return h.first == id; });
}

void Engine::setInputHook(std::function<void()> hook) { state().inputHook = std::move(hook); }
void Engine::setDrawHook(std::function<void()> hook) { state().drawHook = std::move(hook); }

void Engine::sendApplicationPause(bool paused) {
  // Gathered first, since a callback may change the tree; the check before each call then skips
  // components that an earlier callback turned off.
  std::vector<Component*> targets;
  EngineAccess::collectActiveComponents(targets);
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) EngineAccess::callPause(c, paused);
}

void Engine::sendApplicationFocus(bool focused) {
  std::vector<Component*> targets;
  EngineAccess::collectActiveComponents(targets);
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) EngineAccess::callFocus(c, focused);
}

void Engine::requestQuit() { state().quit = true; }
bool Engine::quitRequested() { return state().quit; }

void Engine::shutdown() {
  std::vector<Component*> targets;
  EngineAccess::collectActiveComponents(targets);
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) EngineAccess::callQuit(c);
  reset();
}

void Engine::reset() {
  auto& st = state();
  if (st.inFrame) {
    Log::error("Engine::reset called from inside a frame; ignored.");
    return;
  }
  // Objects first, with their callbacks (they may destroy or start more: loop until quiet).
  for (int round = 0; round < 8; ++round) {
    EngineAccess::destroyEverything();
    st.delayedDestroys.clear();
    EngineAccess::processDestroys();
    bool empty = st.persistent == nullptr || st.persistent->rootObjects().empty();
    for (auto& s : st.scenes) empty = empty && s->rootObjects().empty();
    if (empty && st.deadObjects.empty()) break;
  }
  detail::destroyAllRoutines();
  Tween::reset();
  Clock::useSystem();
  // Comes last, as the object teardown above still uses the old state; st dangles from here on.
  detail::resetState();
}

bool Engine::inFrame() { return state().inFrame; }

}  // namespace engine
