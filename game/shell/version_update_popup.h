#pragma once
// The version-update prompt (popup VERSION_UPDATE): recommends, offers a reward for or forces
// an update according to the server's verdict.

#include <functional>

#include "game/server/version_check_message_response.h"
#include "game/shell/popup.h"

namespace com::ostrevan::system {

class VersionUpdatePopup : public Popup {
 public:
  /// Opens the prompt for the verdict; `onClose` runs when it closes.
  static void open(com::ostrevan::server::VersionCheckAction action, std::function<void()> onClose);

  com::ostrevan::server::VersionCheckAction action = com::ostrevan::server::VersionCheckAction::UP_TO_DATE;
};

}  // namespace com::ostrevan::system
