// What a profile save costs against serialising the same profile: features save after nearly
// every change, so the store must not be what makes a save slow (goal: a save costs at most
// three times the serialisation). The profile is a well-played one: a full leaderboard, a few
// dozen avatars and colours, stamps in every room, a live event's progress.
// Run: build/bench/bench_profile_save
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/data/user_info.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

using com::ostrevan::data::UserInfo;

std::filesystem::path scratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bingo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void fill(UserInfo& u) {
  u.username = "Bench \"Player\"";
  u.email = "bench@example.com";
  u.level = 38;
  u.experience = 12345;
  auto& players = u.leaderboards._players.emplace();
  players.resize(100);
  for (std::size_t i = 0; i < players.size(); ++i) {
    players[i].i = static_cast<int>(i);
    players[i].d = "D" + std::to_string(i * 37) + ":3:1";
  }
  for (int id = 0; id < 60; ++id) u.collections.avatarDictionary()[id] = 1 + id % 4;
  for (int id = 0; id < 20; ++id)
    u.collections.premiumDaubColorDictionary().Add(id, static_cast<com::ostrevan::collectibles::PremiumColor>(1 << (id % 11)));
  for (int room = 1; room <= 27; ++room) u.stamps.getOrCreateContextByLocationIndex(room).d = room % 3;
  for (int i = 0; i < 15; ++i) u.achievementStats._weeklyAchievements.push_back({"WEEKLY_" + std::to_string(i), i * 3, i % 2});
  u.achievements._readPromoIds.assign(40, 7);
  u.tags = "VIP,BUYER,EVENT_HATCH,EVENT_DICE";
}

void BM_SerialiseProfile(benchmark::State& state) {
  UserInfo u;
  fill(u);
  u.convertPreSaveData();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = u.toSavedJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveProfile(benchmark::State& state) {
  const auto dir = scratch();
  platform::PreferenceStore::install(platform::SqlitePreferenceStore::open(dir / "prefs.sqlite"));
  UserInfo::teardown();
  UserInfo& u = UserInfo::instance();
  fill(u);
  for (auto _ : state) u.save(false);
  UserInfo::teardown();
  platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SerialiseProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);
