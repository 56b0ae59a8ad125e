/*
 * Hands links to the platform's link opener, returning its outcome, and answers a file sync with a
 * log line.
 */
#include "game/ui/browser_bridge.h"

#include "engine/core/log.h"

namespace com::ostrevan::ui {

platform::LinkOpener::Outcome BrowserBridge::openURL(const std::string& url) { return platform::LinkOpener::open(url); }

void BrowserBridge::syncFiles() { engine::Log::info("BrowserBridge: no page to sync saved files with"); }

}  // namespace com::ostrevan::ui
