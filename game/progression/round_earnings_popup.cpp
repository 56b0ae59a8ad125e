#include "game/progression/round_earnings_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/data/user_info.h"
#include "game/round/round_earnings_context.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::progression {

using system::MainGame;

bool RoundEarningsPopup::open(const round::RoundEarningsContext&) {
  MainGame* game = MainGame::instance();
  if (!game || !game->gameObject()) return false;
  // On the next frame: the caller finishes its own switch to the results first.
  engine::Tween::delayedCall(game->gameObject(), 0.0f, [] { finishPostRoundChain(); });
  return true;
}

void RoundEarningsPopup::finishPostRoundChain() {
  data::UserInfo::instance().save(true);
  platform::PreferenceStore::instance().deleteKey(round::RoundEarningsContext::PLAYER_PREF_KEY);
  MainGame* game = MainGame::instance();
  if (game && game->state() == MainGame::GameState::ROUND_RESULTS) game->switchState(MainGame::GameState::MAIN_LOBBY);
}

namespace {
const bool kHooks = [] {
  auto& hooks = system::FeatureHooks::instance();
  hooks.openRoundEarningsPopup = [](const round::RoundEarningsContext& earnings) {
    return RoundEarningsPopup::open(earnings);
  };
  // The achievements popup ends the chain the same way when it is the first post-round popup.
  hooks.openAchievementsPopup = [](const round::RoundEarningsContext& earnings) {
    return RoundEarningsPopup::open(earnings);
  };
  return true;
}();
}  // namespace

}  // namespace com::ostrevan::progression
