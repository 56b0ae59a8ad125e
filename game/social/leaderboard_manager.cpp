/*
 * Works out the state of the leaderboard period from the group stored in the user's profile, and
 * decides whether a finished board may be shown. The status is computed afresh on each call and
 * nothing is cached here, so isCompleteAndCanShow() follows the profile at once. The score calls
 * ignore their argument and change nothing.
 */
#include "game/social/leaderboard_manager.h"

#include "game/data/user_info.h"
#include "game/shell/main_game.h"
#include "game/ui/utils.h"

namespace com::ostrevan::social {

namespace {
LeaderboardManager* g_instance = nullptr;
}

LeaderboardManager* LeaderboardManager::instance() { return g_instance; }
LeaderboardManager::LeaderboardManager() { g_instance = this; }
// Clears the pointer only while it still names this object, so destroying an older manager after a
// newer one was constructed leaves the newer one reachable.
LeaderboardManager::~LeaderboardManager() {
  if (g_instance == this) g_instance = nullptr;
}

LeaderboardManager::LeaderboardStatus LeaderboardManager::getLeaderboardStatus() const {
  const auto& group = data::UserInfo::instance().leaderboards;
  if (!group._players || static_cast<int>(group._players->size()) != LEADERBOARD_COUNT || group._ts == 0)
    return LeaderboardStatus::FLUSH;
  engine::DateTime reset = ui::Utils::FromLocalTimeMilliseconds(group._ts);
  engine::DateTime now = engine::DateTime::now();
  // A reset 30 hours ahead gives FLUSH and one 5 hours ahead gives VALID; exactly 24.0 hours still
  // counts as VALID.
  if (now < reset) return (reset - now).totalHours() > 24.0 ? LeaderboardStatus::FLUSH : LeaderboardStatus::VALID;
  return LeaderboardStatus::FINISHED;
}

bool LeaderboardManager::isCompleteAndCanShow() const {
  if (getLeaderboardStatus() != LeaderboardStatus::FINISHED) return false;
  if (data::UserInfo::instance().Level() <= 2) return false;
  auto* game = system::MainGame::instance();
  if (!game) return false;
  auto net = game->internetStatus();
  return net == system::MainGame::InternetStatus::CONNECTED_NORMAL ||
         net == system::MainGame::InternetStatus::CONNECTED_TIME_WIZARD;
}

int LeaderboardManager::incrementScore(int /*score*/) { return 0; }

void LeaderboardManager::handleLocalGameBingo(int /*botIndex*/) {}

void LeaderboardManager::refundLeaderboardScore(int /*score*/) {}

}  // namespace com::ostrevan::social
