/*
 * Runs the timed boosts on end stamps stored in the player's profile, with no timer of its own.
 * Every timer method reaches its stamp through endOf, and a stamp of 0 means not running. Time
 * passing does not end a boost by itself: checkExpirations has to be called to compare the stamps
 * with the clock, zero the passed ones and save. The on/off switches are separate and live in the
 * preference store.
 */
#include "game/progression/boost_manager.h"

#include <array>
#include <cmath>

#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::progression {

namespace {
BoostManager* g_instance = nullptr;

/// The profile's end stamp of a timed boost; none for the kinds without a timer.
double* endOf(BoostManager::BoostType type) {
  // The returned pointer leads straight into the profile, so writing through it changes the
  // player's data.
  auto& c = data::UserInfo::instance().collections;
  using T = BoostManager::BoostType;
  switch (type) {
    case T::DOUBLE_XP: return &c.dXPTi;
    case T::FAST_COLLECT: return &c.fCTi;
    case T::AUTO_DAUB: return &c.aDTi;
    case T::UNLIMITED_POWERUPS: return &c.uPTi;
    case T::DAUB_HINT: return &c.dHTi;
    case T::EXTRA_BALL: return &c.oMBTi;
    case T::DAUB_SECURITY: return &c.nMTi;
    case T::FAST_POWERUPS: return &c.fPTi;
    case T::EXTRA_CASH: return &c.eCTi;
    case T::EXTRA_LUCK: return &c.eLTi;
    case T::EXTRA_BUDDY_POINTS: return &c.eBPTi;
    // ACHIEVEMENT_RESET, INVALID and COUNT end up here, so callers must check for null.
    default: return nullptr;
  }
}

double nowMs() { return ui::Utils::ConvertToUnixTimestamp(engine::DateTime::utcNow()); }

}  // namespace

BoostManager* BoostManager::instance() { return g_instance; }
BoostManager::BoostManager() { g_instance = this; }
BoostManager::~BoostManager() {
  if (g_instance == this) g_instance = nullptr;
}

bool BoostManager::activeByType(BoostType type) const {
  const double* end = endOf(type);
  // The clock is not consulted: a boost whose end has passed still counts as active until
  // checkExpirations clears it.
  return end && *end > 0;
}

bool BoostManager::autoDaubOn() const { return platform::PreferenceStore::instance().getInt("autoDaub", 1) != 0; }

bool BoostManager::daubHintOn() const { return platform::PreferenceStore::instance().getInt("daubHint", 1) != 0; }

bool BoostManager::daubSecurityOn() const {
  return platform::PreferenceStore::instance().getInt("daubSecurity", 1) != 0;
}

bool BoostManager::unlimitedPowerupsOn() const {
  return platform::PreferenceStore::instance().getInt("unlimitedPowerups", 1) != 0;
}

void BoostManager::addMinutesByType(BoostType type, int minutes, bool overwrite) {
  double* end = endOf(type);
  if (!end) return;
  // Adding 5 minutes to a running end of 1,000,000 gives 1,300,000; with overwrite the same
  // 300,000 ms are counted from now.
  double from = (*end > 0 && !overwrite) ? *end : nowMs();
  *end = from + static_cast<double>(minutes) * 60000.0;
  BoostTimeAddedEvent.invoke(type, minutes);
}

void BoostManager::checkExpirations(bool showToast) {
  auto& user = data::UserInfo::instance();
  double now = nowMs();
  bool any = false;
  for (int i = 0; i < static_cast<int>(BoostType::COUNT); ++i) {
    auto type = static_cast<BoostType>(i);
    double* end = endOf(type);
    // An end exactly equal to now counts as expired.
    if (!end || *end <= 0 || *end > now) continue;
    // The bonus keeps the fill it reached at the boosted rate and goes on at the normal one.
    if (type == BoostType::FAST_COLLECT) user.setFastCollectAsNextCollect(user.collectPercentage());
    *end = 0;
    any = true;
    // Raised after the stamp is zeroed, so a listener asking activeByType gets false.
    BoostExpiredEvent.invoke(type, showToast);
  }
  // One save after the loop covers all boosts that ended in this pass.
  if (any) user.save(true);
}

engine::DateTime BoostManager::timerByType(BoostType type) const {
  const double* end = endOf(type);
  if (!end || *end <= 0) return engine::DateTime::unixEpoch();
  // Always moves forward, even from a whole second: 12,345 and 12,000 both give 13,000.
  double nextSecond = (std::floor(*end / 1000.0) + 1.0) * 1000.0;
  return ui::Utils::FromUnixTimeMilliseconds(nextSecond);
}

std::string BoostManagerExtensions::toString(BoostManager::BoostType type) {
  // Indexed by the enum's value, so the order must follow BoostType from 0 to 11.
  static const std::array<const char*, 12> kNames = {
      "Achievement Reset", "Double XP",     "Fast Collect", "Auto Daub",  "Unlimited Powerups", "Daub Hint",
      "Extra Ball",        "Daub Security", "Fast Powerups", "Extra Coins", "Extra Luck",        "Double Buddy Points"};
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)] : std::string();
}

}  // namespace com::ostrevan::progression
