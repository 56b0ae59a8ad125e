/*
 * Records notification requests as text lines in the order they arrive, on a single manager
 * created at first use. Dropping the instance discards the record with it.
 */
#include "game/notifications/local_notification_manager.h"

#include <memory>

#include "game/data/user_info.h"

namespace com::ostrevan::notifications {

namespace {
std::unique_ptr<LocalNotificationManager>& slot() {
  static std::unique_ptr<LocalNotificationManager> s;
  return s;
}
}  // namespace

LocalNotificationManager& LocalNotificationManager::instance() {
  if (!slot()) slot() = std::make_unique<LocalNotificationManager>();
  return *slot();
}

void LocalNotificationManager::dropInstance() { slot().reset(); }

void LocalNotificationManager::scheduleHourlyBonusNotification() {
  // With the player's flag off nothing is recorded, not even the cancel.
  if (!data::UserInfo::instance().hasPushNotifFlag(PushNotifFlags::HOURLY_BONUS)) return;
  // The cancel goes first so that a repeated call replaces the earlier request: each call adds
  // "cancel 2", then "schedule 2".
  cancelNotification(HOURLY_BONUS_NOTIFICATION_ID);
  _requests.push_back("schedule " + std::to_string(HOURLY_BONUS_NOTIFICATION_ID));
}

void LocalNotificationManager::cancelNotification(int notifID) { _requests.push_back("cancel " + std::to_string(notifID)); }

void LocalNotificationManager::handleEventNotifications() { _requests.push_back("events"); }

void LocalNotificationManager::handleMailboxNotifications() { _requests.push_back("mailbox"); }

}  // namespace com::ostrevan::notifications
