/*
 * Builds one shell command that enters the work folder and runs the game binary with both outputs
 * sent to files there. Once the command has ended, the files are read back and returned with the
 * exit code.
 */
#include "tests/support/game_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  // A quote can't be escaped inside single quotes, so it closes the word, adds \' and opens it
  // again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

GameRun runGame(const std::string& args, const std::filesystem::path& workDir, const std::string& env) {
  const std::filesystem::path out = workDir / "game-stdout.txt", err = workDir / "game-stderr.txt";
  const std::string cmd = "cd " + shellQuoted(workDir.string()) + " && env -u BINGO_SERVER " + env + " " +
                          shellQuoted(BINGO_BINARY) + " " + args + " >" + shellQuoted(out.string()) + " 2>" +
                          shellQuoted(err.string()) + " </dev/null";
  const int status = std::system(cmd.c_str());
  GameRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

}  // namespace testsupport
