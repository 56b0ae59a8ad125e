#pragma once
// The version-update prompt (popup VERSION_UPDATE), the server's verdict on this build: a
// thank-you reward after an update, a recommended update, an update offered with a reward, or
// a forced update with no way to close.

#include <functional>

#include "game/server/version_check_message_response.h"
#include "game/shell/popup.h"

namespace com::ostrevan::system {

class VersionUpdatePopup : public Popup {
 public:
  using VersionCheckAction = com::ostrevan::server::VersionCheckAction;
  static constexpr float MESSAGE_RECT_FULL_HEIGHT = 548;
  static constexpr float MESSAGE_RECT_REWARD_HEIGHT = 400;
  /// The thank-you page's boost, in minutes.
  static constexpr int UPDATE_REWARD_MINUTES = 15;

  static void open(VersionCheckAction action, std::function<void()> onClose);

  void init(VersionCheckAction action);
  void onUpdateClick();
  void close() override;

  VersionCheckAction action = VersionCheckAction::UP_TO_DATE;
  engine::Handle<engine::GameObject> _closeButton, _thanksButton, _updateButton, _rewardPanel, _messageTextRect,
      _messageText, _titleText;
  std::function<void()> _onClose;

  static engine::GameObject* build(engine::GameObject* parent);
};

}  // namespace com::ostrevan::system
