#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

struct StartOutcome {
  int code = -1;
  std::string err;
};

StartOutcome bingo(const testsupport::TempDir& dir, const std::string& args, const std::string& env = "") {
  const auto err = dir / "stderr";
  const std::string cmd = "env -u BINGO_SERVER " + env + " '" + BINGO_BINARY + "' --headless --run-for 0 --data-dir '" +
                          (dir / "data").string() + "' " + args + " >/dev/null 2>'" + err.string() + "' </dev/null";
  const int status = std::system(cmd.c_str());
  std::ifstream in(err);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

TEST(PlatformStartup, BadAddressesAndIdentifiersStopTheStartWithAClearError) {
  testsupport::TempDir dir;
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
    StartOutcome r = bingo(dir, c.args, c.env);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(PlatformStartup, AGoodStartOpensThePreferenceStoreInTheDataDirectory) {
  testsupport::TempDir dir;
  StartOutcome r = bingo(dir, "--server https://play.example.com --device-id test-1");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
}

}  // namespace
