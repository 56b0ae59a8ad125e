#pragma once
// The privacy-policy and terms notice (popup PRIVACY_POLICY) that the player accepts when the
// policy text changed on the server or six calendar months have passed since the last accept.

#include <functional>

#include "engine/core/date_time.h"
#include "game/shell/popup.h"

namespace com::ostrevan::system {

class PrivacyPopup : public Popup {
 public:
  static constexpr int REMINDER_MONTHS = 6;

  /// Due, once the manifest has named a policy version, when the accepted version differs from
  /// it or the next reminder date (unset counts as reached) has come in UTC.
  static bool shouldShowPolicy();
  static void open(std::function<void()> onClose);
  /// `moment` plus whole calendar months, the day kept or, where the month is shorter, its last day.
  static engine::DateTime addCalendarMonths(engine::DateTime moment, int months);

  void bindUI();
  void onPrivacyClick();
  void onTermsClick();
  void onAcceptClick();
  void close() override;

  engine::Handle<engine::GameObject> _messageText;
  std::function<void()> _onClose;

  static engine::GameObject* build(engine::GameObject* parent);
};

}  // namespace com::ostrevan::system
