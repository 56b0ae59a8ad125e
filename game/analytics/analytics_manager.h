#pragma once
// The analytics facade: named events with text parameters for the analytics services. No
// analytics service is set up yet, so events go nowhere.

#include <map>
#include <string>

namespace com::ostrevan::analytics {

class AnalyticsManager {
 public:
  static void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
};

}  // namespace com::ostrevan::analytics
