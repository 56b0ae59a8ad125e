/*
 * Checks what the game settles before its first frame: server address, proxy and device id are
 * validated, and the preference store is created. The helper runs it with a play time of zero, so
 * the exit code and stderr speak for the start alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

testsupport::GameRun bingo(const testsupport::TempDir& dir, const std::string& args, const std::string& env = "") {
  return testsupport::runGame("--headless --run-for 0 --data-dir data " + args, dir.path(), env);
}

TEST(PlatformStartup, BadAddressesAndIdentifiersStopTheStartWithAClearError) {
  testsupport::TempDir dir;
  // Each row gives arguments, environment and the expected part of the message. The BINGO_SERVER
  // row passes no --server, so it shows that an address from the environment is checked like one
  // from the option.
  struct {
    std::string args, env, says;
  } const cases[] = {
      {"--server not-a-url", "", "invalid server address"},
      {"--server http://play.example.com", "", "plain http is only allowed for loopback"},
      {"", "BINGO_SERVER=ftp://x", "invalid server address"},
      {"--server https://play.example.com --proxy 'proxy host'", "", "invalid --proxy"},
      {"--device-id '../../x'", "", "invalid --device-id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " " + c.env);
    testsupport::GameRun r = bingo(dir, c.args, c.env);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(PlatformStartup, AGoodStartOpensThePreferenceStoreInTheDataDirectory) {
  testsupport::TempDir dir;
  testsupport::GameRun r = bingo(dir, "--server https://play.example.com --device-id test-1");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
}

}  // namespace
