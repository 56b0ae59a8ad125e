#pragma once
// The standard easing curves (Penner's), mapping progress t in [0, 1] to an eased ratio
// that is exactly 0 at t = 0 and exactly 1 at t = 1 (back and elastic overshoot between).

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The eased ratio at t (clamped to [0, 1]).
float evaluateEase(Ease ease, float t);
/// "outQuad", "inOutSine", ...: for logs and the tween recorder.
const char* easeName(Ease ease);

}  // namespace engine
