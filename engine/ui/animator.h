#pragma once
// A small state machine of animations. Each named state plays a clip written in code (a
// function that poses the object at a time, plus events at chosen times); transitions go
// from one state (or any) to another when a trigger is set or when a clip has finished.
// The first state added is the default, entered whenever the animator is enabled afresh.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct AnimationClip {
  float length = 1.0f;  ///< seconds
  bool loop = false;
  /// Poses the object at a time in [0, length].
  std::function<void(GameObject&, float)> sample;
  struct Event {
    float time = 0.0f;
    std::function<void(GameObject&)> call;
  };
  /// Called once each time playback passes their time (each loop again).
  std::vector<Event> events;
};

class Animator : public Cloneable<Animator> {
 public:
  /// Adds (or replaces) a state.
  void addState(std::string name, AnimationClip clip);
  bool hasState(std::string_view name) const;
  /// From `from` ("" for any state) to `to` when `trigger` is set, or when `from`'s clip
  /// has played to its end if the trigger is empty.
  void addTransition(std::string from, std::string to, std::string trigger = {});

  /// Starts a state from a point of its clip (0 = start, 1 = end). Unknown names are ignored.
  void play(std::string_view state, float normalizedTime = 0.0f);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const { return _triggers.count(std::string(name)) > 0; }

  const std::string& currentState() const { return _state; }
  bool isInState(std::string_view name) const { return _state == name; }
  /// Time in the current clip over its length (beyond 1 for a looping clip that wrapped).
  float normalizedTime() const;
  float speed() const { return _speed; }
  void setSpeed(float s) { _speed = s; }
  /// Advances by game time, or by real frame time when set.
  bool useUnscaledTime() const { return _unscaled; }
  void setUseUnscaledTime(bool v) { _unscaled = v; }

  /// Moves playback on by `dt` seconds (the frame does this while enabled).
  void advance(float dt);

 protected:
  void onEnable() override;
  void update() override;

 private:
  struct State {
    std::string name;
    AnimationClip clip;
  };
  struct Transition {
    std::string from, to, trigger;
  };
  const State* find(std::string_view name) const;
  void enter(const State& s, float time);
  void pose();
  bool takeTransition();

  std::vector<State> _states;
  std::vector<Transition> _transitions;
  std::set<std::string, std::less<>> _triggers;
  std::string _state;
  float _time = 0.0f;
  float _elapsed = 0.0f;  // including loops
  float _speed = 1.0f;
  bool _unscaled = false;
  bool _startEventsDue = false;
};

}  // namespace engine::ui
