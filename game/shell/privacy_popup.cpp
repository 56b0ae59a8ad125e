#include "game/shell/privacy_popup.h"

#include "game/shell/popup_manager.h"

namespace com::ostrevan::system {

bool PrivacyPopup::shouldShowPolicy() { return false; }

void PrivacyPopup::open(std::function<void()> onClose) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<PrivacyPopup>(PopupManager::PopupId::PRIVACY_POLICY, [onClose](PrivacyPopup* popup) {
      popup->onClose = onClose;
      popup->show(true);
    });
}

}  // namespace com::ostrevan::system
