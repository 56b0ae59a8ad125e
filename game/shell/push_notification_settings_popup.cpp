/*
 * Shows four notification switches and turns each change into a profile flag plus whatever must
 * follow from it, such as scheduling, cancelling or an account update. build makes the rows from
 * one table and connects each toggle to its handler; init then sets the toggles from stored state
 * on every open. The support switch differs from the others: it reads the game's opt-out setting
 * and writes both that and a profile flag. The popup remembers whether the settings opened it,
 * which decides where closing leads.
 */
#include "game/shell/push_notification_settings_popup.h"

#include "game/data/user_info.h"
#include "game/notifications/local_notification_manager.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_helpers.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/settings_popup.h"
#include "game/ui/toggle_button.h"

namespace com::ostrevan::system {

using data::PushNotifFlags;
using data::UserInfo;
using notifications::LocalNotificationManager;

namespace {
void setFlag(PushNotifFlags flag, bool on) {
  if (on)
    UserInfo::instance().addPushNotifFlag(flag);
  else
    UserInfo::instance().removePushNotifFlag(flag);
}
}  // namespace

void PushNotificationSettingsPopup::open(bool fromSettings) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<PushNotificationSettingsPopup>(PopupManager::PopupId::PUSH_NOTIFICATION_SETTINGS,
                                                      [fromSettings](PushNotificationSettingsPopup* popup) {
                                                        // Written on every open, because close reads it and
                                                        // a kept popup would otherwise go by the way it was
                                                        // reached last time.
                                                        popup->_fromSettings = fromSettings;
                                                        popup->show(true);
                                                        // Run on each open and not once in build, so the
                                                        // switches pick up flags changed since the popup was
                                                        // last shown.
                                                        popup->init();
                                                      });
}

void PushNotificationSettingsPopup::init() {
  UserInfo& profile = UserInfo::instance();
  // Uses snapTo because a raised change event would run the handlers below, which would write the
  // flags back and reschedule notifications merely because the popup opened.
  auto snap = [](const engine::Handle<engine::Component>& c, bool on) {
    if (auto* t = toggleOf(c)) t->snapTo(on);
  };
  snap(_mailboxToggle, profile.hasPushNotifFlag(PushNotifFlags::MAILBOX_AND_EVENTS));
  snap(_hourlyBonusToggle, profile.hasPushNotifFlag(PushNotifFlags::HOURLY_BONUS));
  snap(_achievementsToggle, profile.hasPushNotifFlag(PushNotifFlags::IN_GAME));
  MainGame* game = MainGame::instance();
  // The setting is an opt-out, so it is inverted: opt_out true shows the switch off. With no
  // MainGame the switch shows on.
  snap(_supportMessageToggle, !(game && game->pushNotificationsContext().opt_out));
}

void PushNotificationSettingsPopup::onMailboxToggled(bool toggled) {
  // The flag is stored first, so anything the two calls read from the profile is already the new
  // choice. Both are needed because this one flag covers events and mailbox alike.
  setFlag(PushNotifFlags::MAILBOX_AND_EVENTS, toggled);
  LocalNotificationManager::instance().handleEventNotifications();
  LocalNotificationManager::instance().handleMailboxNotifications();
}

void PushNotificationSettingsPopup::onHourlyBonusToggled(bool toggled) {
  setFlag(PushNotifFlags::HOURLY_BONUS, toggled);
  // Switching off has to cancel by id as well as clear the flag, since a notification scheduled
  // earlier would otherwise still be pending.
  if (toggled)
    LocalNotificationManager::instance().scheduleHourlyBonusNotification();
  else
    LocalNotificationManager::instance().cancelNotification(LocalNotificationManager::HOURLY_BONUS_NOTIFICATION_ID);
}

// The choice is kept in two places that must agree: the profile flag takes the switch as it is,
// the game's setting takes its opposite. Switched on, the flag is added and opt_out becomes false.
// Without a MainGame only the flag changes, but the account update is still sent.
void PushNotificationSettingsPopup::onSupportMessagesToggled(bool toggled) {
  setFlag(PushNotifFlags::SUPPORT_MESSAGES, toggled);
  if (MainGame* game = MainGame::instance()) {
    game->pushNotificationsContext().opt_out = !toggled;
    game->savePushNotificationSettings();
  }
  sendAccountUpdate();
}

void PushNotificationSettingsPopup::onAchievementsToggled(bool toggled) { setFlag(PushNotifFlags::IN_GAME, toggled); }

void PushNotificationSettingsPopup::close() {
  // When reached from the settings, closing leads back to them in place of the plain hide. A
  // forced close must not open another popup, so it goes straight to the hide.
  if (_fromSettings && !isForceClosing) {
    SettingsPopup::open();
    return;
  }
  hideThenClose();
}

engine::GameObject* PushNotificationSettingsPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("PushNotificationSettingsPopup", parent);
  auto* popup = root->addComponent<PushNotificationSettingsPopup>();
  PopupFrame f = buildPopupFrame(popup, {1200, 820}, "NOTIFICATIONS");
  onTap<PushNotificationSettingsPopup>(f.closeButton, popup, &PushNotificationSettingsPopup::close);
  engine::Handle<PushNotificationSettingsPopup> handle(popup);
  // One row of the table: the member that will hold the toggle and the method that handles its
  // change, both as member pointers so that the loop below can treat all rows alike.
  struct Row {
    const char* name;
    const char* label;
    engine::Handle<engine::Component> PushNotificationSettingsPopup::*slot;
    void (PushNotificationSettingsPopup::*handler)(bool);
  };
  const Row rows[] = {
      {"Mailbox", "Mailbox and live events", &PushNotificationSettingsPopup::_mailboxToggle,
       &PushNotificationSettingsPopup::onMailboxToggled},
      {"HourlyBonus", "Free tickets are ready", &PushNotificationSettingsPopup::_hourlyBonusToggle,
       &PushNotificationSettingsPopup::onHourlyBonusToggled},
      {"SupportMessages", "Answers from support", &PushNotificationSettingsPopup::_supportMessageToggle,
       &PushNotificationSettingsPopup::onSupportMessagesToggled},
      {"Achievements", "Achievements and rounds", &PushNotificationSettingsPopup::_achievementsToggle,
       &PushNotificationSettingsPopup::onAchievementsToggled},
  };
  // Rows are 120 high and 144 apart, which leaves gaps of 24; their centres fall at 170, 26, -118
  // and -262.
  float y = 170;
  for (const Row& r : rows) {
    engine::GameObject* row = box(f.panel, std::string(r.name) + "Row", {0, y}, {1040, 120});
    image(row, "rounded_16", true, engine::Color::rgb(0xF3EEFB));
    text(box(row, "Label", {-150, 0}, {680, 100}), r.label, kBody, true, colors::textOnLight,
         engine::ui::TextAnchor::MiddleLeft);
    auto* toggle = ui::ToggleButton::create(row, (std::string(r.name) + "Toggle").c_str(), {390, 0});
    // Must be filled for every row, as init reaches the toggles through these members alone.
    popup->*(r.slot) = toggle;
    // Copied to a local so that the lambda holds the pointer itself and not a reference into the
    // table, which ends with this function.
    auto handler = r.handler;
    // The lambda goes through the handle, so a toggle event that arrives after the popup is
    // destroyed does nothing.
    toggle->onToggled().add(popup, [handle, handler](bool on) {
      if (PushNotificationSettingsPopup* p = handle.get()) (p->*handler)(on);
    });
    y -= 144;
  }
  return root;
}

namespace {
// Registration happens as a side effect of initialising this constant; the comma expression
// supplies its value.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::PUSH_NOTIFICATION_SETTINGS,
                                                      &PushNotificationSettingsPopup::build),
                          true);
}

}  // namespace com::ostrevan::system
