// A clean quit (here, --run-for reached) lets the requests still in flight finish, for at most
// three seconds, before the process exits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/loopback_game_server.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackGameServer;

// Runs two seconds of play against the server and returns how long the quit held the exit for
// requests in flight, as the game itself logs it: wall time around the whole process would also
// count the start, which a loaded machine or a sanitizer build stretches by many seconds.
double quitWait(const std::string& serverUrl, const fs::path& dir) {
  std::string cmd = "env -u BINGO_SERVER '" + std::string(BINGO_BINARY) +
                    "' --headless --verbose --run-for 2 --server '" + serverUrl + "' --data-dir '" +
                    (dir / "data").string() + "' 2>&1 >/dev/null </dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "could not start the game";
    return -1;
  }
  std::string log;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) log += buffer.data();
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  std::smatch match;
  static const std::regex kWait(R"(Quit waited ([0-9.]+) s for requests in flight)");
  if (!std::regex_search(log, match, kWait)) {
    ADD_FAILURE() << "the game did not log its quit wait:\n" << log;
    return -1;
  }
  return std::stod(match[1].str());
}

TEST(CleanQuit, WaitsForRequestsInFlightAtMostThreeSeconds) {
  fs::path dir = fs::temp_directory_path() / ("bingo-quit-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  LoopbackGameServer server;
  ASSERT_TRUE(server.start());

  // Every reply at once: nothing holds the exit.
  EXPECT_LT(quitWait(server.url(), dir), 1.0);

  // The last connection check answering late: the quit waits for it, and no longer.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS,
                     {std::nullopt, std::nullopt, std::chrono::milliseconds(2600)});
  double waited = quitWait(server.url(), dir);
  EXPECT_GE(server.received(LoopbackGameServer::Endpoint::CONNECTIONS).size(), 1u) << "the game reached its lobby";
  EXPECT_GT(waited, 0.3);
  EXPECT_LT(waited, 4.0);

  // One that hangs for 9 s: the quit gives up three seconds after the play ends, long before
  // the reply would come.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS, {std::nullopt, std::nullopt, std::chrono::seconds(9)});
  double bounded = quitWait(server.url(), dir);
  EXPECT_GT(bounded, 2.9);
  EXPECT_LT(bounded, 4.0);
  server.stop();
  fs::remove_all(dir);
}

}  // namespace
