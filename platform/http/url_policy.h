#pragma once
// Which addresses the HTTP client may reach: https anywhere, plain http only on this machine
// (loopback addresses and "localhost", for tests and local servers). Anything else is refused
// with a reason; an http address is never quietly upgraded or downgraded.

#include <optional>
#include <string>

namespace platform::http {

struct ParsedUrl {
  std::string scheme;  // lower case
  std::string host;    // without IPv6 brackets
  int port = 0;        // 0 when not given
  std::string path;    // at least "/"
};

/// Parses an absolute http(s) address; empty when it is not one (the reason in `error`).
std::optional<ParsedUrl> parseUrl(const std::string& url, std::string* error = nullptr);
bool isLoopbackHost(const std::string& host);
/// Empty when the client may request `url`, else why not.
std::string checkUrl(const std::string& url);
/// Empty when `url` names a usable proxy (http, https, socks4, socks5 or socks5h with a host).
std::string checkProxyUrl(const std::string& url);

}  // namespace platform::http
