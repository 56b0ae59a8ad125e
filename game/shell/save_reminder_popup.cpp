/*
 * Shows a short reminder to add an e-mail address, with one button that leads to the support
 * centre's e-mail page. The opener's callback is handed to the popup on open, and this code never
 * calls it itself.
 */
#include "game/shell/save_reminder_popup.h"

#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/support_center_popup.h"

namespace com::ostrevan::system {

void SaveReminderPopup::open(std::function<void()> onComplete) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<SaveReminderPopup>(PopupManager::PopupId::SAVE_REMINDER, [onComplete](SaveReminderPopup* popup) {
      // Replaces the callback on every open, so one left from an earlier showing cannot run for
      // this one.
      popup->onClose = onComplete;
      popup->show(true);
    });
}

void SaveReminderPopup::onSupportCenterClick() {
  // No close call follows here, because opening the support centre this way already closes the
  // other popups.
  SupportCenterPopup::open(SupportCenterPopup::SupportPage::UPDATE_EMAIL, nullptr, true, false);
}

void SaveReminderPopup::close() {
  hideThenClose();
}

engine::GameObject* SaveReminderPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("SaveReminderPopup", parent);
  auto* popup = root->addComponent<SaveReminderPopup>();
  PopupFrame f = buildPopupFrame(popup, {1200, 720}, "SAVE YOUR PROGRESS");
  // Leaving by the cross takes the plain hide and stores nothing about the refusal.
  onTap<SaveReminderPopup>(f.closeButton, popup, &SaveReminderPopup::close);
  text(box(f.panel, "Message", {0, 60}, {1080, 300}),
       "Add your e-mail address so that we can find your account and bring your progress to a new device.", kBody,
       false, colors::textOnLight)
      ->setLineSpacing(1.15f);
  onTap(button(f.panel, "SupportCenterButton", {0, -230}, {560, 112}, "button_primary", "Add e-mail"), popup,
        &SaveReminderPopup::onSupportCenterClick);
  return root;
}

namespace {
// The builder is registered while this constant is initialised.
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::SAVE_REMINDER, &SaveReminderPopup::build), true);
}

}  // namespace com::ostrevan::system
