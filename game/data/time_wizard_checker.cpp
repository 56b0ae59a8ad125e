/*
 * Compares the device's clock with the time the server reports and hands the verdict to a
 * callback. A reply goes through compareDates, with the device time read when it arrives; an error
 * gives NO_INTERNET and no time.
 */
#include "game/data/time_wizard_checker.h"

#include "game/server/ostrevan_web_services.h"

namespace com::ostrevan::data {

using engine::DateTime;

TimeWizardChecker::InternetStatus TimeWizardChecker::compareDates(DateTime deviceUtc, DateTime serverUtc) {
  const DateTime a = deviceUtc.toUniversalTime(), b = serverUtc.toUniversalTime();
  // 23:59 and 00:01 the next day differ, though only two minutes apart.
  const bool sameDate = a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
  return sameDate ? InternetStatus::CONNECTED_NORMAL : InternetStatus::CONNECTED_TIME_WIZARD;
}

void TimeWizardChecker::CheckForTimeWizard(OnInternetCheckComplete onComplete) {
  server::OstrevanWebServices::instance().checkConnection(
      [onComplete](const server::MessageResponse&, DateTime serverTime) {
        if (onComplete) onComplete(compareDates(DateTime::utcNow(), serverTime), serverTime);
      },
      [onComplete](const std::string&, const std::string&, server::MessageResponse::ErrorID) {
        if (onComplete) onComplete(InternetStatus::NO_INTERNET, std::nullopt);
      });
}

}  // namespace com::ostrevan::data
