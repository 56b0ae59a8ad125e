#include "game/shell/save_reminder_popup.h"

#include "game/shell/popup_manager.h"

namespace com::ostrevan::system {

void SaveReminderPopup::open(std::function<void()> onComplete) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<SaveReminderPopup>(PopupManager::PopupId::SAVE_REMINDER,
                                          [onComplete](SaveReminderPopup* popup) {
                                            popup->onClose = onComplete;
                                            popup->show(true);
                                          });
}

}  // namespace com::ostrevan::system
