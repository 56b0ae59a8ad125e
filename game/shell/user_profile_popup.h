#pragma once
// The player's own profile card (popup USER_PROFILE): the editable name, the e-mail, the VIP
// tier and points, the equipped looks and the bingos won. A changed name is saved, stored in
// the profile and sent to the game server; closing with an unsaved change asks first.

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class UserProfilePopup : public Popup {
 public:
  static constexpr const char* DEFAULT_EMAIL_MESSAGE = "Tap to Edit...";
  static constexpr int NAME_LIMIT = 24;

  static void open();

  void bindUI();
  void onSaveClick();
  void close() override;
  void onCosmeticsClick();
  void onEmailClick();
  void onVipStatusClick();

  /// The name typed, made safe to keep.
  std::string typedName() const;

  engine::Handle<engine::GameObject> usernameInputField, emailText, totalBingoText, _vipPointsText, _vipTierText,
      _vipImage, newItemAlert, newContentBanner;
  engine::Handle<engine::Component> _userDisplay;

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void closeNow();
  void saveTypedName(const std::string& name);
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::system
