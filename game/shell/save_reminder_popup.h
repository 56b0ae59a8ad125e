#pragma once
// The reminder to save the account with an e-mail address (popup SAVE_REMINDER).

#include <functional>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class SaveReminderPopup : public Popup {
 public:
  /// `onComplete` runs when the player is done with it.
  static void open(std::function<void()> onComplete);

  /// Leads to the support centre's e-mail page, closing every other popup (this one too).
  void onSupportCenterClick();
  void close() override;

  static engine::GameObject* build(engine::GameObject* parent);
};

}  // namespace com::ostrevan::system
