#pragma once
// The owner of every time boost's timer: the boost kinds, so that rewards can name the boost
// they grant, the questions a round and the top bar ask, adding time and clearing ended boosts.
// The end of each boost lives in the profile's collections as Unix milliseconds (0: not
// running). The boost shop, pausing until the next round and the boost log entries arrive with
// the boost feature; until then no boost is ever paused.

#include <string>

#include "engine/core/date_time.h"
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
  /// Adds minutes to a timed boost: from now when it is not running or `overwrite` is set,
  /// else from its current end; announces the change. Types without a timer change nothing.
  void addMinutesByType(BoostType type, int minutes, bool overwrite);
  /// Clears every boost whose end has passed, announcing each; saves (with an upload) when any
  /// ended. An ended fast collect first hands its fill over to the normal rate.
  void checkExpirations(bool showToast);
  /// The next whole second after the boost's end (the epoch for a boost that is not running).
  engine::DateTime timerByType(BoostType type) const;

  using OnBoostExpired = engine::Event<BoostType, bool>;
  using OnBoostTimeAdded = engine::Event<BoostType, int>;
  using OnAllBoostsUnpaused = engine::Event<>;
  using OnBoostToggled = engine::Event<BoostType, bool>;
  OnBoostExpired BoostExpiredEvent;
  OnBoostTimeAdded BoostTimeAddedEvent;
  OnAllBoostsUnpaused AllBoostsUnpausedEvent;
  OnBoostToggled BoostToggledEvent;
};

class BoostManagerExtensions {
 public:
  /// The display name of a boost type ("Double XP", "Unlimited Powerups"...); empty for any
  /// value outside the twelve kinds.
  static std::string toString(BoostManager::BoostType type);
};

}  // namespace com::ostrevan::progression
