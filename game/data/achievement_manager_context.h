#pragma once
// The player's achievement state as the profile saves it ("achievementStats"): the compact
// saved forms of the three dailies and fifteen weeklies, the awardometer counters and the
// parked weekly progress. The progression feature owns the rules; the profile flattens the
// parked-progress dictionary into "_storedProgressList" before a save and rebuilds it after a
// restore.

#include <map>
#include <string>
#include <vector>

namespace com::ostrevan::data {

struct LeanAchievementContext {
  std::string _trait;
  /// LocationContext::Location value.
  int _location = 0;
  bool _complete = false;
  int _currentProgress = 0;
  bool _skipEventLocations = false;

  template <class V>
  void fields(V& v) {
    v("_trait", _trait);
    v("_location", _location);
    v("_complete", _complete);
    v("_currentProgress", _currentProgress);
    v("_skipEventLocations", _skipEventLocations);
  }
  bool operator==(const LeanAchievementContext&) const = default;
};

struct WeeklyAchievementSaveContext {
  std::string _i;
  int _p = 0;
  int _c = 0;

  template <class V>
  void fields(V& v) {
    v("_i", _i);
    v("_p", _p);
    v("_c", _c);
  }
  bool complete() const { return _c != 0; }
  bool operator==(const WeeklyAchievementSaveContext&) const = default;
};

struct AchievementManagerContext {
  std::vector<LeanAchievementContext> _currentAchievements;
  int _totalAwardometerPoints = 0;
  int _awardometerCurrentCollects = 0;
  double _awardometerTimestamp = 0;
  std::vector<WeeklyAchievementSaveContext> _weeklyAchievements;
  double _weeklyTimestamp = 0;
  std::vector<std::string> _storedProgressList;
  /// Not saved: trait -> parked count, flattened into `_storedProgressList`.
  std::map<std::string, int> storedWeeklyAchievementProgress;

  template <class V>
  void fields(V& v) {
    v("_currentAchievements", _currentAchievements);
    v("_totalAwardometerPoints", _totalAwardometerPoints);
    v("_awardometerCurrentCollects", _awardometerCurrentCollects);
    v("_awardometerTimestamp", _awardometerTimestamp);
    v("_weeklyAchievements", _weeklyAchievements);
    v("_weeklyTimestamp", _weeklyTimestamp);
    v("_storedProgressList", _storedProgressList);
  }
  bool operator==(const AchievementManagerContext&) const = default;
};

}  // namespace com::ostrevan::data
