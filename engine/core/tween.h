#pragma once
// Tweens and delayed calls. Every tween is bound to an owner object and dies with it,
// silently (no completion). Tweens advance once per frame after the coroutines, by the
// frame's game time (or unscaled time, when asked); a tween started during that pass first
// moves on the next frame.
//
//   Tween::move(panel, {0, -150}, 0.5f).setEase(Ease::OutBack).setDelay(1.0f);
//   Tween::delayedCall(owner, 0.1f, [] { ... });      // a delay of 0 runs on the next pass
//   Tween::value(owner, 1.05f, 0.0f, 1.0f, [](float v) { ... }).setEase(Ease::OutQuad);
//
// Transform tweens write the owner's RectTransform; "local" moves write the same anchored
// position (UI objects have no other position). Alpha and colour tweens go through
// accessors that the UI layer installs (see setCanvasAlphaAccess, setGraphicColorAccess).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class TweenProperty : std::uint8_t {
  Value, Move, MoveX, MoveY, MoveLocal, MoveLocalX, MoveLocalY,
  Scale, ScaleX, ScaleY, Rotate, RotateZ, CanvasAlpha, Alpha, Color, DelayedCall,
};
const char* tweenPropertyName(TweenProperty property);

/// A reference to a started tween, for setting it up and stopping it. Setters on a tween that
/// has finished or was cancelled do nothing. Set options in the frame the tween starts.
class TweenHandle {
 public:
  TweenHandle() = default;
  /// Made by Tween's start functions.
  TweenHandle(std::uint32_t slot, std::uint32_t generation, int id) : _slot(slot), _generation(generation), _id(id) {}

  /// Unique for the process's life; 0 for a tween that was refused.
  int id() const { return _id; }
  /// True while the tween runs (including its delay).
  bool isRunning() const;

  TweenHandle& setEase(Ease ease);
  /// Seconds before the tween starts moving; a transform tween reads its start value then.
  TweenHandle& setDelay(float seconds);
  /// Plays `times` times in all (from the start each time); -1 repeats without end.
  TweenHandle& setRepeat(int times);
  /// Goes there and back `roundTrips` times; -1 without end.
  TweenHandle& setPingPong(int roundTrips = -1);
  /// Start value instead of the property's value when the tween starts.
  TweenHandle& setFrom(float from);
  TweenHandle& setFrom(Vector2 from);
  TweenHandle& setFrom(Vector3 from);
  TweenHandle& setFrom(Color from);
  /// Called after every step with the current value (its first channel, or as a vector/colour).
  TweenHandle& setOnUpdate(std::function<void(float)> callback);
  TweenHandle& setOnUpdateVector2(std::function<void(Vector2)> callback);
  TweenHandle& setOnUpdateVector3(std::function<void(Vector3)> callback);
  TweenHandle& setOnUpdateColor(std::function<void(Color)> callback);
  /// Called once, after the last step. Never runs for a cancelled tween or a destroyed owner.
  TweenHandle& setOnComplete(std::function<void()> callback);
  /// A name to cancel by (several tweens may share one).
  TweenHandle& setName(std::string name);
  /// Advance by unscaled frame time.
  TweenHandle& setIgnoreTimeScale(bool ignore = true);

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
  int _id = 0;
};

class Tween {
 public:
  /// The most tweens that may run at once (start-up sets it; 400 until then). Starting one
  /// more is refused with an error in the log and returns a handle with id 0.
  static void init(int maxTweens);
  static int maxTweens();

  // --- value tweens: the callback receives the value after every step
  static TweenHandle value(GameObject* owner, float from, float to, float duration,
                           std::function<void(float)> onUpdate = {});
  static TweenHandle value(GameObject* owner, Vector2 from, Vector2 to, float duration,
                           std::function<void(Vector2)> onUpdate = {});
  static TweenHandle value(GameObject* owner, Vector3 from, Vector3 to, float duration,
                           std::function<void(Vector3)> onUpdate = {});
  static TweenHandle value(GameObject* owner, Color from, Color to, float duration,
                           std::function<void(Color)> onUpdate = {});

  // --- transform tweens on the owner's RectTransform
  static TweenHandle move(GameObject* owner, Vector2 to, float duration);
  static TweenHandle moveX(GameObject* owner, float to, float duration);
  static TweenHandle moveY(GameObject* owner, float to, float duration);
  static TweenHandle moveLocal(GameObject* owner, Vector2 to, float duration);
  static TweenHandle moveLocalX(GameObject* owner, float to, float duration);
  static TweenHandle moveLocalY(GameObject* owner, float to, float duration);
  static TweenHandle scale(GameObject* owner, Vector3 to, float duration);
  static TweenHandle scale(GameObject* owner, float uniform, float duration);
  static TweenHandle scaleX(GameObject* owner, float to, float duration);
  static TweenHandle scaleY(GameObject* owner, float to, float duration);
  /// Euler angles in degrees.
  static TweenHandle rotate(GameObject* owner, Vector3 to, float duration);
  static TweenHandle rotateZ(GameObject* owner, float to, float duration);

  // --- UI tweens, through the installed accessors
  static TweenHandle alphaCanvas(GameObject* owner, float to, float duration);
  /// The alpha of the owner's graphic (image or text) colour.
  static TweenHandle alpha(GameObject* owner, float to, float duration);
  static TweenHandle color(GameObject* owner, Color to, float duration);

  /// Runs `callback` once after `delay` game seconds, in the tween pass (0: the next pass).
  static TweenHandle delayedCall(GameObject* owner, float delay, std::function<void()> callback);

  // --- stopping (never runs completions)
  /// True when it was running.
  static bool cancel(int id);
  /// Every tween bound to the owner; returns how many.
  static int cancel(GameObject* owner);
  static int cancelByName(std::string_view name);
  static void cancelEverything();

  static bool isTweening(int id);
  static bool isTweening(GameObject* owner);
  static bool isTweeningName(std::string_view name);
  /// Tweens running now.
  static int count();

  // --- accessors the UI layer installs (they survive Engine::reset)
  static void setCanvasAlphaAccess(std::function<float(GameObject&)> get,
                                   std::function<void(GameObject&, float)> set);
  static void setGraphicColorAccess(std::function<Color(GameObject&)> get,
                                    std::function<void(GameObject&, Color)> set);

  /// The engine's per-frame pass (Engine::tick calls it).
  static void update(float deltaTime, float unscaledDeltaTime);
  /// Drops tweens whose owner was destroyed (before the owner's memory goes).
  static void sweepDestroyedOwners();
  /// Drops every tween and restores the default maximum.
  static void reset();

 private:
  friend class TweenHandle;
};

/// One started tween as a test reads it. Values are updated as the tween is set up, and
/// `from` of a transform tween once it has read its start value. A delayed call records its
/// delay as the duration.
struct TweenRecord {
  int id = 0;
  std::string target;  // the owner's path
  std::string property;
  std::vector<float> from;
  std::vector<float> to;
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  std::string name;
  int repeat = 1;      // plays, -1 without end
  bool pingPong = false;
};

/// Lists the tweens started while recording, in start order.
class TweenRecorder {
 public:
  static void start();
  static void stop();
  static bool recording();
  static void clear();
  static const std::vector<TweenRecord>& records();
};

}  // namespace engine
