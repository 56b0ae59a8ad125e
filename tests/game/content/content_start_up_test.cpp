// The content manifest at start-up: the version check's manifest goes through the chain, the
// catalogue merges it before the lobby shows, the VIP manager of the lobby gets its tier
// table, and the next start finds the registry again.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/content/download_manager.h"
#include "game/data/builtin_files.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/events/event_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/device_unique_identifier.h"
#include "game/shell/main_game.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/shell_scenes.h"
#include "platform/http/curl_http_client.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_dir.h"

using namespace com::ostrevan;
using nlohmann::ordered_json;

namespace {

// Runs the real start-up scenes against a loopback game server, with a fake clock, preferences in
// memory and a fixed device id. Much of the state lives in process-wide singletons, so both SetUp
// and TearDown have to clear them, or one test's session would reach the next.
class ContentAtStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Clock::setFake(1'709'287'200'000, true);  // 2024-03-01 10:00 UTC, the server's clock
    dataDir = std::make_unique<testsupport::TempDataDirectory>();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    server::OstrevanWebServices::resetConfiguration();
    server::OstrevanWebServices::setInstance(nullptr);
    data::UserInfo::setInstance(nullptr);
    system::PostLoginManager::dropInstance();
    system::DeviceUniqueIdentifier::setSource([] { return std::optional<std::string>("device42"); });
    system::registerShellScenes();
  }
  // The engine is reset before the managers are dropped, so its objects do not outlive what they
  // use. The data directory goes last, when nothing is left that could write to it.
  void TearDown() override {
    engine::Engine::reset();
    gameServer.stop();
    system::dropSessionManagers();
    content::DownloadContext::dropInstance();
    events::EventManager::dropInstance();
    system::DeviceUniqueIdentifier::setSource(nullptr);
    system::PostLoginManager::dropInstance();
    server::OstrevanWebServices::setInstance(nullptr);
    server::OstrevanWebServices::resetConfiguration();
    data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    engine::Clock::useSystem();
    dataDir.reset();
  }

  template <class F>
  bool runUntil(F done, int maxFrames = 2000) {
    // The limit counts frames, not time: 2000 frames of 0.05 s are 100 seconds of game time but
    // may pass very quickly in real time.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      platform::http::HttpClient::instance().poll();
      engine::Engine::tick(0.05f);
      // Sleeping while a request is open gives the server real time to answer. Without it the loop
      // could use up its frames before the reply arrives.
      if (platform::http::HttpClient::instance().busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static bool inLobby() {
    return system::MainGame::instance() &&
           system::MainGame::instance()->state() == system::MainGame::GameState::MAIN_LOBBY;
  }
  static ordered_json manifest() {
    // Starts from the built-in tier table and changes one number, so the table stays complete and
    // the 123 in tier 1 shows later which table is in use.
    auto tiers = ordered_json::parse(*data::builtinFile("vip_tiers.json"))["tiers"];
    tiers[1]["_vipPoints"] = 123;
    ordered_json room = {{"_url", "https://content.example/Moon%20Base"},
                         {"_md5", "r1"},
                         {"_locationContext",
                          {{"_name", "Moon Base"}, {"_location", 28}, {"_cardTicketCosts", {2, 4, 6, 8}},
                           {"_displayIndex", 3}, {"_downloadedDisplayPriority", 1}, {"_isDownloadedLevel", true},
                           {"_unlockLevel", 1}}}};
    ordered_json daub = {{"_md5", "d40"}, {"_daubContext", {{"_id", 40}, {"_category", 2}, {"_isDownloadedContent", true}}}};
    // In this JSON library a braced list of pairs that begin with a string becomes an object,
    // while {room} and {daub} become arrays with one element.
    return {{"success", true}, {"md5", "m1"}, {"updateText", "A new room!"}, {"locations", {room}},
            {"daubs", {daub}}, {"vipTiers", tiers}};
  }

  std::unique_ptr<testsupport::TempDataDirectory> dataDir;
  testsupport::LoopbackGameServer gameServer;
};

}  // namespace

// Two starts in one test. The first receives a manifest and must show it in the rooms, daubs, VIP
// tiers and saved preferences. The second gets no manifest, so whatever it still shows must come
// from what the first one saved.
TEST_F(ContentAtStartUp, TheManifestReachesTheLobbysCatalogueAndTheNextStart) {
  gameServer.setVersionReply({{"success", true}, {"versionAction", 0}, {"jsonAction", 1}, {"md5", "m1"},
                              {"json_config", manifest()}});
  ASSERT_TRUE(gameServer.start());
  std::vector<std::string> changes;
  // Subscribed before the scene loads, because the change is announced during start-up. The
  // handler refers to a local vector, so it is removed from the static event once the lobby is
  // reached.
  content::DownloadContext::LocationChangesFoundEvent.add(this, [&](const std::string& t) { changes.push_back(t); });
  engine::SceneManager::loadScene("Loading");
  ASSERT_TRUE(runUntil(inLobby));
  content::DownloadContext::LocationChangesFoundEvent.remove(this);
  EXPECT_EQ(changes, std::vector<std::string>{"A new room!"});

  auto* catalogue = content::DownloadManager::instance();
  ASSERT_NE(catalogue, nullptr);
  auto& rooms = catalogue->locations();
  auto moon = std::find_if(rooms.begin(), rooms.end(), [](const auto& r) { return r->name() == "Moon Base"; });
  // The checks after this one step to the neighbour of the found room, so the search must have
  // succeeded before the iterator is moved.
  ASSERT_NE(moon, rooms.end());
  // Display index 3, before the built-in room of the same index.
  ASSERT_NE(moon + 1, rooms.end());
  EXPECT_EQ((*(moon + 1))->displayIndex(), 3);
  EXPECT_FALSE((*(moon + 1))->isDownloadedLevel());
  // The manifest's one daub has id 40 and must land at index 40, behind 40 others, which makes 41.
  ASSERT_EQ(catalogue->daubbers().size(), 41u);
  EXPECT_TRUE(catalogue->daubbers()[40]->isDownloadedContent());
  ASSERT_NE(data::VipManager::instance(), nullptr);
  EXPECT_EQ(data::VipManager::instance()->VIPTiers()[1].vipPoints(), 123);
  EXPECT_EQ(content::DownloadContext::instance().contentMd5(), "m1");
  // The default of -1 tells a key that was never written from the expected 40.
  EXPECT_EQ(platform::PreferenceStore::instance().getInt("NewestDaubId", -1), 40);

  // The next start with nothing new from the server finds the same catalogue.
  engine::Engine::reset();
  system::dropSessionManagers();
  content::DownloadContext::dropInstance();
  system::PostLoginManager::dropInstance();
  server::OstrevanWebServices::setInstance(nullptr);
  data::UserInfo::setInstance(nullptr);
  system::registerShellScenes();
  // jsonAction 0 comes without a json_config, so this reply offers no rooms, daubs or tiers to
  // merge.
  gameServer.setVersionReply({{"success", true}, {"versionAction", 0}, {"jsonAction", 0}});
  engine::SceneManager::loadScene("Loading");
  ASSERT_TRUE(runUntil(inLobby));
  // Fetched again because the earlier pointer belongs to the catalogue of the first start, before
  // the engine was reset.
  catalogue = content::DownloadManager::instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_TRUE(std::any_of(catalogue->locations().begin(), catalogue->locations().end(),
                          [](const auto& r) { return r->name() == "Moon Base"; }));
  EXPECT_EQ(catalogue->daubbers().size(), 41u);
  EXPECT_EQ(data::VipManager::instance()->VIPTiers()[1].vipPoints(), 123);
}
