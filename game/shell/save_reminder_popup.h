#pragma once
// The reminder to save the account with an e-mail address (popup SAVE_REMINDER).

#include <functional>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class SaveReminderPopup : public Popup {
 public:
  /// `onComplete` runs when the player is done with it.
  static void open(std::function<void()> onComplete);
};

}  // namespace com::ostrevan::system
