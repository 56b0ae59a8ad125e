// One frame of the lobby, headless, with every built-in room as a tile while the tiles scroll
// (each tile rescales by its distance from the centre) and the counters count up; beside it the
// frame of an empty scene, the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "game/shell/lobby_layout.h"
#include "game/shell/main_lobby.h"
#include "game/shell/top_hud.h"
#include "game/ui/scroll_rect_snap.h"
#include "platform/prefs/preference_store.h"

namespace {

using com::ostrevan::system::MainLobby;

constexpr float kFrame = 1.0f / 60.0f;

void BM_EmptySceneFrame(benchmark::State& state) {
  engine::Engine::reset();
  for (auto _ : state) engine::Engine::tick(kFrame);
  engine::Engine::reset();
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrame(benchmark::State& state) {
  engine::Engine::reset();
  platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
  com::ostrevan::data::UserInfo::setInstance(nullptr);
  auto catalogue = std::make_unique<com::ostrevan::content::DownloadManager>();
  MainLobby* lobby = com::ostrevan::system::buildMainLobby();
  com::ostrevan::system::buildTopHUD();
  com::ostrevan::system::buildToastNotif();
  engine::Engine::tick(kFrame);
  lobby->activate(true);
  lobby->show(true, true);
  auto* scroll = lobby->scrollRectSnap()->scrollRect();
  auto& user = com::ostrevan::data::UserInfo::instance();
  int frame = 0;
  for (auto _ : state) {
    // The row glides back and forth across all the rooms; every half second a reward lands
    // on two counters, so a count-up is always running.
    float t = static_cast<float>(frame) * kFrame;
    scroll->setHorizontalNormalizedPosition(0.5f + 0.5f * std::sin(t * 0.7f));
    if (frame % 30 == 0) {
      user.setCoins(user.Coins() + 250);
      user.setTickets(user.Tickets() + 5);
    }
    engine::Engine::tick(kFrame);
    ++frame;
  }
  state.counters["tiles"] = static_cast<double>(lobby->activeLocations().size());
  engine::Engine::reset();
  catalogue.reset();
  com::ostrevan::data::UserInfo::setInstance(nullptr);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
