/*
 * Gives access to the current achievement manager through a non-owning pointer that the
 * constructor sets and the destructor clears, and spreads one trait report over four trait names.
 */
#include "game/progression/achievement_manager.h"

namespace com::ostrevan::progression {

namespace {
AchievementManager* g_instance = nullptr;
}

AchievementManager* AchievementManager::instance() { return g_instance; }

AchievementManager::AchievementManager() { g_instance = this; }

AchievementManager::~AchievementManager() {
  // If a newer manager was constructed before this one is destroyed, the pointer already names the
  // newer one and must stay.
  if (g_instance == this) g_instance = nullptr;
}

void AchievementManager::tryCompleteAchievement(const std::string& /*trait*/,
                                                const data::LocationContext* /*location*/) {
  if (!_initialized) return;
}

void AchievementManager::tryFullCompleteAchievement(const std::string& trait, const data::LocationContext* location) {
  tryCompleteAchievement(trait, location);
  tryCompleteAchievement(trait + "_1", location);
  tryCompleteAchievement(trait + "_2", location);
  tryCompleteAchievement(trait + "_3", location);
}

}  // namespace com::ostrevan::progression
