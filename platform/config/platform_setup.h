#pragma once
// Brings the platform layer up at start-up and down at a clean quit: the data directory, the
// server address and proxy, the device identifier override, the preference store of the data
// directory and the HTTP client, polled once a frame by the engine.

#include <optional>
#include <string>

namespace platform {

struct PlatformOptions {
  std::string dataDir;                // the data directory the command line prepared
  std::optional<std::string> server;  // --server; unset: BINGO_SERVER, else offline
  std::string proxy;                  // --proxy; empty: none
  std::string deviceId;               // --device-id; empty: this machine's identifier
};

/// Returns the start-up error to show (an invalid server address, proxy or device identifier,
/// a data directory that cannot be made); empty when the platform is ready. A preference store
/// that cannot be opened is not fatal: the game then keeps its state in memory, with a log line.
std::string startPlatform(const PlatformOptions& options);

/// A clean quit: lets requests in flight finish for at most `seconds`, then folds the preference
/// store's journal into its file.
void stopPlatform(double seconds = 3.0);

}  // namespace platform
