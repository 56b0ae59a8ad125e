#include "game/progression/boost_manager.h"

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

bool BoostManager::activeByType(BoostType /*type*/) const { return false; }

bool BoostManager::autoDaubOn() const { return platform::PreferenceStore::instance().getInt("autoDaub", 1) != 0; }

bool BoostManager::daubHintOn() const { return platform::PreferenceStore::instance().getInt("daubHint", 1) != 0; }

void BoostManager::addMinutesByType(BoostType /*type*/, int /*minutes*/, bool /*overwrite*/) {}

}  // namespace com::ostrevan::progression
