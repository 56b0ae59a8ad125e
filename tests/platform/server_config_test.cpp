/*
 * Checks how the server address is validated, stored and chosen, and which proxy addresses are
 * accepted. ServerConfig holds its address in static state, so the tests reset or reconfigure it
 * between steps. The validating calls report success with an empty string and a refusal with a
 * message.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/config/server_config.h"
#include "platform/http/url_policy.h"

using platform::ServerConfig;

TEST(ServerConfig, AcceptsHttpsAndLoopbackHttpAndRefusesTheRest) {
  struct {
    const char* url;
    const char* base;  // nullptr: refused
  } const cases[] = {
      {"https://play.example.com", "https://play.example.com"},
      {"https://play.example.com/", "https://play.example.com"},
      {"https://play.example.com:8443/api//", "https://play.example.com:8443/api"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://localhost:1", "http://localhost:1"},
      {"http://play.example.com", nullptr},
      {"play.example.com", nullptr},
      {"ftp://play.example.com", nullptr},
      {"https://", nullptr},
      {"https://play.example.com/?x=1", nullptr},
      {"https://exa mple.com", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this reset an address accepted by an earlier row could still be in place, and the
    // online() check would say nothing about the refused row.
    ServerConfig::reset();
    const std::string why = ServerConfig::setBaseUrl(c.url);
    if (c.base) {
      EXPECT_EQ(why, "");
      EXPECT_EQ(ServerConfig::baseUrl(), c.base);
    } else {
      EXPECT_NE(why.find("invalid server address"), std::string::npos) << why;
      EXPECT_FALSE(ServerConfig::online());
    }
  }
  ServerConfig::reset();
}

TEST(ServerConfig, CommandLineBeforeEnvironmentElseOffline) {
  setenv("BINGO_SERVER", "https://env.example.com", 1);
  EXPECT_EQ(ServerConfig::configure(std::string("https://cli.example.com")), "");
  EXPECT_EQ(ServerConfig::baseUrl(), "https://cli.example.com");
  EXPECT_EQ(ServerConfig::configure(std::nullopt), "");
  EXPECT_EQ(ServerConfig::baseUrl(), "https://env.example.com");
  // The variable's value passes the same check, so plain http to a host that isn't loopback is
  // refused, and the message names the variable.
  setenv("BINGO_SERVER", "http://env.example.com", 1);
  EXPECT_NE(ServerConfig::configure(std::nullopt).find("BINGO_SERVER"), std::string::npos);
  unsetenv("BINGO_SERVER");
  EXPECT_EQ(ServerConfig::configure(std::nullopt), "");
  EXPECT_FALSE(ServerConfig::online());
}

TEST(ServerConfig, ProxyAddresses) {
  using platform::http::checkProxyUrl;
  // Unlike the server address, a proxy may use plain http on a host that isn't loopback, as
  // proxy.local shows.
  for (const char* ok : {"http://proxy.local:3128", "socks5h://127.0.0.1:1080", "https://p.example.com"})
    EXPECT_EQ(checkProxyUrl(ok), "") << ok;
  for (const char* bad : {"", "proxy:3128x", "file:///tmp/p", "http://", "http://a b"})
    EXPECT_NE(checkProxyUrl(bad), "") << bad;
}
