#pragma once
// The prompt to give an e-mail address and to opt in to offers (popup OPT_IN). Its completion
// is how the post-login chain learns that the player is done with it; a forced close drops it.

#include <functional>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class OptInPopup : public Popup {
 public:
  static constexpr const char* APPROVED_ADS_KEY = "hasApprovedAds";

  static void open(std::function<void()> onComplete);

  void initialize();
  void handleEmailAdsToggle(bool approved);
  void handleSaveButtonClick();
  void handleCloseButtonClick();
  void close() override;

  engine::Handle<engine::GameObject> _emailInputField, _emailDisclaimerText, _saveButtonText, _mascotYesImage,
      _mascotNoImage;
  engine::Handle<engine::Component> _emailAdsToggle;  ///< a ToggleButton
  std::function<void()> _onComplete;

  static engine::GameObject* build(engine::GameObject* parent);

 private:
  bool toggleOn() const;
};

}  // namespace com::ostrevan::system
