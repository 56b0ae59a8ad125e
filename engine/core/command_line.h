#pragma once
// The options the game was started with. app/ parses the command line into it at start-up;
// any subsystem reads it (the HTTP client its proxy, the login its server and device id,
// the script driver its script).

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct CommandLine {
  bool headless = false;
  /// Where every file the game writes lives (made absolute and created at start-up).
  std::string dataDir;
  std::optional<std::uint64_t> seed;
  /// Seconds each frame advances; 0 runs on real time.
  double fixedStep = 0.0;
  /// Game seconds to run before quitting; negative runs until asked to quit.
  double runFor = -1.0;
  bool verbose = false;
  /// The game server's base URL (or from BINGO_SERVER); empty for the built-in default.
  std::string server;
  std::string proxy;
  /// Overrides the device identifier.
  std::string deviceId;
  /// A script of taps and waits to drive the game with.
  std::string script;

  /// The options of this run (defaults until set).
  static const CommandLine& current();
  static void setCurrent(CommandLine options);
};

}  // namespace engine
