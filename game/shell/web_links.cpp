/*
 * Joins a page path to one changeable host and hands the result to the platform's link opener.
 */
#include "game/shell/web_links.h"

#include "platform/links/link_opener.h"

namespace com::ostrevan::system {

namespace {
std::string& host() {
  static std::string h = WebLinks::DEFAULT_WEB_HOST;
  return h;
}
}  // namespace

const std::string& WebLinks::webHost() { return host(); }

// Trailing slashes are dropped because paths bring their own; a value of nothing but slashes
// restores the default.
void WebLinks::setWebHost(std::string value) {
  while (!value.empty() && value.back() == '/') value.pop_back();
  host() = value.empty() ? std::string(DEFAULT_WEB_HOST) : std::move(value);
}

void WebLinks::openPage(const std::string& path) { platform::LinkOpener::open(host() + path); }

}  // namespace com::ostrevan::system
