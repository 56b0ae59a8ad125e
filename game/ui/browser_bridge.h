#pragma once
// BrowserBridge: where the game meets the page around it. A build that runs in a web page
// reaches the page through this component; the desktop build has no page, so here it is the
// small layer that stands in for it. Links go to the desktop's browser through the platform's
// link opener (which decides what may be opened and records every link), and the calls that
// only mean something in a page do nothing beyond a line in the engine log.

#include <string>

#include "engine/core/component.h"
#include "platform/links/link_opener.h"

namespace com::ostrevan::ui {

class BrowserBridge : public engine::Component {
 public:
  /// Opens the link in a browser: a new tab of the page's browser on the web, the desktop's
  /// browser here.
  static platform::LinkOpener::Outcome openURL(const std::string& url);
  /// A page keeps saved files in the browser's storage and must be told to flush them; the
  /// desktop writes them to disk at once, so this only logs.
  static void syncFiles();
};

}  // namespace com::ostrevan::ui
