#pragma once
// The local notifications the game schedules on the device (hourly bonus, live events, the
// mailbox). This machine has no notification service: the manager records what it was asked
// so that callers run and tests can read it; the notifications subsystem fills it in.

#include <string>
#include <vector>

#include "game/data/extended_collections.h"

namespace com::ostrevan::notifications {

class LocalNotificationManager {
 public:
  using PushNotifFlags = data::PushNotifFlags;
  static constexpr int HOURLY_BONUS_NOTIFICATION_ID = 2;

  static LocalNotificationManager& instance();
  static void dropInstance();

  void scheduleHourlyBonusNotification();
  void cancelNotification(int notifID);
  void handleEventNotifications();
  void handleMailboxNotifications();

  /// What was asked, in order ("schedule 2", "cancel 2", "events", "mailbox").
  const std::vector<std::string>& requests() const { return _requests; }

 private:
  std::vector<std::string> _requests;
};

}  // namespace com::ostrevan::notifications
