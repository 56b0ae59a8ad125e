#pragma once
// Server-defined audiences. A Condition says which players see something (level range, user-group
// range, purchaser class, VIP tier range, required and excluded tags) and, optionally, when (a
// time window). ConditionalizedContext is the base of every server record shown only while one
// of its conditions holds: live events, mailbox messages, store templates, experiments and
// lapsed-player notification series.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::data {

/// The facts about a player that an audience test reads; normally taken from the profile.
struct Audience {
  int level = 1;
  int userGroup = 0;
  int purchases = 0;
  VIPTier vipTier = VIPTier::BRONZE;
  std::vector<std::string> tags;

  /// The current profile's facts.
  static Audience fromProfile();
};

class Condition {
 public:
  static constexpr int NONE = -1;

  int Id() const { return id; }
  int UgMin() const { return ugMin; }
  int UgMax() const { return ugMax; }
  int MinLevel() const { return minLevel; }
  void setMinLevel(int value) { minLevel = value; }
  int MaxLevel() const { return maxLevel; }
  void setMaxLevel(int value) { maxLevel = value; }
  /// The purchaser class admitted (UserInfo::PurchaserStatus values; -1 admits everyone).
  int PurchaserType() const { return purchaserType; }
  void setPurchaserType(int value) { purchaserType = value; }
  VIPTier vipMinTier() const { return vipMinLevel; }
  VIPTier vipMaxTier() const { return vipMaxLevel; }

  /// Start and end of the window in Unix milliseconds, on the player's clock where the
  /// condition asks for device time. The setters take server values.
  double StartUtc();
  void setStartUtc(double unixMs);
  double EndUtc();
  void setEndUtc(double unixMs);
  engine::DateTime startDateTime();
  engine::DateTime endDateTime();

  /// The window is set only when both ends are above 0.
  bool hasTimeWindow() const { return utcStartAt > 0 && utcEndAt > 0; }

  bool isMet() const { return isMetBy(Audience::fromProfile()); }
  bool isActiveAndMet() { return isActiveAndMetAt(nowUnixMs(), Audience::fromProfile()); }
  bool isUpcomingAndMet() { return isUpcomingAndMetAt(nowUnixMs(), Audience::fromProfile()); }

  /// The same tests with the player's facts and the clock given.
  bool isMetBy(const Audience& audience) const;
  bool isActiveAndMetAt(double nowMs, const Audience& audience);
  bool isUpcomingAndMetAt(double nowMs, const Audience& audience);

  static double nowUnixMs();

  // Serialised fields, in their wire order.
  int id = 0;
  int ugMin = -1;
  int ugMax = -1;
  int minLevel = 0;
  int maxLevel = 0;
  std::vector<std::string> tagsInclude;
  std::vector<std::string> tagsExclude;
  double utcStartAt = 0;
  double utcEndAt = 0;
  int purchaserType = 0;
  VIPTier vipMinLevel = VIPTier::NONE;
  VIPTier vipMaxLevel = VIPTier::NONE;
  bool useDeviceTime = false;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("ugMin", ugMin);
    v("ugMax", ugMax);
    v("minLevel", minLevel);
    v("maxLevel", maxLevel);
    v("tagsInclude", tagsInclude);
    v("tagsExclude", tagsExclude);
    v("utcStartAt", utcStartAt);
    v("utcEndAt", utcEndAt);
    v("purchaserType", purchaserType);
    v("vipMinLevel", vipMinLevel);
    v("vipMaxLevel", vipMaxLevel);
    v("useDeviceTime", useDeviceTime);
  }
  /// A record read again starts from the server values: any earlier conversion is forgotten.
  void onAfterDeserialize() { forgetConversion(); }

 private:
  void convertToDeviceTime();
  void forgetConversion();

  // Not saved: the window as the player's clock sees it, worked out once per record, so the
  // server's values above stay as they came and a saved record is never shifted twice.
  bool _convertedToDeviceTime = false;
  double _effectiveStartMs = 0;
  double _effectiveEndMs = 0;
  std::optional<engine::DateTime> _startDateTime;
  std::optional<engine::DateTime> _endDateTime;
};

class ConditionalizedContext {
 public:
  virtual ~ConditionalizedContext() = default;

  std::vector<Condition>& Conditions() { return conditions; }
  const std::vector<Condition>& Conditions() const { return conditions; }

  virtual bool anyConditionsActiveAndMet();
  virtual bool anyConditionsMet();
  virtual bool anyConditionsUpcomingAndMet();
  /// The first condition that is active and met; none otherwise.
  virtual Condition* activeCondition();
  /// Of the upcoming conditions that are met, the one with the latest start; none otherwise.
  virtual Condition* nextUpcomingCondition();

  std::vector<Condition> conditions;

  template <class V>
  void fields(V& v) {
    v("conditions", conditions);
  }
};

}  // namespace com::ostrevan::data
