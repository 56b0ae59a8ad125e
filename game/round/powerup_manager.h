#pragma once
// The powerup meter of a round. For now only the powerup kinds live here, which the round's
// events name; the meter arrives with the round's powerups.

namespace com::ostrevan::round {

class PowerupManager {
 public:
  enum class Powerup : int { DAUB = 0, DOUBLE_DAUB = 1, COIN = 2, CHEST = 3, TICKET = 4, INSTA_WIN = 5, XP = 6 };
};

}  // namespace com::ostrevan::round
