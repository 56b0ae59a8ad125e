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

  // Two seconds of play, the last connection check answering a second late: the quit waits
  // for it, and no longer.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS,
                     {std::nullopt, std::nullopt, std::chrono::milliseconds(2600)});
  double waited = runGame(server.url(), dir);
  EXPECT_GE(server.received(LoopbackGameServer::Endpoint::CONNECTIONS).size(), 1u) << "the game reached its lobby";
  EXPECT_GE(waited, 2.5);
  EXPECT_LT(waited, 4.5);

  // One that hangs: the quit gives up three seconds after the play ends.
  server.setOverride(LoopbackGameServer::Endpoint::CONNECTIONS, {std::nullopt, std::nullopt, std::chrono::seconds(9)});
  double bounded = runGame(server.url(), dir);
  EXPECT_GE(bounded, 4.8);
  EXPECT_LT(bounded, 6.5);
  server.stop();
  fs::remove_all(dir);
}

}  // namespace
