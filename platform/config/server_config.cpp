/*
 * Keeps one base address, empty for offline. A new address is stored only after the checks pass,
 * so a refused one leaves the former in place.
 */
#include "platform/config/server_config.h"

#include <cstdlib>

#include "platform/http/url_policy.h"

namespace platform {

namespace {
std::string& slot() {
  static std::string s;
  return s;
}
}  // namespace

const std::string& ServerConfig::baseUrl() { return slot(); }

std::string ServerConfig::setBaseUrl(const std::string& url) {
  if (std::string why = http::checkUrl(url); !why.empty()) return "invalid server address: " + why;
  if (url.find_first_of("?#") != std::string::npos)
    return "invalid server address: it must not carry a query or fragment: " + url;
  std::string base = url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  slot() = base;
  return {};
}

std::string ServerConfig::configure(const std::optional<std::string>& commandLine) {
  // A value on the command line wins even when it is refused: the error is returned and
  // BINGO_SERVER is not tried.
  if (commandLine) return setBaseUrl(*commandLine);
  if (const char* env = std::getenv("BINGO_SERVER"); env && *env) {
    std::string why = setBaseUrl(env);
    return why.empty() ? why : why + " (from BINGO_SERVER)";
  }
  slot().clear();
  return {};
}

void ServerConfig::reset() { slot().clear(); }

}  // namespace platform
