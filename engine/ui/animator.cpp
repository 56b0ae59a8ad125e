/*
 * Plays one named state at a time: advance takes due transitions, fires the events the step
 * passes, then poses the object. _time is the position within the clip, while _elapsed also counts
 * finished loops. Events may switch state themselves, so advance checks for that after each one
 * and gives up the rest of its step.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine::ui {

void Animator::addState(std::string name, AnimationClip clip) {
  clip.length = std::max(clip.length, 0.0f);
  // Replacing a state keeps its place in the list, so the default state stays the default.
  for (auto& s : _states) {
    if (s.name == name) {
      s.clip = std::move(clip);
      return;
    }
  }
  _states.push_back({std::move(name), std::move(clip)});
}

bool Animator::hasState(std::string_view name) const { return find(name) != nullptr; }

void Animator::addTransition(std::string from, std::string to, std::string trigger) {
  _transitions.push_back({std::move(from), std::move(to), std::move(trigger)});
}

// The pointer goes into _states and holds only until addState changes the list.
const Animator::State* Animator::find(std::string_view name) const {
  for (const auto& s : _states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::play(std::string_view state, float normalizedTime) {
  const State* s = find(state);
  if (!s) return;
  // Playing a 2 s clip from 0.25 starts at 0.5 s.
  enter(*s, std::clamp(normalizedTime, 0.0f, 1.0f) * s->clip.length);
}

void Animator::enter(const State& s, float time) {
  _state = s.name;
  _time = time;
  _elapsed = time;
  // Events at time 0 are left for the next advance that moves time; starting further in skips
  // them.
  _startEventsDue = time == 0.0f;
  pose();
}

void Animator::pose() {
  const State* s = find(_state);
  if (s && s->clip.sample && gameObject()) s->clip.sample(*gameObject(), _time);
}

void Animator::setTrigger(std::string_view name) { _triggers.insert(std::string(name)); }
void Animator::resetTrigger(std::string_view name) {
  auto it = _triggers.find(name);
  if (it != _triggers.end()) _triggers.erase(it);
}

float Animator::normalizedTime() const {
  const State* s = find(_state);
  // A clip without length counts as fully played, which also avoids dividing by zero.
  if (!s || s->clip.length <= 0.0f) return 1.0f;
  return _elapsed / s->clip.length;
}

void Animator::onEnable() {
  // A state entered earlier is kept, so enabling again resumes it instead of restarting.
  if (_state.empty() && !_states.empty()) enter(_states.front(), 0.0f);
}

void Animator::update() { advance(_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime()); }

bool Animator::takeTransition() {
  const State* current = find(_state);
  bool finished = current && !current->clip.loop && _time >= current->clip.length;
  // The first match in the order of adding wins.
  for (const auto& t : _transitions) {
    if (!t.from.empty() && t.from != _state) continue;
    const State* target = find(t.to);
    // Checked before the trigger is used up, so a missing target doesn't consume it.
    if (!target) continue;
    if (t.trigger.empty()) {
      // Without a trigger, the transition needs a named source state whose clip has finished.
      if (!finished || t.from.empty()) continue;
    } else {
      auto it = _triggers.find(t.trigger);
      if (it == _triggers.end()) continue;
      _triggers.erase(it);  // a trigger is used up by the transition it fires
    }
    enter(*target, 0.0f);
    return true;
  }
  return false;
}

void Animator::advance(float dt) {
  if (_state.empty() && !_states.empty()) enter(_states.front(), 0.0f);
  // Triggers set since the last frame switch states before time moves on.
  for (int guard = 0; guard < 8 && takeTransition(); ++guard) {
  }
  const State* s = find(_state);
  if (!s || !gameObject()) return;
  float step = dt * _speed;
  // With time stopped, triggers have still been handled above, but no events fire and the pose
  // stays.
  if (step <= 0.0f) return;
  float from = _time;
  float to = _time + step;
  const AnimationClip& clip = s->clip;
  std::string stateName = _state;
  // Takes times after a up to and including b, so an event on the border of two steps fires once.
  // Returns false when an event changed the state.
  auto fireBetween = [&](float a, float b) {
    for (const auto& e : clip.events) {
      if (e.time > a && e.time <= b && e.call) e.call(*gameObject());
      if (_state != stateName) return false;  // an event switched the state
    }
    return true;
  };
  auto fireAtStart = [&] {
    for (const auto& e : clip.events) {
      if (e.time <= 0.0f && e.call) e.call(*gameObject());
      if (_state != stateName) return false;
    }
    return true;
  };
  if (_startEventsDue) {
    _startEventsDue = false;
    if (!fireAtStart()) return;
  }
  if (clip.loop && clip.length > 0.0f) {
    // With length 1, a step of 0.3 from 0.9 fires events up to 1.0, then the start events, then
    // those up to 0.2. Landing exactly on the end doesn't wrap until the next step.
    while (to > clip.length) {
      if (!fireBetween(from, clip.length)) return;
      to -= clip.length;
      from = 0.0f;
      if (!fireAtStart()) return;
    }
    if (!fireBetween(from, to)) return;
    _time = to;
  } else {
    // Once at the end, from equals to and the end events don't repeat.
    to = std::min(to, clip.length);
    if (!fireBetween(from, to)) return;
    _time = to;
  }
  _elapsed += step;
  pose();
  // Lets a clip that has just finished hand over in this same frame; the next state starts at 0
  // without the leftover time.
  for (int guard = 0; guard < 8 && takeTransition(); ++guard) {
  }
}

}  // namespace engine::ui
