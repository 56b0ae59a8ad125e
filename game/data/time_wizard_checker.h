#pragma once
// Asks the game server for its time and tells whether the device's UTC calendar date agrees
// with the server's, so that rewards paid by the calendar cannot be claimed early by moving the
// device's clock. It keeps no state.

#include <functional>
#include <optional>

#include "engine/core/date_time.h"
#include "game/shell/generic_singleton.h"
#include "game/shell/internet_status.h"

namespace com::ostrevan::data {

class TimeWizardChecker : public system::GenericSingleton<TimeWizardChecker> {
 public:
  using InternetStatus = system::InternetStatus;
  /// The status and the server's time in UTC (none when the server could not be reached).
  using OnInternetCheckComplete = std::function<void(InternetStatus, std::optional<engine::DateTime>)>;
  /// A preference the developer tools set, clear and show; the check itself does not read it.
  static constexpr const char* DISABLE_TIME_WIZARD_CHECKS_KEY = "DISABLE_TIME_WIZARD_CHECKS";

  /// Starts the server's connection check and returns at once; `onComplete` runs once when it ends.
  void CheckForTimeWizard(OnInternetCheckComplete onComplete);

  /// CONNECTED_NORMAL when both moments fall on the same UTC calendar date, else
  /// CONNECTED_TIME_WIZARD.
  static InternetStatus compareDates(engine::DateTime deviceUtc, engine::DateTime serverUtc);
};

}  // namespace com::ostrevan::data
