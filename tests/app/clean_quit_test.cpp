// A clean quit (here, --run-for reached) lets the requests still in flight finish, for at most
// three seconds, before the process exits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/loopback_game_server.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackGameServer;

double runGame(const std::string& serverUrl, const fs::path& dir) {
  std::string cmd = "env -u BINGO_SERVER '" + std::string(BINGO_BINARY) +
                    "' --headless --run-for 2 --server '" + serverUrl + "' --data-dir '" +
                    (dir / "data").string() + "' >/dev/null 2>&1 </dev/null";
  auto start = std::chrono::steady_clock::now();
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(CleanQuit, WaitsForRequestsInFlightAtMostThreeSeconds) {
  fs::path dir = fs::temp_directory_path() / ("bingo-quit-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  LoopbackGameServer server;
  ASSERT_TRUE(server.start());

  // What starting, two seconds of play and quitting cost on this machine when every reply comes
  // at once: the waits below are measured beyond it, so a slow start (a loaded machine, a
  // sanitizer build) does not count as waiting.
  double base = runGame(server.url(), dir);

  // The last connection check answering late: the quit waits for it, and no longer.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS,
                     {std::nullopt, std::nullopt, std::chrono::milliseconds(2600)});
  double waited = runGame(server.url(), dir) - base;
  EXPECT_GE(server.received(LoopbackGameServer::Endpoint::CONNECTIONS).size(), 1u) << "the game reached its lobby";
  EXPECT_GT(waited, 0.3);
  EXPECT_LT(waited, 4.0);

  // One that hangs for 9 s: the quit gives up three seconds after the play ends, long before
  // the reply would come.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS, {std::nullopt, std::nullopt, std::chrono::seconds(9)});
  double bounded = runGame(server.url(), dir) - base;
  EXPECT_GT(bounded, 2.0);
  EXPECT_LT(bounded, 6.0);
  server.stop();
  fs::remove_all(dir);
}

}  // namespace
