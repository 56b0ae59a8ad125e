#include "game/analytics/analytics_manager.h"

#include "game/analytics/event_logger.h"
#include "game/shell/feature_hooks.h"

namespace com::ostrevan::analytics {

namespace {
std::string& pending() {
  static std::string link;
  return link;
}

// What the shell reports: opened screens, focus changes and the deep link after the login.
const bool kShellHooks = [] {
  auto& hooks = system::FeatureHooks::instance();
  hooks.logEvent = [](const std::string& name, const std::map<std::string, std::string>& parameters) {
    AnalyticsManager::LogEvent(name, parameters);
  };
  hooks.logViewUIScreen = [](const std::string& screen) { EventLogger::instance().logViewUIScreen(screen); };
  hooks.logAppFocus = [](bool focused) { EventLogger::instance().logAppFocus(focused); };
  hooks.handleDeepLinkAction = [] { AnalyticsManager::HandleDeepLinkAction(); };
  return true;
}();
}  // namespace

void AnalyticsManager::LogEvent(const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/) {}

void AnalyticsManager::LogConversionEvent(const std::string& /*name*/,
                                          const std::map<std::string, std::string>& /*parameters*/) {}

void AnalyticsManager::SetUserProperty(const std::string& /*name*/, const std::string& /*property*/) {}

void AnalyticsManager::setPendingDeepLink(std::string link) { pending() = std::move(link); }
const std::string& AnalyticsManager::pendingDeepLink() { return pending(); }

void AnalyticsManager::HandleDeepLinkAction() {
  // What a link opens comes with the links themselves; until then it is only consumed.
  pending().clear();
}

}  // namespace com::ostrevan::analytics
