// The account script kept in docs/ played by the real game against a loopback game server: the
// name and e-mail typed into the support centre are kept in the profile and sent to the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/sqlite_preference_store.h"
#include "tests/support/game_process.h"
#include "tests/support/loopback_game_server.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackGameServer;

TEST(SettingsScript, ANameAndAnAddressTypedInAreKeptAndSent) {
  const fs::path dir = fs::temp_directory_path() / ("bingo-settings-script-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  LoopbackGameServer server;
  ASSERT_TRUE(server.start());
  const fs::path script = fs::path(BINGO_TEST_FIXTURES).parent_path().parent_path() / "docs" / "settings_account.txt";
  ASSERT_TRUE(fs::exists(script)) << script;
  const testsupport::GameRun run =
      testsupport::runGame("--headless --seed 5 --fixed-step 0.05 --server " + testsupport::shellQuoted(server.url()) +
                               " --data-dir data --script " + testsupport::shellQuoted(script.string()),
                           dir);
  ASSERT_EQ(run.code, 0) << run.err;

  auto store = platform::SqlitePreferenceStore::open(dir / "data" / "prefs.sqlite");
  ASSERT_NE(store, nullptr);
  auto profile = nlohmann::json::parse(store->getString("UserInfo", "{}"), nullptr, false);
  ASSERT_TRUE(profile.is_object());
  // Typing adds to the guest name the field starts with.
  const std::string name = profile.value("username", "");
  EXPECT_EQ(name.substr(name.size() >= 3 ? name.size() - 3 : 0), "Ann") << name;
  EXPECT_EQ(profile.value("email", ""), "ann@example.com");
  bool sent = false;
  for (const std::string& body : server.received(LoopbackGameServer::Endpoint::ACCOUNT_UPDATE))
    if (body.find("ann@example.com") != std::string::npos) sent = true;
  EXPECT_TRUE(sent) << "an account update carried the address";
  store.reset();
  server.stop();
  fs::remove_all(dir);
}

}  // namespace
