#pragma once
// The analytics facade: named events with text parameters for the analytics services, and the
// deep link that waits for the lobby. No analytics service is set up yet, so events go nowhere.

#include <map>
#include <string>

namespace com::ostrevan::analytics {

class AnalyticsManager {
 public:
  static void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
  static void LogConversionEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
  static void SetUserProperty(const std::string& name, const std::string& property);

  /// A link that opened the game and waits for the lobby (a shop page, the boost shop, an event
  /// or a room).
  static void setPendingDeepLink(std::string link);
  static const std::string& pendingDeepLink();
  /// Clears the pending link and opens what it names, when one was stored.
  static void HandleDeepLinkAction();
};

}  // namespace com::ostrevan::analytics
