#pragma once
// The owner of every time boost's timer. For now only the boost kinds live here, so that rewards
// can name the boost they grant, with the questions a round asks; the timers arrive with the
// boost feature, and until then no boost is ever active.

#include "engine/core/event.h"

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

  /// The manager of the lobby scene; none while it does not exist.
  static BoostManager* instance();
  BoostManager();
  ~BoostManager();
  BoostManager(const BoostManager&) = delete;
  BoostManager& operator=(const BoostManager&) = delete;

  /// True while the boost has an end time: its expiry stamp in the profile's collections is
  /// above 0 (a paused boost counts as active).
  bool activeByType(BoostType type) const;
  /// The player's switches of the switchable boosts; on unless switched off.
  bool autoDaubOn() const;
  bool daubHintOn() const;
  bool daubSecurityOn() const;
  bool unlimitedPowerupsOn() const;
  void addMinutesByType(BoostType type, int minutes, bool overwrite);

  using OnBoostToggled = engine::Event<BoostType, bool>;
  OnBoostToggled BoostToggledEvent;
};

}  // namespace com::ostrevan::progression
