#pragma once
// The game's own web pages (privacy notice, terms) live on one host, a setting of the game so
// that a build for another host changes nothing else. Pages open in the system browser.

#include <string>

namespace com::ostrevan::system {

class WebLinks {
 public:
  static constexpr const char* DEFAULT_WEB_HOST = "https://www.example.com";
  static constexpr const char* PRIVACY_PAGE = "/privacy.html";
  static constexpr const char* TERMS_PAGE = "/terms_of_services.html";

  static const std::string& webHost();
  /// An empty text restores the default.
  static void setWebHost(std::string host);
  /// Opens `path` (starting with "/") on the web host; what becomes of it is not checked.
  static void openPage(const std::string& path);
};

}  // namespace com::ostrevan::system
