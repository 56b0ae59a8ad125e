// The scripted round kept in docs/ played by the real game: from a fresh data directory, the
// first room, four cards at the highest bet a new player may take, every called number daubed,
// and back in the lobby with the profile paid and the round's saved record gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/sqlite_preference_store.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

TEST(RoundFromLobbyScript, PlaysARoundFromAFreshStartAndComesBackToTheLobby) {
  const fs::path dir = fs::temp_directory_path() / ("bingo-round-script-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The fixtures folder lies in tests/; the script beside the other docs at the top.
  const fs::path script = fs::path(BINGO_TEST_FIXTURES).parent_path().parent_path() / "docs" / "round_from_lobby.txt";
  ASSERT_TRUE(fs::exists(script)) << script;
  const testsupport::GameRun run = testsupport::runGame(
      "--headless --seed 5 --fixed-step 0.05 --data-dir data --script " + testsupport::shellQuoted(script.string()),
      dir);
  ASSERT_EQ(run.code, 0) << run.err;

  auto store = platform::SqlitePreferenceStore::open(dir / "data" / "prefs.sqlite");
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->hasKey("gameInProgress")) << "the post-round chain deleted the saved round";
  EXPECT_EQ(store->getInt("LastCardAmountBingo Academy", 0), 4);
  EXPECT_EQ(store->getInt("LastTicketBetBingo Academy", -1), 1);
  auto profile = nlohmann::json::parse(store->getString("UserInfo", "{}"), nullptr, false);
  ASSERT_TRUE(profile.is_object());
  // A new player holds 10 tickets; four cards at 2 cost 8, and every line won gives its card's bet back.
  const int tickets = profile.value("tickets", -1);
  EXPECT_GE(tickets, 2);
  EXPECT_EQ((tickets - 2) % 2, 0) << tickets;
  EXPECT_GT(profile.value("experience", 0) + 1000 * (profile.value("level", 1) - 1), 0) << "daubs pay experience";
  EXPECT_EQ(profile["collections"].value("cardsPlayed", 0), 4);
  store.reset();
  fs::remove_all(dir);
}

}  // namespace
