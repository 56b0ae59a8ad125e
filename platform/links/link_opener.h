#pragma once
// Opening links outside the game: the store page, the privacy and terms pages, a pre-filled
// e-mail. Every link asked for is appended to links.log in the data directory, whatever
// becomes of it. https and mailto links go to the desktop's handler (xdg-open, run directly
// with the link as its one argument, never through a shell) when a display exists; store links
// ("market://...") have no handler on this machine and end in the log.

#include <functional>
#include <string>

namespace platform {

class LinkOpener {
 public:
  enum class Outcome {
    OPENED,      // handed to the desktop's handler
    LOGGED,      // recorded only: a store link, or no display to show it on
    REFUSED,     // not a link we open (another scheme, plain http, malformed)
  };
  /// Hands `url` to the desktop (or the launcher a test installed). True when it was started.
  using Launcher = std::function<bool(const std::string& url)>;

  static Outcome open(const std::string& url);
  /// Replaces the desktop launcher; an empty one restores xdg-open.
  static void setLauncher(Launcher launcher);
  /// True when a desktop session can show a browser (DISPLAY or WAYLAND_DISPLAY is set).
  static bool hasDisplay();
};

}  // namespace platform
