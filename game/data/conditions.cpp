/*
 * Decides whether a player belongs to a server-defined audience and whether the clock fits its
 * time window. The profile's facts are copied into an Audience, each Condition tests them, and
 * ConditionalizedContext needs just one matching condition. Windows are converted on first use and
 * then cached, so later changes must go through the setters or a fresh read of the record.
 */
#include "game/data/conditions.h"

#include <algorithm>

#include "game/data/user_info.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

using engine::DateTime;
using engine::DateTimeKind;
using ui::Utils;

Audience Audience::fromProfile() {
  UserInfo& profile = UserInfo::instance();
  Audience a;
  a.level = profile.level;
  a.userGroup = profile.userGroup;
  a.purchases = profile.purchases;
  a.vipTier = profile.vipTier;
  a.tags = profile.Tags();
  return a;
}

double Condition::nowUnixMs() { return Utils::ConvertToUnixTimestamp(DateTime::utcNow()); }

namespace {
// A class outside 0 to 4 admits everyone. A Condition starts with class 0, so a record that never
// sets the field admits only players without purchases.
bool purchasesAdmitted(int purchaserType, int purchases) {
  switch (purchaserType) {
    case 0: return purchases == 0;                     // NOT_A_PURCHASER
    case 1: return purchases != 0;                     // PURCHASER
    case 2: return purchases >= 1 && purchases <= 9;   // SMALL_PURCHASER
    case 3: return purchases >= 10 && purchases <= 20; // MINNOW
    case 4: return purchases >= 20;                    // WHALE
    default: return true;
  }
}

bool hasTag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The wall-clock reading of a UTC instant, taken as the same reading on the device's clock.
double asDeviceTime(double unixMs) {
  DateTime utc = Utils::FromUnixTimeMilliseconds(unixMs, true);
  // On a device five hours behind UTC, 18:00 UTC becomes 18:00 local time, which is 23:00 UTC.
  // Milliseconds are dropped.
  DateTime local = DateTime::make(utc.year(), utc.month(), utc.day(), utc.hour(), utc.minute(), utc.second(), 0,
                                  DateTimeKind::Local);
  return Utils::ConvertToUnixTimestamp(local);
}
}  // namespace

// Each limit has its own value for "no limit": 0 for levels, NONE (-1) for user group and
// purchaser class, VIPTier::NONE for tiers. Bounds are inclusive, so levels 10 to 20 admit 20 and
// refuse 21. Every included tag is required, and a single excluded tag refuses the player.
bool Condition::isMetBy(const Audience& a) const {
  if (maxLevel != 0 && a.level > maxLevel) return false;
  if (minLevel != 0 && a.level < minLevel) return false;
  if (ugMin != NONE && a.userGroup < ugMin) return false;
  if (ugMax != NONE && a.userGroup > ugMax) return false;
  if (purchaserType != NONE && !purchasesAdmitted(purchaserType, a.purchases)) return false;
  if (vipMinLevel != VIPTier::NONE && a.vipTier < vipMinLevel) return false;
  if (vipMaxLevel != VIPTier::NONE && a.vipTier > vipMaxLevel) return false;
  for (const auto& tag : tagsInclude)
    if (!hasTag(a.tags, tag)) return false;
  for (const auto& tag : tagsExclude)
    if (hasTag(a.tags, tag)) return false;
  return true;
}

void Condition::forgetConversion() {
  _convertedToDeviceTime = false;
  _startDateTime.reset();
  _endDateTime.reset();
}

// Once this has run, writing utcStartAt, utcEndAt or useDeviceTime directly does not move the
// converted window until forgetConversion is called.
void Condition::convertToDeviceTime() {
  if (_convertedToDeviceTime) return;
  _effectiveStartMs = useDeviceTime ? asDeviceTime(utcStartAt) : utcStartAt;
  _effectiveEndMs = useDeviceTime ? asDeviceTime(utcEndAt) : utcEndAt;
  _convertedToDeviceTime = true;
}

double Condition::StartUtc() {
  convertToDeviceTime();
  return _effectiveStartMs;
}

double Condition::EndUtc() {
  convertToDeviceTime();
  return _effectiveEndMs;
}

void Condition::setStartUtc(double unixMs) {
  convertToDeviceTime();
  utcStartAt = unixMs;
  _effectiveStartMs = useDeviceTime ? asDeviceTime(unixMs) : unixMs;
  // Without this, startDateTime would keep returning the old start.
  _startDateTime.reset();
}

void Condition::setEndUtc(double unixMs) {
  convertToDeviceTime();
  utcEndAt = unixMs;
  _effectiveEndMs = useDeviceTime ? asDeviceTime(unixMs) : unixMs;
  _endDateTime.reset();
}

DateTime Condition::startDateTime() {
  if (!_startDateTime) _startDateTime = Utils::FromUnixTimeMilliseconds(StartUtc(), true);
  return *_startDateTime;
}

DateTime Condition::endDateTime() {
  if (!_endDateTime) _endDateTime = Utils::FromUnixTimeMilliseconds(EndUtc(), true);
  return *_endDateTime;
}

bool Condition::isActiveAndMetAt(double nowMs, const Audience& audience) {
  if (hasTimeWindow()) {
    convertToDeviceTime();
    if (nowMs < _effectiveStartMs || nowMs > _effectiveEndMs) return false;
  }
  return isMetBy(audience);
}

bool Condition::isUpcomingAndMetAt(double nowMs, const Audience& audience) {
  if (hasTimeWindow()) {
    convertToDeviceTime();
    // At exactly the start a condition is both upcoming and active, as both tests include that
    // moment. Without a window the time is ignored and the audience alone decides.
    if (nowMs > _effectiveStartMs) return false;
  }
  return isMetBy(audience);
}

bool ConditionalizedContext::anyConditionsActiveAndMet() {
  // An empty list means open to everyone here and in anyConditionsMet, whereas
  // anyConditionsUpcomingAndMet returns false and activeCondition returns null for it.
  if (conditions.empty()) return true;
  const Audience a = Audience::fromProfile();
  const double now = Condition::nowUnixMs();
  for (auto& c : conditions)
    if (c.isActiveAndMetAt(now, a)) return true;
  return false;
}

bool ConditionalizedContext::anyConditionsMet() {
  if (conditions.empty()) return true;
  const Audience a = Audience::fromProfile();
  for (auto& c : conditions)
    if (c.isMetBy(a)) return true;
  return false;
}

bool ConditionalizedContext::anyConditionsUpcomingAndMet() {
  const Audience a = Audience::fromProfile();
  const double now = Condition::nowUnixMs();
  for (auto& c : conditions)
    if (c.isUpcomingAndMetAt(now, a)) return true;
  return false;
}

// The result points into the conditions vector, so adding or removing conditions can invalidate
// it.
Condition* ConditionalizedContext::activeCondition() {
  const Audience a = Audience::fromProfile();
  const double now = Condition::nowUnixMs();
  for (auto& c : conditions)
    if (c.isActiveAndMetAt(now, a)) return &c;
  return nullptr;
}

Condition* ConditionalizedContext::nextUpcomingCondition() {
  const Audience a = Audience::fromProfile();
  const double now = Condition::nowUnixMs();
  Condition* best = nullptr;
  double bestDiff = 0;
  for (auto& c : conditions) {
    if (!c.isUpcomingAndMetAt(now, a)) continue;
    // Starts still ahead give negative differences: with now at 1000, starts of 1500 and 3000 give
    // -500 and -2000, and the smaller, -2000, wins. On a tie the earlier entry stays.
    const double diff = now - c.StartUtc();
    if (!best || diff < bestDiff) {
      best = &c;
      bestDiff = diff;
    }
  }
  return best;
}

}  // namespace com::ostrevan::data
