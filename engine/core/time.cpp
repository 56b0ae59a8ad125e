/*
 * Serves the frame clocks from the shared engine state, and the wall and monotonic clocks from the
 * system or from one process-wide fake. localNow goes through utcNowMs, so it follows whichever
 * wall clock is in force. setFake has to come before the advance calls, which do nothing while the
 * system clock is in use.
 */
#include "engine/core/time.h"

#include "engine/core/date_time.h"

#include <chrono>
#include <cmath>

#include "engine/core/engine_internal.h"

namespace engine {

using detail::state;

float Time::time() { return static_cast<float>(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::realtimeSinceStartup() {
  return static_cast<float>(Clock::monotonicSeconds() - state().startMonotonic);
}
std::int64_t Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
// The test also turns a NaN scale into 0, since NaN > 0 is false.
void Time::setTimeScale(float scale) { state().timeScale = scale > 0.0f ? scale : 0.0f; }

namespace {
struct FakeClock {
  bool on = false;
  bool followFrames = true;
  double utcMs = 0.0;
  double monotonic = 0.0;
};
FakeClock& fake() {
  static FakeClock f;
  return f;
}
}  // namespace

std::int64_t Clock::utcNowMs() {
  // An installed override wins even over the fake clock.
  if (const auto& f = detail::wallClockOverride()) return static_cast<std::int64_t>(std::floor(f()));
  if (fake().on) return static_cast<std::int64_t>(std::floor(fake().utcMs));
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::tm Clock::toLocal(std::int64_t utcMs) {
  // Rounds down before 1970 too: -1 ms gives (-1 - 999) / 1000 = -1, the second that contains it,
  // where plain division would give 0.
  std::time_t secs = static_cast<std::time_t>(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
  std::tm out{};
  localtime_r(&secs, &out);
  return out;
}

std::tm Clock::localNow() { return toLocal(utcNowMs()); }

std::int64_t Clock::fromLocal(std::tm local) {
  std::time_t secs = std::mktime(&local);
  return static_cast<std::int64_t>(secs) * 1000;
}

double Clock::monotonicSeconds() {
  if (fake().on) return fake().monotonic;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::setFake(std::int64_t utcMs, bool followFrames) {
  // Read before the switch, so monotonic time carries on from its present value instead of
  // jumping.
  const double mono = monotonicSeconds();
  auto& f = fake();
  f.on = true;
  f.followFrames = followFrames;
  f.utcMs = static_cast<double>(utcMs);
  f.monotonic = mono;
}

void Clock::advanceMs(std::int64_t ms) { advanceSeconds(static_cast<double>(ms) / 1000.0); }

void Clock::advanceSeconds(double seconds) {
  auto& f = fake();
  if (!f.on) return;
  f.utcMs += seconds * 1000.0;
  // Monotonic time never runs back: -3600 moves the wall clock back an hour and leaves this alone.
  if (seconds > 0) f.monotonic += seconds;
}

void Clock::useSystem() { fake().on = false; }
bool Clock::isFake() { return fake().on; }
bool Clock::followsFrames() { return fake().on && fake().followFrames; }
void Clock::refreshTimeZone() { tzset(); }

}  // namespace engine
