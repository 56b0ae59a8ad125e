#pragma once
// The owner of every time boost's timer. For now only the boost kinds live here, so that rewards
// can name the boost they grant; the timers arrive with the boost feature.

namespace com::ostrevan::progression {

class BoostManager {
 public:
  enum class BoostType : int {
    INVALID = -1,
    ACHIEVEMENT_RESET = 0,
    DOUBLE_XP = 1,
    FAST_COLLECT = 2,
    AUTO_DAUB = 3,
    UNLIMITED_POWERUPS = 4,
    DAUB_HINT = 5,
    EXTRA_BALL = 6,
    DAUB_SECURITY = 7,
    FAST_POWERUPS = 8,
    EXTRA_CASH = 9,
    EXTRA_LUCK = 10,
    EXTRA_BUDDY_POINTS = 11,
    COUNT = 12,
  };
};

}  // namespace com::ostrevan::progression
