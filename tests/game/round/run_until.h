#pragma once
// Runs engine frames of a fixed step until a condition holds or a span of game time has passed.

namespace round_test {

/// Calls `frame` (one engine frame of `step` seconds) until `condition` holds or `seconds` of
/// game time have passed; the condition's last answer.
template <class Frame, class Condition>
bool runFramesUntil(Frame frame, Condition condition, float seconds, float step) {
  for (float t = 0; t < seconds; t += step) {
    if (condition()) return true;
    frame();
  }
  return condition();
}

}  // namespace round_test
