/*
 * Both checks split an address with libcurl's URL parser and answer with an empty string for
 * acceptance or a sentence saying why not. checkUrl goes through parseUrl and then lets http pass
 * for loopback hosts alone; checkProxyUrl does its own parse because a proxy may also use a socks
 * scheme. No name is looked up, so a host counts as loopback by its spelling.
 */
#include "platform/http/url_policy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::http {

namespace {
struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// curl_url_get allocates the text it hands out, so it is copied and released here. A part the URL
// lacks gives nullopt, which leaves the default to the caller.
std::optional<std::string> part(CURLU* u, CURLUPart which) {
  char* out = nullptr;
  if (curl_url_get(u, which, &out, 0) != CURLUE_OK || !out) return std::nullopt;
  std::string s(out);
  curl_free(out);
  return s;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

std::optional<ParsedUrl> parseUrl(const std::string& url, std::string* error) {
  auto setError = [&](std::string e) {
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  if (url.empty()) return setError("the address is empty");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return setError("the address contains spaces or control characters");
  std::unique_ptr<CURLU, UrlFree> u(curl_url());
  if (!u) return setError("out of memory");
  // No scheme guessing: "example.com" is not an address.
  if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
    return setError(std::string("not a valid URL (") + curl_url_strerror(rc) + ")");
  ParsedUrl p;
  p.scheme = lower(part(u.get(), CURLUPART_SCHEME).value_or(""));
  if (p.scheme != "http" && p.scheme != "https") return setError("only http and https addresses are supported");
  p.host = lower(part(u.get(), CURLUPART_HOST).value_or(""));
  // libcurl keeps the brackets of an IPv6 host; "[::1]" becomes "::1", the form inet_pton accepts
  // in isLoopbackHost.
  if (p.host.size() >= 2 && p.host.front() == '[' && p.host.back() == ']') p.host = p.host.substr(1, p.host.size() - 2);
  if (p.host.empty()) return setError("the address has no host");
  if (auto port = part(u.get(), CURLUPART_PORT)) p.port = std::atoi(port->c_str());
  p.path = part(u.get(), CURLUPART_PATH).value_or("/");
  return p;
}

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::string checkUrl(const std::string& url) {
  std::string error;
  auto p = parseUrl(url, &error);
  if (!p) return error + ": " + url;
  if (p->scheme == "http" && !isLoopbackHost(p->host))
    return "plain http is only allowed for loopback addresses; use https: " + url;
  return {};
}

std::string checkProxyUrl(const std::string& url) {
  if (url.empty()) return "the proxy address is empty";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "the proxy address contains spaces or control characters";
  std::unique_ptr<CURLU, UrlFree> u(curl_url());
  if (!u) return "out of memory";
  // The flag lets schemes through that this libcurl does not support itself, so the list below
  // decides and can name the scheme it refuses.
  if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME); rc != CURLUE_OK)
    return std::string("not a valid proxy URL (") + curl_url_strerror(rc) + "): " + url;
  const std::string scheme = lower(part(u.get(), CURLUPART_SCHEME).value_or(""));
  static const char* const schemes[] = {"http", "https", "socks4", "socks5", "socks5h"};
  if (std::none_of(std::begin(schemes), std::end(schemes), [&](const char* s) { return scheme == s; }))
    return "unsupported proxy scheme '" + scheme + "': " + url;
  if (part(u.get(), CURLUPART_HOST).value_or("").empty()) return "the proxy address has no host: " + url;
  return {};
}

}  // namespace platform::http
