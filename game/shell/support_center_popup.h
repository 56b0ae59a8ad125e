#pragma once
// The support centre (popup SUPPORT_CENTER): a popup of pages in which the player changes the
// display name and the e-mail address, reads four canned answers and writes to the support
// staff. A message needs an e-mail address first, so that the staff can answer; a message
// that could not be sent is kept under "lastSupportMessage" and comes back on the message page.

#include <functional>
#include <string>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class SupportCenterPopup : public Popup {
 public:
  enum class SupportPage : int {
    HOME = 0, UPDATE_NAME = 1, UPDATE_EMAIL = 2, FAQ = 3, SUPPORT_MESSAGE = 4, SUPPORT_MESSAGE_SENT = 5,
    SUPPORT_MESSAGE_SENDING = 6,
  };
  static constexpr int PAGE_COUNT = 7;
  static constexpr const char* LAST_MESSAGE_KEY = "lastSupportMessage";
  static constexpr const char* APPROVED_ADS_KEY = "hasApprovedAds";
  /// The id of the player's own message placed in the mailbox.
  static constexpr long long OWN_MESSAGE_ID = 1337;
  /// A message must be longer than this to be sent.
  static constexpr int MIN_MESSAGE_LENGTH = 4;
  /// What the inputs accept: a name of 24 characters, an address of at most 254, a message of 2,000.
  static constexpr int NAME_LIMIT = 24, EMAIL_LIMIT = 254, MESSAGE_LIMIT = 2000;

  static void open(SupportPage skipToPage_, std::function<void()> onComplete, bool closeAllOnOpen, bool fromBroadcast);

  void init();
  void showPage(SupportPage pageToShow);
  engine::GameObject* panelByPage(SupportPage page) const;
  SupportPage currentPage() const { return _currentPage; }
  bool busy() const { return _busy; }

  void onUpdateProfileClick();
  void onFaqClick();
  void onSupportMessageClick();
  void onBackClicked();
  void onPrivacyClicked();
  void saveName();
  void saveEmail();
  void onEmailAdsToggle(bool approved);
  void sendSupportMessage();
  void onDropdownValueChanged(int index);
  static std::string messageByIndex(int index);
  void onMessageChanged();
  void close() override;

  // The objects its builder made (each may be absent).
  engine::Handle<engine::GameObject> homePanel, updateNamePanel, updateEmailPanel, faqPanel, supportMessagePanel,
      supportMessageSentPanel, supportMessageSendingPanel;
  engine::Handle<engine::GameObject> supportMessageSendButton, usernameInputField, emailInputField,
      supportMessageInputField, faqMessageText, homeUsernameText, emailDisclaimerText;
  engine::Handle<engine::Component> emailAdsToggle;  ///< a ToggleButton

  static engine::GameObject* build(engine::GameObject* parent);

 private:
  SupportPage _currentPage = SupportPage::HOME;
  SupportPage _pageToShowOnStart = SupportPage::HOME;
  bool _busy = false;
  bool _goToMessagePage = false;
  bool _fromBroadcastPopup = false;
};

}  // namespace com::ostrevan::system
