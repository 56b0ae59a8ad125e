#include "game/social/leaderboard_manager.h"

namespace com::ostrevan::social {

namespace {
LeaderboardManager* g_instance = nullptr;
}

LeaderboardManager* LeaderboardManager::instance() { return g_instance; }
LeaderboardManager::LeaderboardManager() { g_instance = this; }
LeaderboardManager::~LeaderboardManager() {
  if (g_instance == this) g_instance = nullptr;
}

int LeaderboardManager::incrementScore(int /*score*/) { return 0; }

void LeaderboardManager::handleLocalGameBingo(int /*botIndex*/) {}

void LeaderboardManager::refundLeaderboardScore(int /*score*/) {}

}  // namespace com::ostrevan::social
