#pragma once
// The daily and weekly achievements: features report progress by trait and room, and the
// round listens to what advanced or completed while it ran. Until achievements are loaded
// (there are none yet) a report advances nothing.

#include <string>

#include "engine/core/event.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::progression {

struct BaseAchievementContext {
  virtual ~BaseAchievementContext() = default;
};

struct AchievementContext : BaseAchievementContext {
  enum class Difficulty : int { EASY = 0, MEDIUM = 1, HARD = 2 };
  Difficulty difficulty = Difficulty::EASY;
};

struct WeeklyAchievementContext : BaseAchievementContext {
  std::string uniqueID;
};

class AchievementManager {
 public:
  /// The manager of the lobby scene; none while it does not exist.
  static AchievementManager* instance();
  AchievementManager();
  ~AchievementManager();
  AchievementManager(const AchievementManager&) = delete;
  AchievementManager& operator=(const AchievementManager&) = delete;

  bool initialized() const { return _initialized; }

  /// Adds progress to the achievements of that trait for that room (or for any room).
  void tryCompleteAchievement(const std::string& trait, const data::LocationContext* location);
  /// The trait, then the trait followed by "_1", "_2" and "_3".
  void tryFullCompleteAchievement(const std::string& trait, const data::LocationContext* location);

  engine::Event<const AchievementContext&> AchievementCompletedEvent;
  engine::Event<const BaseAchievementContext&> AchievementIncrementedEvent;
  engine::Event<const WeeklyAchievementContext&> WeeklyAchievementCompletedEvent;

 private:
  bool _initialized = false;
};

}  // namespace com::ostrevan::progression
