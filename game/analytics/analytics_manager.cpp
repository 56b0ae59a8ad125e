#include "game/analytics/analytics_manager.h"

namespace com::ostrevan::analytics {

void AnalyticsManager::LogEvent(const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/) {}

}  // namespace com::ostrevan::analytics
