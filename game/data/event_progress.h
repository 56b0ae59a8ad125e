/*
 * Holds plain value records whose members are handed, key by key, to a visitor passed into fields.
 * The visitor gets each member by reference, so the same function can serve for both reading and
 * writing. Each kind of event extends a common base and visits the base members before its own,
 * and EventProgress gathers one record of each kind. Nothing here checks or limits the values;
 * that is left to the code that uses them.
 */
#pragma once
// The player's saved progress in the live events, one record per kind of content event, kept in
// the profile's extended collections under "_eventProgress". The live-event feature adds the
// rules; the records and their saved keys live here so that every profile keeps them whole.

#include <string>
#include <vector>

#include "game/data/vip_tier.h"

namespace com::ostrevan::data {

/// Progress on one achievement of an event.
struct EventAchievementProgressContext {
  std::string _id;
  int _progress = 0;
  int _completionCount = 0;
  bool _complete = false;
  bool _collected = false;

  // The key strings tie saved data to the members. A member may be renamed freely, but changing
  // its key cuts it off from values saved under the old one.
  template <class V>
  void fields(V& v) {
    v("_id", _id);
    v("_progress", _progress);
    v("_completionCount", _completionCount);
    v("_complete", _complete);
    v("_collected", _collected);
  }
  bool operator==(const EventAchievementProgressContext&) const = default;
};

/// The base of every event's saved progress.
struct EventProgressContext {
  // The values are separate bits, so they can be combined: OPENED_EVENT with MAIN_ACTION is 5. As
  // a scoped enum it needs casts to int for that, and a further flag would take 8.
  enum class EngagementFlags : int { NONE = 0, OPENED_EVENT = 1, GAINED_CURRENCY = 2, MAIN_ACTION = 4 };
  enum class ProgressFlags : int { NONE = 0, GAVE_INITIAL_CURRENCY = 1 };

  std::vector<int> _c;
  std::vector<EventAchievementProgressContext> _achievementProgress;
  std::string _md5;
  EngagementFlags _engagementFlags = EngagementFlags::NONE;
  ProgressFlags _progressFlags = ProgressFlags::NONE;
  // Starts at BRONZE rather than NONE, so the default cannot be told apart from a recorded bronze
  // tier.
  VIPTier _startingVipTier = VIPTier::BRONZE;
  double _lastMainEngagementUTC = 0;

  // Kept apart from fields because each derived record declares its own fields, which hides this
  // one. A derived record that did not call baseFields would leave the common members out of the
  // visit.
  template <class V>
  void baseFields(V& v) {
    v("_c", _c);
    v("_achievementProgress", _achievementProgress);
    v("_md5", _md5);
    v("_engagementFlags", _engagementFlags);
    v("_progressFlags", _progressFlags);
    v("_startingVipTier", _startingVipTier);
    v("_lastMainEngagementUTC", _lastMainEngagementUTC);
  }
  // A template cannot be virtual, so visiting a derived record through a reference to this base
  // covers the common members only.
  template <class V>
  void fields(V& v) {
    baseFields(v);
  }
  /// The event has nothing left to play; each kind of event decides with its own rules.
  bool completelyFinished() const { return false; }
  bool operator==(const EventProgressContext&) const = default;
};

struct HatchEventProgressContext : EventProgressContext {
  int _xp = 0;
  int _level = 0;
  int _roundsPlayed = 0;

  template <class V>
  void fields(V& v) {
    baseFields(v);
    v("_xp", _xp);
    v("_level", _level);
    v("_roundsPlayed", _roundsPlayed);
  }
  // The defaulted comparison includes the base part, so two records with equal counters still
  // differ when, for example, their _engagementFlags differ.
  bool operator==(const HatchEventProgressContext&) const = default;
};

struct AttendanceEventProgressContext : EventProgressContext {
  double _nextCollectUTC = 0;
  int _normalDaysCollected = 0;
  int _daysPurchased = 0;
  int _purchasedDaysToCollectOnSpecial = 0;
  int _specialDaysCollected = 0;
  bool _purchasedSpecial = false;

  // A new member needs a line here as well as its declaration; the defaulted comparison picks it
  // up without one, but the visitor does not.
  template <class V>
  void fields(V& v) {
    baseFields(v);
    v("_nextCollectUTC", _nextCollectUTC);
    v("_normalDaysCollected", _normalDaysCollected);
    v("_daysPurchased", _daysPurchased);
    v("_purchasedDaysToCollectOnSpecial", _purchasedDaysToCollectOnSpecial);
    v("_specialDaysCollected", _specialDaysCollected);
    v("_purchasedSpecial", _purchasedSpecial);
  }
  bool operator==(const AttendanceEventProgressContext&) const = default;
};

struct MarketplaceEventProgressContext : EventProgressContext {
  enum class FtuxFlags : int { NONE = 0, CLICK_PROGRESS = 1, SHOW_REWARDS = 2, SHOW_THIRD_MILESTONE = 4 };

  FtuxFlags _ftuxFlags = FtuxFlags::NONE;
  // Order and duplicates count when records are compared: squares 3, 5 and squares 5, 3 make two
  // records unequal.
  std::vector<int> _collectedSquares;
  int _jackpot = 0;
  int _currentIndex = 0;
  int _currentRoll = 0;
  int _lastMilestoneComplete = 0;
  std::vector<int> _milestonesCollected;

  template <class V>
  void fields(V& v) {
    baseFields(v);
    v("_ftuxFlags", _ftuxFlags);
    v("_collectedSquares", _collectedSquares);
    v("_jackpot", _jackpot);
    v("_currentIndex", _currentIndex);
    v("_currentRoll", _currentRoll);
    v("_lastMilestoneComplete", _lastMilestoneComplete);
    v("_milestonesCollected", _milestonesCollected);
  }
  bool operator==(const MarketplaceEventProgressContext&) const = default;
};

struct BundleSaleEventProgressContext : EventProgressContext {
  // Belongs to the type, not to a record, so it is neither visited nor compared, and the lists
  // below are not cut to this length.
  static constexpr int MAX_COUNT = 7;

  // Keys and values are two independent lists, and nothing in this record keeps their lengths
  // equal. Code that pairs them by index must change both together.
  std::vector<std::string> _purchaseKeys;
  std::vector<int> _purchaseValues;
  std::vector<std::string> _openedNames;

  template <class V>
  void fields(V& v) {
    baseFields(v);
    v("_purchaseKeys", _purchaseKeys);
    v("_purchaseValues", _purchaseValues);
    v("_openedNames", _openedNames);
  }
  bool operator==(const BundleSaleEventProgressContext&) const = default;
};

struct DaubCollectEventProgressContext : EventProgressContext {
  int _currencyTurnedIn = 0;
  int _currentMilestoneIndex = 0;

  template <class V>
  void fields(V& v) {
    baseFields(v);
    v("_currencyTurnedIn", _currencyTurnedIn);
    v("_currentMilestoneIndex", _currentMilestoneIndex);
  }
  bool operator==(const DaubCollectEventProgressContext&) const = default;
};

/// One progress record per content event type.
struct EventProgress {
  // The records are held by value, so each one exists with its defaults even for an event the
  // player has never opened.
  HatchEventProgressContext _hatchEventProgress;
  AttendanceEventProgressContext _attendanceEventProgress;
  MarketplaceEventProgressContext _marketplaceEventProgress;
  BundleSaleEventProgressContext _bundleSaleEventProgress;
  DaubCollectEventProgressContext _daubCollectEventProgress;

  // Each record is visited under its own key, which keeps apart the base keys they share, such as
  // "_c". A new kind of event needs both a member above and a line here.
  template <class V>
  void fields(V& v) {
    v("_hatchEventProgress", _hatchEventProgress);
    v("_attendanceEventProgress", _attendanceEventProgress);
    v("_marketplaceEventProgress", _marketplaceEventProgress);
    v("_bundleSaleEventProgress", _bundleSaleEventProgress);
    v("_daubCollectEventProgress", _daubCollectEventProgress);
  }
  bool operator==(const EventProgress&) const = default;
};

}  // namespace com::ostrevan::data
