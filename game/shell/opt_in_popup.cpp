#include "game/shell/opt_in_popup.h"

#include "game/shell/popup_manager.h"

namespace com::ostrevan::system {

void OptInPopup::open(std::function<void()> onComplete) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<OptInPopup>(PopupManager::PopupId::OPT_IN, [onComplete](OptInPopup* popup) {
      popup->onClose = onComplete;
      popup->show(true);
    });
}

}  // namespace com::ostrevan::system
