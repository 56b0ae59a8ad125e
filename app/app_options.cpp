/*
 * Reads the command line and settles where the game may write. parseCommandLine fills the options
 * and prints its own help or error, while prepareDataDir leaves its reason to the caller. The
 * caller passes the parsed dataDir on to prepareDataDir, which falls back to defaultDataDir when
 * it is empty and replaces it with an absolute path that has passed a write test.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {
// "a positive number" / "zero or more", without CLI11's giant range text.
CLI::Validator seconds(bool allowZero) {
  // CLI11 takes an empty string from the check as success and any other string as the error to
  // show.
  return CLI::Validator(
      [allowZero](std::string& text) -> std::string {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot read, so "5s" fails because end points at
        // the s. Empty text would pass that test and needs its own, and isfinite refuses the "inf"
        // and "nan" that strtod accepts.
        bool number = end && *end == '\0' && !text.empty() && std::isfinite(v);
        if (number && (allowZero ? v >= 0 : v > 0)) return {};
        return allowZero ? "expected zero or more seconds, got '" + text + "'"
                         : "expected a positive number of seconds, got '" + text + "'";
      },
      "SECONDS");
}
}  // namespace

int parseCommandLine(int argc, char** argv, engine::CommandLine& out) {
  CLI::App cli{"Bingo: 75-ball bingo with a live-service shell.", "bingo"};
  std::uint64_t seed = 0;
  cli.add_flag("--headless", out.headless, "Run without a window or sound");
  cli.add_option("--data-dir", out.dataDir, "Folder for every file the game writes (default: " +
                                                (defaultDataDir().empty() ? std::string("none") : defaultDataDir()) + ")");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--fixed-step", out.fixedStep, "Advance every frame by SECONDS, as fast as possible")
      ->check(seconds(false));
  cli.add_option("--run-for", out.runFor, "Quit after SECONDS of game time")->check(seconds(true));
  cli.add_flag("--verbose", out.verbose, "Write the engine log to stderr");
  cli.add_option("--server", out.server, "Game server base URL (default: $BINGO_SERVER)");
  cli.add_option("--proxy", out.proxy, "HTTP proxy URL");
  cli.add_option("--device-id", out.deviceId, "Device identifier to use");
  cli.add_option("--script", out.script, "Script of taps and waits to drive the game")->check(CLI::ExistingFile);
  // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
  // return 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "bingo: " << e.what() << "\n" << cli.help();
    return 2;
  }
  // The seed is copied only when the option was given, which keeps "--seed 0" distinct from no
  // seed at all.
  if (seedOpt->count() > 0) out.seed = seed;
  if (out.server.empty())
    if (const char* env = std::getenv("BINGO_SERVER")) out.server = env;
  return -1;
}

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "bingo").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "bingo").string();
  return {};
}

bool prepareDataDir(std::string& dir, std::string& error) {
  if (dir.empty()) dir = defaultDataDir();
  if (dir.empty()) {
    error = "no data directory: HOME is not set; pass --data-dir DIR";
    return false;
  }
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec);
  if (ec) {
    error = "cannot use data directory '" + dir + "': " + ec.message();
    return false;
  }
  // create_directories returns false for a folder that already exists, so the error code and the
  // folder itself are tested instead.
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    error = "cannot create data directory '" + path.string() + "': " +
            (ec ? ec.message() : std::string("not a directory"));
    return false;
  }
  // Writing is the only reliable test (permissions, read-only mounts, full disks).
  fs::path probe = path / (".write-test-" + std::to_string(::getpid()));
  {
    std::ofstream f(probe);
    f << "ok";
    // Without the flush the two bytes could sit in the buffer and a full disk would go unnoticed
    // by the test below.
    f.flush();
    if (!f) {
      fs::remove(probe, ec);
      error = "cannot write in data directory '" + path.string() + "'";
      return false;
    }
  }
  fs::remove(probe, ec);
  dir = path.string();
  return true;
}

}  // namespace app
