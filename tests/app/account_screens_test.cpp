// The account screens script kept in docs/ played by the real game in the offscreen window,
// against a loopback game server whose version check offers a rewarded update. The script
// reaches every popup it names and every screenshot it takes comes out; with
// BINGO_KEEP_SHOTS=FOLDER the screenshots are copied there (the README's pictures come so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackGameServer;
using testsupport::shellQuoted;

std::vector<std::string> screenshotsOf(const fs::path& script) {
  std::vector<std::string> shots;
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot ", 0) == 0) shots.push_back(line.substr(11));
  return shots;
}

TEST(AccountScreens, TheScriptReachesEveryAccountPopupAndTakesItsScreenshots) {
  testsupport::TempDir dir("bingo-account-screens");
  LoopbackGameServer server;
  ASSERT_TRUE(server.start());
  server.setVersionReply({{"success", true}, {"versionAction", 2}, {"jsonAction", 0}, {"md5", ""}});
  const fs::path script = fs::path(BINGO_TEST_FIXTURES).parent_path().parent_path() / "docs" / "account_screens.txt";
  const std::vector<std::string> shots = screenshotsOf(script);
  ASSERT_FALSE(shots.empty()) << script;
  fs::create_directories(dir / "docs");
  // The offscreen video driver's system libraries keep allocations to the end of the process;
  // a sanitizer build would count them as the game's leaks and fail the run.
  const testsupport::GameRun run = testsupport::runGame(
      "--seed 5 --fixed-step 0.05 --server " + shellQuoted(server.url()) + " --data-dir data --script " +
          shellQuoted(script.string()),
      dir.path(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  if (const char* keep = std::getenv("BINGO_KEEP_SHOTS"))
    fs::copy(dir / "docs", keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_EQ(run.code, 0) << run.err;
  for (const std::string& shot : shots) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
