// Experience and levels, the hourly ticket bonus and the daily allowances of the profile.
//
// The hourly bonus is a reservoir read from the clock: `nextCollect` is the moment it is full
// at the normal rate; it was empty 40 minutes times the capacity before that, and holds one
// ticket per full wait since then, up to the capacity. Under the fast-collect boost the empty
// moment stays and each ticket takes 20 minutes.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/analytics/event_logger.h"
#include "game/data/profile_services.h"
#include "game/ui/sound_manager.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

using com::ostrevan::ui::Utils;
using engine::DateTime;
using engine::TimeSpan;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
double nowMs() { return Utils::ConvertToUnixTimestamp(DateTime::utcNow()); }
double nextLocalMidnightMs() { return Utils::nextMidnightFromDate(DateTime::now(), 1); }
// The sum is formed in 64 bits and then clamped, so a counter near the int limit stays there
// instead of overflowing: 2147483647 + 1 remains 2147483647.
int saturatingAdd(int a, int b) {
  long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// ---- Experience and levels ------------------------------------------------------------------

void UserInfo::setLevel(int value) {
  level = value;
  notifyUpdate(UserInfoData::LEVEL);
}

void UserInfo::setExperience(int value) {
  experience = value;
  checkLevelUp(false);
  notifyUpdate(UserInfoData::EXPERIENCE);
}

// Doubles the amount under the boost, lets setExperience settle any level-ups and then saves, so
// the save already holds the new level and the remainder. Returns the amount after doubling, not
// the one passed in.
int UserInfo::gainXp(int amount, bool allowMultiplier) {
  // The double-experience boost is running while its end time is set.
  if (allowMultiplier && collections.dXPTi > 0) amount = saturatingAdd(amount, amount);
  setExperience(saturatingAdd(experience, amount));
  save(false);
  return amount;
}

// The table is indexed by the level itself, so entry 0 is not read, and levels past the end keep
// using the last entry.
int UserInfo::requiredXp() const {
  // A level below 1 only comes from damaged data; it is read as level 1 rather than past the table.
  int index = std::clamp(level, 1, static_cast<int>(XP_THRESHOLDS.size()) - 1);
  return XP_THRESHOLDS[static_cast<std::size_t>(index)];
}

// A fraction, not a percentage: 150 of 200 points gives 0.75. `experience` counts progress inside
// the current level, since checkLevelUp subtracts each requirement it passes.
float UserInfo::experiencePercentage() const {
  return static_cast<float>(experience) / static_cast<float>(requiredXp());
}

// Spends experience until less than one requirement is left. If levels 3 and 4 require 100 and
// 150, then 270 points at level 3 end as level 5 with 20 points, a LevelChainStart of 4 and
// CurrentLevelIsPartOfChain true. LEVEL is notified for each level, but LevelUpEvent and the
// analytics run once, for the last.
void UserInfo::checkLevelUp(bool isLevelChain) {
  // Iterative form of the chain: each pass is one level; the closing steps run once, at the last.
  if (experience < requiredXp()) return;
  for (;;) {
    CurrentLevelIsPartOfChain = isLevelChain;
    // The requirement belongs to the level being left, so it has to be subtracted before the level
    // rises.
    experience -= requiredXp();
    level = saturatingAdd(level, 1);
    notifyUpdate(UserInfoData::LEVEL);
    if (!isLevelChain) LevelChainStart = level;
    // At the largest int the level cannot rise further, so the loop ends there and leaves the
    // remaining experience as it is.
    if (experience >= requiredXp() && level < std::numeric_limits<int>::max()) {
      isLevelChain = true;
      continue;
    }
    break;
  }
  notifyUpdate(UserInfoData::EXPERIENCE);

  std::map<std::string, std::string> params{{"Level", std::to_string(level)}, {"FirstSession", boolText(logins == 1)}};
  analytics::AnalyticsManager::LogEvent("LevelUp", params);
  analytics::AnalyticsManager::LogConversionEvent("LevelUp", params);
  if (level == 2 || level == 5 || level == 10)
    analytics::AnalyticsManager::LogConversionEvent("Level" + std::to_string(level), params);
  analytics::AnalyticsManager::SetUserProperty("Level", std::to_string(level));

  // The chain logging as well as the event depends on a listener being present; the LevelUp
  // analytics above do not.
  if (LevelUpEvent.hasSubscribers()) {
    if (CurrentLevelIsPartOfChain) {
      analytics::EventLogger::instance().logLevelChain(level, LevelChainStart);
      analytics::AnalyticsManager::LogEvent("MultiLevelChain", {{"StartLevel", std::to_string(LevelChainStart)}, {"EndLevel", std::to_string(level)}});
    } else {
      LevelChainStart = level;
    }
    LevelUpEvent.invoke(level);
  }
}

// Integer division makes steps of five levels: levels 6 to 9 give 50, level 12 gives (12 / 5) * 50
// = 100.
int UserInfo::levelUpBonusCoins() const { return level <= 5 ? 20 : (level / 5) * 50; }

int UserInfo::levelUpBonusPowerups() const { return (level == 2 || level % 5 == 0) ? 1 : 0; }

// ---- Hourly ticket bonus --------------------------------------------------------------------

int UserInfo::collectWaitMinutes() const { return collections.fCTi > 0 ? HALF_COLLECT_TIME : FULL_COLLECT_TIME; }

// A negative `_collectBonusMax` means not computed yet. The first read then fills it and also
// sends a COLLECT update; later reads return the stored number until updateMaxCollect runs again.
int UserInfo::collectBonusMax() {
  if (_collectBonusMax < 0) updateMaxCollect();
  return _collectBonusMax;
}

void UserInfo::updateMaxCollect() {
  // The two increases do not add up, the larger one counts: with 3 and 2 the base grows by 3.
  _collectBonusMax = BASE_COLLECT_AMOUNT + std::max(stamps.maxCollectIncrease(), getCollectIncreases());
  notifyUpdate(UserInfoData::COLLECT);
}

int UserInfo::getCollectIncreases() {
  int count = 0;
  for (const auto& [index, progress] : stamps.stampProgress())
    if (progress.done()) ++count;
  return count;
}

int UserInfo::fullCollectMinutes() { return collectBonusMax() * FULL_COLLECT_TIME; }

// The stored moment assumes the normal rate, so under the boost the time saved is taken off on
// reading. With capacity 5 the reservoir is full 200 minutes after empty, and 200 - 20 * 5 = 100
// is the boosted moment. The boost can therefore start or end without rewriting `nextCollect`.
double UserInfo::NextCollect() {
  if (collections.fCTi > 0) return nextCollect - static_cast<double>(HALF_COLLECT_TIME) * collectBonusMax() * 60000.0;
  return nextCollect;
}

void UserInfo::setNextCollect(double value) {
  nextCollect = value;
  notifyUpdate(UserInfoData::COLLECT);
}

DateTime UserInfo::nextCollectDateTime() { return Utils::FromUnixTimeMilliseconds(NextCollect()); }

// This is the empty moment, not the time of the last collect: a partial collect moves it forward
// only by the tickets taken. Both rates give the same result, since NextCollect and the wait
// change together.
DateTime UserInfo::lastCollectDateTime() {
  return nextCollectDateTime().addMinutes(-static_cast<double>(collectWaitMinutes()) * collectBonusMax());
}

bool UserInfo::collectReady() {
  return (DateTime::utcNow() - lastCollectDateTime()).totalMinutes() >= collectWaitMinutes();
}

float UserInfo::collectPercentage() {
  double minutes = (DateTime::utcNow() - lastCollectDateTime()).totalMinutes();
  double whole = static_cast<double>(collectWaitMinutes()) * collectBonusMax();
  // Avoids a division by zero when the capacity is 0.
  if (whole <= 0) return 0;
  return static_cast<float>(std::clamp(minutes / whole, 0.0, 1.0));
}

int UserInfo::collectBonusAmount() {
  // The fill fraction times the capacity, rounded down, counted in whole waits so that a
  // bonus exactly at a ticket's boundary is not lost to rounding.
  double minutes = (DateTime::utcNow() - lastCollectDateTime()).totalMinutes();
  int cap = collectBonusMax();
  // With a 40 minute wait, 130 minutes give floor(3.25) = 3 tickets. The clamp then turns an empty
  // moment in the future into 0 and a long absence into the capacity.
  double tickets = std::floor(minutes / collectWaitMinutes());
  return static_cast<int>(std::clamp(tickets, 0.0, static_cast<double>(cap)));
}

// Time to the next ticket, not to a full reservoir. Tickets complete at whole waits before the
// full moment, so the remainder is what is left: 70 minutes 30 seconds to full with a 40 minute
// wait gives 30 minutes 30 seconds.
TimeSpan UserInfo::nextCollectTimeSpan() {
  TimeSpan d = nextCollectDateTime() - DateTime::utcNow();
  long long minutes = static_cast<long long>(d.totalMinutes()) % collectWaitMinutes();
  return TimeSpan::fromMinutes(static_cast<double>(minutes)) + TimeSpan::fromSeconds(d.seconds());
}

void UserInfo::collectBonus() {
  if (!collectReady()) return;
  int amount = collectBonusAmount();
  setTickets(saturatingAdd(tickets, amount));
  collects = saturatingAdd(collects, 1);
  notifyUpdate(UserInfoData::COLLECT);

  int wait = collectWaitMinutes();
  // The remaining time comes from the old `nextCollect`, so it must be read before the new one is
  // written below.
  TimeSpan d = nextCollectDateTime() - DateTime::utcNow();
  long long m = static_cast<long long>(d.totalMinutes()) % wait;
  int s = d.seconds();
  int cap = collectBonusMax();
  DateTime now = DateTime::utcNow();
  // With capacity 5, a wait of 40 and 130 minutes grown, 3 tickets are paid, 70 minutes remain and
  // m is 30, so the new full moment is 30 + 200 - 40 = 190 minutes ahead. That puts the empty
  // moment 10 minutes back, the leftover of 130 - 120. The capacity term uses the normal wait even
  // under the boost, because `nextCollect` is kept at that rate.
  if (amount < cap) {
    // The part-grown next ticket keeps its progress.
    nextCollect = Utils::ConvertToUnixTimestamp(
        now.addMinutes(static_cast<double>(m + static_cast<long long>(FULL_COLLECT_TIME) * cap - wait)).addSeconds(s));
  } else {
    nextCollect = Utils::ConvertToUnixTimestamp(now.addMinutes(static_cast<double>(FULL_COLLECT_TIME) * cap));
  }
  notifyUpdate(UserInfoData::COLLECT);
  ui::SoundManager::playSound(ui::SoundManager::Sound::COLLECT);
  save(true);
  HourlyBonusCollectedEvent.invoke();

  analytics::AnalyticsManager::LogEvent("Collected_Bonus", {{"FirstSession", boolText(logins == 1)}, {"Amount", std::to_string(amount)}});
  analytics::EventLogger::instance().logTicketCollect(amount, getCollectIncreases());
}

// `percentage` is a fraction: 0.25 with capacity 5 puts the full moment 0.75 * 200 = 150 minutes
// ahead, at the normal rate.
void UserInfo::setFastCollectAsNextCollect(float percentage) {
  double minutes = (1.0 - static_cast<double>(percentage)) * FULL_COLLECT_TIME * collectBonusMax();
  nextCollect = Utils::ConvertToUnixTimestamp(DateTime::utcNow().addMinutes(minutes));
  notifyUpdate(UserInfoData::COLLECT);
  save(false);
}

void UserInfo::fixCollectTimeWizard(bool isHacker) {
  if (!_loggedIn) return;
  DateTime now = DateTime::utcNow();
  if (!isHacker) {
    nextCollect = Utils::ConvertToUnixTimestamp(now.addMinutes(static_cast<double>(FULL_COLLECT_TIME) * collectBonusMax()));
    notifyUpdate(UserInfoData::COLLECT);
  } else {
    // With capacity 5 and the normal rate the first ticket comes after 2880 - 200 + 40 = 2720
    // minutes. Setting today as the last login date below also keeps dailySpinAvailable false
    // until the next local day.
    nextCollect = Utils::ConvertToUnixTimestamp(now.addDays(2));
    notifyUpdate(UserInfoData::COLLECT);
    collections.setLastBonusLoginDate(DateTime::now());
    collections.setPowerSpinPurchasesAvailable(1);
    collections.dailySpinMultiplierIndex = 0;
  }
  save(false);
}

// ---- Daily allowances -----------------------------------------------------------------------

bool UserInfo::videoCollectReady() {
  // Asking also performs the daily renewal, so a call can change, save and notify both video
  // fields.
  double now = nowMs();
  if (_nextVideoReset - now > 24.0 * 3600 * 1000) {
    // The clock was turned back: today's video collects are gone.
    setNextVideoReset(nextLocalMidnightMs());
    setCollectVideosLeft(0);
  }
  // The branch above has moved the reset ahead again, so the count it cleared is not refilled here
  // in the same call. Missed days do not add up: the count is set to five, not raised by five.
  if (now >= _nextVideoReset) {
    setNextVideoReset(nextLocalMidnightMs());
    setCollectVideosLeft(5);
  }
  return _collectVideosLeft > 0;
}

void UserInfo::setCollectVideosLeft(int value) {
  _collectVideosLeft = value;
  save(true);
  notifyUpdate(UserInfoData::COLLECT_VIDEOS_LEFT);
}

void UserInfo::setNextVideoReset(double value) {
  _nextVideoReset = value;
  save(true);
  notifyUpdate(UserInfoData::NEXT_VIDEO_RESET);
}

DateTime UserInfo::nextVideoResetDateTime() const { return Utils::FromUnixTimeMilliseconds(_nextVideoReset); }

bool UserInfo::dailySpinAvailable() {
  auto last = collections.LastBonusLoginDate();
  // Without a stored date today is recorded, so the first spin becomes available on the next day.
  if (!last) {
    collections.setLastBonusLoginDate(DateTime::now());
    collections.ResetPowerSpins();
    return false;
  }
  // Calendar dates are compared, not 24 hours: 23:50 yesterday and 00:10 today already count as
  // one day.
  return (DateTime::now().date() - last->date()).totalDays() >= 1;
}

}  // namespace com::ostrevan::data
