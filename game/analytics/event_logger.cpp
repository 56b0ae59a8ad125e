#include "game/analytics/event_logger.h"

#include <memory>

#include "game/data/vip_manager.h"

namespace com::ostrevan::analytics {

namespace {
std::unique_ptr<EventLogger>& slot() {
  static std::unique_ptr<EventLogger> s;
  return s;
}
}  // namespace

EventLogger& EventLogger::instance() {
  if (!slot()) slot() = std::make_unique<EventLogger>();
  return *slot();
}

void EventLogger::reset() { slot().reset(); }

void EventLogger::add(Entry entry) {
  if (!_initialized) return;
  _entries.push_back(std::move(entry));
}

void EventLogger::logVipTierReset(data::VIPTier tierAfterReset) {
  add({"vip_tier_reset",
       "User vip tier reset to " + data::VipExtensions::toString(tierAfterReset).value_or(""),
       {{"tier", std::to_string(static_cast<int>(tierAfterReset))}}});
}

void EventLogger::logDownloadVerificationFailed(const std::string& fileURL, const std::string& headerMD5,
                                                const std::string& fileMD5) {
  add({"download_verification_fail",
       "Error: File failed MD5 hash verification. Skipped saving to cache so they can try again later..",
       {{"url", fileURL}, {"headerMD5", headerMD5}, {"fileMD5", fileMD5}}});
}

void EventLogger::logUserProfileJSONError(const std::string& serverProfile) {
  add({"checkpoint", "!!JSON error encountered in the User Profile sent from the server!!",
       {{"serverProfile", serverProfile}}});
}

}  // namespace com::ostrevan::analytics
