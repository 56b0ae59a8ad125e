#pragma once
// Frame time and the wall clock. Engine::tick advances the frame clocks; the wall clock is
// the system's unless a test or a fixed-step run makes it fake, in which case it advances
// with every frame and can jump (an hour, a week) at once. Local time uses the process's
// time zone (TZ).

#include <cstdint>
#include <ctime>

namespace engine {

namespace detail {
// The current frame's steps, where every component's update reads them without a call into
// the engine's state (thousands of updates a frame read deltaTime).
struct FrameSteps {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
};
inline FrameSteps g_frameSteps;
}  // namespace detail

class Time {
 public:
  /// Seconds the current frame advanced game time (frame time times timeScale).
  static float deltaTime() { return detail::g_frameSteps.deltaTime; }
  /// Seconds the current frame advanced, ignoring timeScale.
  static float unscaledDeltaTime() { return detail::g_frameSteps.unscaledDeltaTime; }
  /// Game seconds since the engine started (or was reset).
  static float time();
  static double timeAsDouble();
  /// Frame seconds since start, ignoring timeScale.
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  /// Wall seconds since start (from the clock below: fake clocks make it follow frames).
  static float realtimeSinceStartup();
  /// Frames ticked so far; the first frame is 1.
  static std::int64_t frameCount();
  static float timeScale();
  /// Negative values count as 0.
  static void setTimeScale(float scale);
};

class Clock {
 public:
  /// Milliseconds since 1970-01-01 UTC.
  static std::int64_t utcNowMs();
  /// The current local date and time (broken down in the process's time zone).
  static std::tm localNow();
  /// A UTC instant in local broken-down time, and back (mktime rules: fields may overflow,
  /// tm_isdst -1 lets the zone decide).
  static std::tm toLocal(std::int64_t utcMs);
  static std::int64_t fromLocal(std::tm local);
  /// Seconds on a monotonic clock (fake when the wall clock is fake).
  static double monotonicSeconds();

  /// Makes the clock fake, starting at `utcMs`. Each Engine::tick then advances it by the
  /// frame's unscaled time when `followFrames` is true.
  static void setFake(std::int64_t utcMs, bool followFrames = true);
  /// Jumps a fake clock forward (or back, with a negative value). No effect on the system clock.
  static void advanceMs(std::int64_t ms);
  static void advanceSeconds(double seconds);
  /// Back to the system clock.
  static void useSystem();
  static bool isFake();
  static bool followsFrames();
  /// Re-reads TZ after a test changed it.
  static void refreshTimeZone();
};

}  // namespace engine
