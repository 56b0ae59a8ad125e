#pragma once
// Where the game server is: the base address from `--server URL` or the environment variable
// BINGO_SERVER, checked at start-up. Without one the game runs offline and every server call
// fails at once, as a network failure would. The server client appends its own paths.

#include <optional>
#include <string>

namespace platform {

class ServerConfig {
 public:
  /// The base address without a trailing slash ("https://play.example.com"); empty: offline.
  static const std::string& baseUrl();
  static bool online() { return !baseUrl().empty(); }

  /// Makes `url` the base address. Returns why it cannot be (and changes nothing): not an
  /// absolute http(s) URL, a query or fragment in it, or plain http beyond this machine.
  static std::string setBaseUrl(const std::string& url);
  /// The command line's value when given, else BINGO_SERVER when set and not empty, else
  /// offline. Returns the start-up error text, empty when all is well.
  static std::string configure(const std::optional<std::string>& commandLine);
  static void reset();
};

}  // namespace platform
