/*
 * Switches a component on and off and starts and stops its coroutines, calling enable and disable
 * hooks only once it has woken on an active object. Routine records live in the shared engine
 * state, and `_routines` must match the number of this component's live ones.
 */
#include "engine/core/component.h"

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// The other flags keep their defaults, so the copy goes through its own awake and start.
Component::Component(const Component& other) : Object(other) { _f.enabled = other._f.enabled; }

Component::~Component() = default;

RectTransform& Component::rectTransform() const { return _gameObject->rectTransform(); }

void Component::setEnabled(bool enabled) {
  if (_f.enabled == enabled) return;
  _f.enabled = enabled;
  if (!alive() || !_gameObject || !_gameObject->activeInHierarchy() || !_f.awoken) return;
  if (enabled) {
    EngineAccess::activate(this);
  } else if (_f.enableCalled) {
    _f.enableCalled = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return alive() && _f.enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::update() {
  _f.noUpdate = true;
  detail::state().listsDirty = true;
}

void Component::lateUpdate() {
  _f.noLateUpdate = true;
  detail::state().listsDirty = true;
}

std::uint64_t Component::startCoroutine(Coroutine routine) {
  if (!routine.valid()) return 0;
  if (!alive() || !_gameObject || !_gameObject->activeInHierarchy()) {
    Log::error("A coroutine could not start: its object is inactive or destroyed.");
    return 0;
  }
  // The record is listed and counted before the first resume, because the body may stop itself or
  // finish before that call returns.
  auto& st = detail::state();
  auto r = std::make_unique<detail::Routine>();
  r->handle = routine.release();
  r->handle.promise().owner = this;
  r->owner = this;
  r->id = st.nextRoutineId++;
  detail::Routine* raw = r.get();
  st.routines.push_back(std::move(r));
  ++_routines;
  const auto id = raw->id;
  detail::resumeRoutine(raw);
  return id;
}

// A routine that stops itself is only marked here; resumeRoutine destroys its frame once the body
// gives control back.
void Component::stopCoroutine(std::uint64_t id) {
  for (auto& r : detail::state().routines) {
    if (r->id == id && r->owner == this && !r->dead) {
      r->dead = true;
      --_routines;
      detail::state().routinesDirty = true;
    }
  }
  detail::reapRoutines();
}

void Component::stopAllCoroutines() { detail::stopRoutinesOf(this); }

}  // namespace engine
