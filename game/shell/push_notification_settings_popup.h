#pragma once
// The notification settings (popup PUSH_NOTIFICATION_SETTINGS): four switches over the
// player's notification flags and the device's opt-out of support messages.

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class PushNotificationSettingsPopup : public Popup {
 public:
  static void open(bool fromSettings);

  /// Sets the switches from the flags without raising their change events.
  void init();
  void onMailboxToggled(bool toggled);
  void onHourlyBonusToggled(bool toggled);
  void onSupportMessagesToggled(bool toggled);
  void onAchievementsToggled(bool toggled);
  void close() override;

  /// ToggleButtons.
  engine::Handle<engine::Component> _mailboxToggle, _hourlyBonusToggle, _supportMessageToggle, _achievementsToggle;
  bool _fromSettings = false;

  static engine::GameObject* build(engine::GameObject* parent);
};

}  // namespace com::ostrevan::system
