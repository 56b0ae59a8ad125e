#include "game/shell/version_update_popup.h"

#include "game/shell/popup_manager.h"

namespace com::ostrevan::system {

void VersionUpdatePopup::open(com::ostrevan::server::VersionCheckAction action, std::function<void()> onClose) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<VersionUpdatePopup>(PopupManager::PopupId::VERSION_UPDATE,
                                           [action, onClose](VersionUpdatePopup* popup) {
                                             popup->action = action;
                                             popup->onClose = onClose;
                                             popup->show(true);
                                           });
}

}  // namespace com::ostrevan::system
