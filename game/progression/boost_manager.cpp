#include "game/progression/boost_manager.h"

#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::progression {

namespace {
BoostManager* g_instance = nullptr;
}

BoostManager* BoostManager::instance() { return g_instance; }
BoostManager::BoostManager() { g_instance = this; }
BoostManager::~BoostManager() {
  if (g_instance == this) g_instance = nullptr;
}

bool BoostManager::activeByType(BoostType type) const {
  const auto& c = data::UserInfo::instance().collections;
  switch (type) {
    case BoostType::DOUBLE_XP: return c.dXPTi > 0;
    case BoostType::FAST_COLLECT: return c.fCTi > 0;
    case BoostType::AUTO_DAUB: return c.aDTi > 0;
    case BoostType::UNLIMITED_POWERUPS: return c.uPTi > 0;
    case BoostType::DAUB_HINT: return c.dHTi > 0;
    case BoostType::EXTRA_BALL: return c.oMBTi > 0;
    case BoostType::DAUB_SECURITY: return c.nMTi > 0;
    case BoostType::FAST_POWERUPS: return c.fPTi > 0;
    case BoostType::EXTRA_CASH: return c.eCTi > 0;
    case BoostType::EXTRA_LUCK: return c.eLTi > 0;
    case BoostType::EXTRA_BUDDY_POINTS: return c.eBPTi > 0;
    default: return false;
  }
}

bool BoostManager::autoDaubOn() const { return platform::PreferenceStore::instance().getInt("autoDaub", 1) != 0; }

bool BoostManager::daubHintOn() const { return platform::PreferenceStore::instance().getInt("daubHint", 1) != 0; }

bool BoostManager::daubSecurityOn() const {
  return platform::PreferenceStore::instance().getInt("daubSecurity", 1) != 0;
}

bool BoostManager::unlimitedPowerupsOn() const {
  return platform::PreferenceStore::instance().getInt("unlimitedPowerups", 1) != 0;
}

void BoostManager::addMinutesByType(BoostType /*type*/, int /*minutes*/, bool /*overwrite*/) {}

}  // namespace com::ostrevan::progression
