#pragma once
// The privacy-policy prompt (popup PRIVACY_POLICY), shown when the policy changed or its next
// reminder date has come.

#include <functional>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class PrivacyPopup : public Popup {
 public:
  /// Whether the prompt is due. Until the policy's record is kept, it never is.
  static bool shouldShowPolicy();
  static void open(std::function<void()> onClose);
};

}  // namespace com::ostrevan::system
