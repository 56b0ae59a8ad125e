#pragma once
// The game binary run as its own process, as a player starts it: the tests of whole runs
// (start-up, scripts, screenshots) share how it is started and how its exit and output are read.

#include <filesystem>
#include <string>

namespace testsupport {

struct GameRun {
  int code = -1;    ///< the exit code; -1 when the process did not exit by itself
  std::string out;  ///< what it wrote to its standard output
  std::string err;  ///< and to its standard error
};

/// The text as one shell word in single quotes (a path with spaces, a URL).
std::string shellQuoted(const std::string& text);

/// Runs the game with `args` (shell words; quote paths with shellQuoted) from the folder
/// `workDir`, which also keeps its output files. `env` ("NAME=value ...") is set for the run;
/// BINGO_SERVER is always unset, so that a developer's own server never answers a test, and
/// the standard input is empty.
GameRun runGame(const std::string& args, const std::filesystem::path& workDir, const std::string& env = "");

}  // namespace testsupport
