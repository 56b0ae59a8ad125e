/*
 * Runs a table of links through LinkOpener::open with a fake launcher that notes the URL instead
 * of starting anything. Each row checks the outcome, whether the launcher was called, and the
 * newest line of links.log. A second part takes the display variables away and expects an https
 * link to be logged but not launched.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/links/link_opener.h"
#include "tests/support/temp_dir.h"

using platform::LinkOpener;

namespace {
std::vector<std::string> lines(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}
}  // namespace

TEST(LinkOpener, OpensWebAndMailLinksLogsEveryLink) {
  testsupport::TempDataDirectory data;
  std::vector<std::string> launched;
  LinkOpener::setLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  // A display must appear to be present for the table, since the end of the test shows that
  // without one even an https link comes back LOGGED.
  setenv("DISPLAY", ":0", 1);
  struct {
    std::string url;
    LinkOpener::Outcome outcome;
    const char* logged;
  } const cases[] = {
      {"https://example.com/privacy.html", LinkOpener::Outcome::OPENED, "opened\thttps://example.com/privacy.html"},
      {"mailto:support@example.com?subject=Hi%20there", LinkOpener::Outcome::OPENED, "opened\tmailto:"},
      {"market://details?id=com.wimodazzle.bingo", LinkOpener::Outcome::LOGGED,
       "store\tmarket://details?id=com.wimodazzle.bingo"},
      {"http://example.com/", LinkOpener::Outcome::REFUSED, "refused\thttp://example.com/"},
      {"file:///etc/passwd", LinkOpener::Outcome::REFUSED, "refused"},
      {"https://example.com/\nforged\tline", LinkOpener::Outcome::REFUSED, "refused\thttps://example.com/%0Aforged%09line"},
      {"--help", LinkOpener::Outcome::REFUSED, "refused\t--help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    EXPECT_EQ(LinkOpener::open(c.url), c.outcome);
    EXPECT_EQ(launched.size(), c.outcome == LinkOpener::Outcome::OPENED ? 1u : 0u);
    if (!launched.empty()) {
      EXPECT_EQ(launched[0], c.url);
    }
    auto log = lines(data / "links.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(c.logged), std::string::npos) << log.back();
  }
  // Seven links must leave seven lines. The newline in the forged row is logged as %0A and its tab
  // as %09, so that row can't add a line or a field.
  EXPECT_EQ(lines(data / "links.log").size(), std::size(cases));

  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  launched.clear();
  EXPECT_EQ(LinkOpener::open("https://example.com/terms_of_services.html"), LinkOpener::Outcome::LOGGED);
  EXPECT_TRUE(launched.empty());
  EXPECT_NE(lines(data / "links.log").back().find("no-display"), std::string::npos);
  // The launcher captures launched by reference, so it must be replaced before that local vector
  // goes away.
  LinkOpener::setLauncher({});
}
