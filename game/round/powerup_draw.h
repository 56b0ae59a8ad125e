#pragma once
// The powerup meter's draw: an index from the powerup weights, where a double daub is never
// offered again once a daub powerup has been used in the round. The redraw is bounded, so
// weights that leave nothing but the double daub end in a plain daub instead of spinning.

#include <vector>

namespace com::ostrevan::round {

class PowerupDraw {
 public:
  static constexpr int DAUB = 0;
  static constexpr int DOUBLE_DAUB = 1;
  /// Redraws tried before the double daub's weight is set aside.
  static constexpr int MAX_REDRAWS = 32;

  /// `daubUsed`: a daub or double daub powerup was already used this round.
  static int pick(const std::vector<float>& weights, bool daubUsed);
};

}  // namespace com::ostrevan::round
