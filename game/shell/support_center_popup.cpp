/*
 * Runs the support centre as one popup whose pages are panels in the same place, swapped by
 * showPage with a fade. open() has the popup manager create or find the popup and prepares it in
 * the callback; showPage then fills the page's fields from the player's profile or the stored
 * preferences. Saving a name or an address writes the profile and sends an account update, while a
 * message goes to the web service and ends on the sent page or in an error dialog that leads back.
 * Three members carry state between these steps: _currentPage, _busy while a message is under way,
 * and _goToMessagePage for the detour through the e-mail page.
 */
#include "game/shell/support_center_popup.h"

#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include <utf8.h>
#include "game/analytics/analytics_manager.h"
#include "game/analytics/event_logger.h"
#include "game/data/safe_user_info.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "game/server/message_response.h"
#include "game/server/support_message_context.h"
#include "game/shell/entered_text.h"
#include "game/shell/error.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_helpers.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/web_links.h"
#include "game/social/mailbox_manager.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using data::UserInfo;
using Page = SupportCenterPopup::SupportPage;

namespace {
platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
// A missing key reads as 1, so the offers count as approved until the player switches them off.
bool adsApproved() { return prefs().getInt(SupportCenterPopup::APPROVED_ADS_KEY, 1) == 1; }
}  // namespace

// Without a popup manager nothing opens and onComplete is not called. closeAllOnOpen belongs to
// the popup's shared context, not to this one opening, so each call sets it anew before openPopup;
// otherwise the value of an earlier call would still apply.
void SupportCenterPopup::open(SupportPage skipToPage_, std::function<void()> onComplete, bool closeAllOnOpen,
                              bool fromBroadcast) {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  if (PopupContext* settings = manager->popupContext(static_cast<int>(PopupManager::PopupId::SUPPORT_CENTER)))
    settings->setCloseAllOnOpen(closeAllOnOpen);
  manager->openPopup<SupportCenterPopup>(
      PopupManager::PopupId::SUPPORT_CENTER, [skipToPage_, onComplete, fromBroadcast](SupportCenterPopup* popup) {
        popup->_fromBroadcastPopup = fromBroadcast;
        popup->onClose = onComplete;
        popup->_pageToShowOnStart = skipToPage_;
        popup->init();
        // HOME needs no page change, as build() leaves its panel active and init() has just filled
        // the welcome. A request for the message page without a stored address also ends on HOME,
        // by the rule in showPage.
        if (skipToPage_ != Page::HOME) popup->showPage(skipToPage_);
        popup->show(true);
      });
}

// Runs at opening and again each time showPage goes to HOME, so a name or address saved on another
// page shows in the welcome. A player named Ann without an address gets one line, "Welcome, Ann!";
// an address adds a second line in brackets.
void SupportCenterPopup::init() {
  if (!homeUsernameText) return;
  UserInfo& profile = UserInfo::instance();
  // The name and address are the player's own text: shown literally, never as markup.
  const std::string name = engine::ui::RichText::escape(profile.Name());
  std::string welcome = name.empty() ? "<color=yellow>Welcome!</color>" : "<color=yellow>Welcome, " + name + "!</color>";
  if (!profile.Email().empty())
    welcome += "\n<color=white><size=-20>(" + engine::ui::RichText::escape(profile.Email()) + ")</size></color>";
  widgets::setText(homeUsernameText.get(), welcome);
}

// Gives null for an empty handle or an unlisted value, and showPage copes with both. A new page
// needs its case here, or it will never be faded in.
engine::GameObject* SupportCenterPopup::panelByPage(SupportPage page) const {
  switch (page) {
    case Page::HOME: return homePanel.get();
    case Page::UPDATE_NAME: return updateNamePanel.get();
    case Page::UPDATE_EMAIL: return updateEmailPanel.get();
    case Page::FAQ: return faqPanel.get();
    case Page::SUPPORT_MESSAGE: return supportMessagePanel.get();
    case Page::SUPPORT_MESSAGE_SENT: return supportMessageSentPanel.get();
    case Page::SUPPORT_MESSAGE_SENDING: return supportMessageSendingPanel.get();
  }
  return nullptr;
}

// Switches the state and fills the fields at once, while the panels follow through tweens: the old
// one fades out and is deactivated, and then the new one is activated and fades in.
void SupportCenterPopup::showPage(SupportPage pageToShow) {
  UserInfo& profile = UserInfo::instance();
  // Answers go out by e-mail, so the message page needs an address. The change to HOME comes
  // before the next test, so a player already on HOME sees nothing happen.
  if (pageToShow == Page::SUPPORT_MESSAGE && profile.Email().empty()) pageToShow = Page::HOME;
  // With the same panel as old and new, the fade would hide it just to show it again. Returning
  // also leaves text the player has typed on the page untouched.
  if (pageToShow == _currentPage) return;
  // The old panel has to be looked up before _currentPage changes. Handles are used because the
  // tweens' callbacks run later, when the panels may already be destroyed.
  engine::Handle<engine::GameObject> oldPanel(panelByPage(_currentPage));
  engine::Handle<engine::GameObject> newPanel(panelByPage(pageToShow));
  _currentPage = pageToShow;
  auto fadeIn = [newPanel] {
    engine::GameObject* p = newPanel.get();
    if (!p) return;
    p->setActive(true);
    widgets::setAlpha(p, 0.0f);
    engine::Tween::value(p, 0.0f, 1.0f, 0.1f, [newPanel](float v) {
      if (newPanel) widgets::setAlpha(newPanel.get(), v);
    });
  };
  if (engine::GameObject* old = oldPanel.get()) {
    // Starts from the alpha the panel has now: one caught at 0.4 of its own fade goes down from
    // 0.4 instead of jumping to 1 first. The new panel waits for this tween to complete.
    engine::Tween::value(old, widgets::alpha(old), 0.0f, 0.1f, [oldPanel](float v) {
      if (oldPanel) widgets::setAlpha(oldPanel.get(), v);
    }).setOnComplete([oldPanel, fadeIn] {
      if (oldPanel) oldPanel->setActive(false);
      fadeIn();
    });
  } else {
    fadeIn();
  }

  switch (pageToShow) {
    case Page::HOME:
      init();
      break;
    case Page::UPDATE_NAME:
      entered::setInputText(usernameInputField.get(), profile.Name());
      break;
    case Page::UPDATE_EMAIL:
      entered::setInputText(emailInputField.get(), profile.Email());
      // The switch is put in its stored position, and the handler is then called directly, so the
      // disclaimer fits the setting whether or not snapTo raises the toggle event.
      if (auto* t = toggleOf(emailAdsToggle)) t->snapTo(adsApproved());
      onEmailAdsToggle(adsApproved());
      break;
    case Page::SUPPORT_MESSAGE:
      onMessageChanged();
      // A failed send keeps its text under this key, so the player finds it here again; with
      // nothing stored the field is emptied.
      entered::setInputText(supportMessageInputField.get(), prefs().getString(LAST_MESSAGE_KEY, ""));
      break;
    default:
      break;
  }
}

void SupportCenterPopup::onUpdateProfileClick() {
  daub();
  showPage(Page::UPDATE_NAME);
}

void SupportCenterPopup::onFaqClick() {
  daub();
  showPage(Page::FAQ);
}

void SupportCenterPopup::onSupportMessageClick() {
  daub();
  if (!UserInfo::instance().Email().empty()) {
    showPage(Page::SUPPORT_MESSAGE);
  } else {
    // Remembers where the player was heading, so that saveEmail goes on to the message page
    // instead of HOME.
    _goToMessagePage = true;
    showPage(Page::UPDATE_EMAIL);
  }
}

// A centre opened from the broadcast popup leads back to that popup; otherwise Back goes to the
// home page from whichever page it is tapped on.
void SupportCenterPopup::onBackClicked() {
  daub();
  if (_fromBroadcastPopup) {
    if (PopupManager* manager = PopupManager::instance()) manager->openPopup(PopupManager::PopupId::BROADCAST);
    return;
  }
  showPage(Page::HOME);
}

void SupportCenterPopup::onPrivacyClicked() { WebLinks::openPage(WebLinks::PRIVACY_PAGE); }

void SupportCenterPopup::saveName() {
  daub();
  const std::string name =
      data::UserInfoExtensions::sanitizeEnteredName(entered::clean(entered::inputText(usernameInputField.get()), NAME_LIMIT));
  // The test sees the name after cleaning and sanitising, so an entry that these reduce to nothing
  // is not saved. While a message is being sent the profile stays unchanged as well.
  if (name.empty() || _busy) return;
  UserInfo& profile = UserInfo::instance();
  profile.setName(name);
  profile.save(false);
  // Leads on to the address, which makes name and e-mail two steps of one profile update.
  showPage(Page::UPDATE_EMAIL);
  sendAccountUpdate();
}

// Stores the choice at each toggle, without waiting for Save. The profile's opt-in is a separate
// value that changes only in saveEmail. showPage calls this too, to set the text for the stored
// choice.
void SupportCenterPopup::onEmailAdsToggle(bool approved) {
  widgets::setText(emailDisclaimerText.get(),
                   approved ? "Your email is not visible to other players. It is only used for support staff to contact "
                              "you or to look up account details and to send new feature updates, ticket giveaways and "
                              "other special offers."
                            : "Your email is not visible to other players. It is only used for support staff to contact "
                              "you or to look up account details.");
  prefs().setInt(APPROVED_ADS_KEY, approved ? 1 : 0);
}

// An empty field is ignored without a word, while an entry that fails the check brings up the
// dialog. A valid one is stored together with the opt-in, read from the switch or, if there is
// none, from the preference.
void SupportCenterPopup::saveEmail() {
  daub();
  const std::string raw = entered::inputText(emailInputField.get());
  if (raw.empty() || _busy) return;
  UserInfo& profile = UserInfo::instance();
  if (ui::Utils::IsValidEmail(raw)) {
    profile.setEmail(raw);
    auto* toggle = toggleOf(emailAdsToggle);
    profile.setOptIn(toggle ? toggle->toggled() : adsApproved());
    profile.save(false);
    // The address must already be in the profile here, since showPage would turn the message page
    // into HOME without one. The flag is cleared so that a later visit to the e-mail page ends on
    // HOME again.
    if (_goToMessagePage) {
      _goToMessagePage = false;
      showPage(Page::SUPPORT_MESSAGE);
    } else {
      showPage(Page::HOME);
    }
    sendAccountUpdate();
    return;
  }
  // The dialog closes every popup, this one too: keep the close action for the way back.
  std::function<void()> kept = std::move(onClose);
  // A moved-from std::function may still hold something callable, so it is cleared explicitly.
  // Otherwise closing this popup could run the action that the reopened one is meant to run.
  onClose = nullptr;
  Error::showMessage("Oops!", "Please enter a valid e-mail address.", "Got It!", "Cancel", [kept](Error*) {
    SupportCenterPopup::open(Page::UPDATE_EMAIL, kept, true, false);
  });
}

void SupportCenterPopup::sendSupportMessage() {
  const std::string message = entered::clean(entered::inputText(supportMessageInputField.get()), MESSAGE_LIMIT, true);
  // Counts characters, not bytes, and a message of exactly MIN_MESSAGE_LENGTH is still too short.
  // The unchecked count needs valid UTF-8, so entered::clean has to deliver that.
  if (_busy || static_cast<int>(utf8::unchecked::distance(message.begin(), message.end())) <= MIN_MESSAGE_LENGTH) return;
  // Set before the request starts, so a second tap on Send is turned away, as are saves of name or
  // address. The reply handlers clear it.
  _busy = true;
  UserInfo& profile = UserInfo::instance();
  server::SupportMessageContext context(profile.Device(), profile.Name(), profile.Email(), message);
  showPage(Page::SUPPORT_MESSAGE_SENDING);
  engine::Handle<SupportCenterPopup> self(this);
  server::OstrevanWebServices::instance().sendSupportMessage(
      context,
      [self, message] {
        // The popup may be gone when the reply arrives, so only the page change depends on it. The
        // steps after this block run in either case, because the message has been delivered.
        if (SupportCenterPopup* popup = self.get()) {
          popup->_busy = false;
          popup->showPage(Page::SUPPORT_MESSAGE_SENT);
        }
        // Drops the text kept from an earlier failure, which would otherwise be offered again on
        // the next visit.
        prefs().deleteKey(LAST_MESSAGE_KEY);
        auto& messages = social::MailboxManager::instance().context().messages;
        // Puts the player's own message at the front of the mailbox list right away, with the
        // device's time and a fixed id in place of one from the server.
        messages.insert(messages.begin(), social::MailboxMessage(message, social::MailboxMessage::Type::USER_TO_SUPPORT,
                                                                 engine::DateTime::now(), OWN_MESSAGE_ID));
        analytics::EventLogger::instance().logSendSupportMessage(true);
        analytics::AnalyticsManager::LogEvent("CSMessage_Sent");
      },
      [self, message](const std::string& code, const std::string&, server::MessageResponse::ErrorID) {
        // Stored before the dialog can close this popup and its input field; showPage reads it
        // back when the message page is shown again.
        prefs().setString(LAST_MESSAGE_KEY, message);
        const char* text = code == "666"
                               ? "<b>Unable to send message!</b>\n<color=yellow>Please contact us via email!</color>"
                               : "Please make sure you are connected to the internet and try again!";
        // The dialog closes every popup; its confirm brings the player back to the message
        // page with the text restored, reopening the centre when the dialog closed it.
        Error::showMessage("Uh oh!", text, "Okay", "Cancel", [self](Error*) {
          // A popup that is still open and not being force-closed is reused: it leaves the sending
          // page for the message page. In the other cases the centre is opened anew.
          if (SupportCenterPopup* popup = self.get(); popup && popup->isOpen() && !popup->isForceClosing) {
            popup->_busy = false;
            popup->showPage(Page::SUPPORT_MESSAGE);
            return;
          }
          // Takes the close action over from the old popup if that still exists. If it is gone,
          // this stays empty and the reopened centre closes without one.
          std::function<void()> kept;
          if (SupportCenterPopup* popup = self.get()) {
            popup->_busy = false;
            kept = std::move(popup->onClose);
          }
          SupportCenterPopup::open(Page::SUPPORT_MESSAGE, kept, true, false);
        });
        analytics::EventLogger::instance().logSendSupportMessage(false);
      });
}

void SupportCenterPopup::onDropdownValueChanged(int index) {
  widgets::setText(faqMessageText.get(), messageByIndex(index));
}

// Indices start at 1 and follow the order of the questions in build(), so the two lists have to
// change together. Any other index gives an empty string, which clears the answer.
std::string SupportCenterPopup::messageByIndex(int index) {
  switch (index) {
    case 1:
      return "Please try restarting your phone or tablet by quickly turning it off then back on again. Usually this "
             "will clear any temporary problems. If the game is locking up often, sometimes it's another app or game "
             "on your device causing trouble. Try removing any games or apps you no longer use from your device to "
             "help keep it running fast and clean!";
    case 2:
      return "Your order may have been delayed. Sometimes, closing and reopening the game can force a delayed order "
             "to load. If after closing and reopening the game, your purchased item is still not loaded, please "
             "message or email us with the order number, and we\u2019ll be happy to make sure your order gets "
             "transferred and credited right away!";
    case 3:
      return "While you are able to make optional purchases for additional coins or tickets, you do not need to "
             "spend money to play! Get free tickets with the Collect button! Tickets are available every hour, and "
             "you can Watch Videos for extra tickets! There are more free tickets and coins available through the "
             "Achievement Chests, completing Stamps, Leveling Up, and using the Fast Collect Booster!";
    case 4:
      return "On some devices your progress may not transfer automatically. It's best to always make sure your email "
             "address is up-to-date in this support center so that we can look up existing accounts and manually "
             "transfer progress if necessary. If you have already moved to a new phone or tablet we may be able to "
             "still look up your information with a receipt number from a purchase or a previous support message, "
             "please contact us via message or email and we'll see if we can locate your old account and get you "
             "back up and playing!";
    default:
      return "";
  }
}

// Leaves early while the send button doesn't exist: build() connects the input field's change
// event before it creates the button.
void SupportCenterPopup::onMessageChanged() {
  if (!supportMessageSendButton) return;
  const std::string message = entered::inputText(supportMessageInputField.get());
  // This is the raw field text, so it is checked first; the unchecked count could run past the end
  // of broken UTF-8, for which the byte count stands in. In valid text an accented letter of two
  // bytes counts as one.
  const auto length = utf8::is_valid(message.begin(), message.end())
                          ? utf8::unchecked::distance(message.begin(), message.end())
                          : static_cast<std::ptrdiff_t>(message.size());
  // The same strict limit as in sendSupportMessage, which counts again on the cleaned text.
  widgets::setInteractable(supportMessageSendButton.get(), length > MIN_MESSAGE_LENGTH);
}

void SupportCenterPopup::close() {
  // A forced close must not run the opener's action. This is why saveEmail takes the action out
  // before its dialog closes the popups.
  if (isForceClosing) onClose = nullptr;
  hideThenClose();
}

}  // namespace com::ostrevan::system

// ---- Layout ----------------------------------------------------------------------------------

namespace com::ostrevan::system {

// Creates the whole tree once, with the handlers connected. Pages start inactive, and the home
// page is switched on at the end.
engine::GameObject* SupportCenterPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("SupportCenterPopup", parent);
  auto* popup = root->addComponent<SupportCenterPopup>();
  PopupFrame f = buildPopupFrame(popup, {1400, 880}, "SUPPORT CENTER");
  // The template argument names the base class because the member pointer is Popup's. The call is
  // virtual, so a tap still reaches SupportCenterPopup::close.
  onTap<Popup>(f.closeButton, popup, &Popup::close);

  auto page = [&](const char* name) {
    engine::GameObject* p = box(f.panel, name, {0, -64}, {1320, 720});
    // showPage fades through this group. On a page without one, setAlpha would do nothing and the
    // panels would switch abruptly.
    p->addComponent<engine::ui::CanvasGroup>();
    p->setActive(false);
    return p;
  };
  auto label = [](engine::GameObject* p, const char* name, engine::Vector2 at, engine::Vector2 size, const std::string& s,
                  float typeSize = kBody) {
    engine::GameObject* o = box(p, name, at, size);
    text(o, s, typeSize, false, colors::textOnLight)->setLineSpacing(1.15f);
    return o;
  };
  auto back = [&](engine::GameObject* p) {
    onTap(button(p, "BackButton", {-420, -290}, {360, 104}, "button_secondary", "Back"), popup,
          &SupportCenterPopup::onBackClicked);
  };

  // Home: the welcome and the ways in.
  engine::GameObject* home = page("HomePanel");
  popup->homePanel = home;
  // The welcome carries yellow and white highlights: it sits on a dark inset to stay legible.
  image(box(home, "WelcomeBackground", {0, 250}, {1200, 170}), "rounded_16", true, engine::Color::rgb(0x3A1D63));
  popup->homeUsernameText = box(home, "Welcome", {0, 250}, {1160, 150});
  text(popup->homeUsernameText.get(), "", kBody, true, colors::white);
  onTap(button(home, "UpdateProfileButton", {-300, 60}, {540, 120}, "button_secondary", "Update Profile"), popup,
        &SupportCenterPopup::onUpdateProfileClick);
  onTap(button(home, "FaqButton", {300, 60}, {540, 120}, "button_secondary", "FAQ"), popup,
        &SupportCenterPopup::onFaqClick);
  onTap(button(home, "SupportMessageButton", {-300, -100}, {540, 120}, "button_primary", "Message Us"), popup,
        &SupportCenterPopup::onSupportMessageClick);
  onTap(button(home, "PrivacyButton", {300, -100}, {540, 120}, "button_secondary", "Privacy"), popup,
        &SupportCenterPopup::onPrivacyClicked);
  label(home, "Note", {0, -260}, {1200, 100}, "<color=#7A6E91>We read every message and answer by e-mail.</color>",
        kSmallPrint);

  // The name.
  engine::GameObject* name = page("UpdateNamePanel");
  popup->updateNamePanel = name;
  label(name, "Prompt", {0, 230}, {1200, 80}, "Choose the name other players see:");
  // NAME_LIMIT caps the typing here and the cleaning in saveName, so the two agree on the longest
  // name.
  popup->usernameInputField = buildInputField(name, "UsernameInput", {0, 100}, {900, 112}, "Your name", NAME_LIMIT);
  back(name);
  onTap(button(name, "SaveButton", {420, -290}, {360, 104}, "button_primary", "Save"), popup,
        &SupportCenterPopup::saveName);

  // The e-mail and the offers switch.
  engine::GameObject* email = page("UpdateEmailPanel");
  popup->updateEmailPanel = email;
  label(email, "Prompt", {0, 250}, {1200, 80}, "Your e-mail address, so that we can answer you:");
  popup->emailInputField = buildInputField(email, "EmailInput", {0, 140}, {900, 112}, "you@example.com", EMAIL_LIMIT);
  auto* toggle = ui::ToggleButton::create(email, "EmailAdsToggle", {-520, 0});
  popup->emailAdsToggle = toggle;
  // The listeners below capture this handle instead of the bare pointer, so an event that comes
  // after the popup's destruction is dropped.
  engine::Handle<SupportCenterPopup> handle(popup);
  toggle->onToggled().add(popup, [handle](bool on) {
    if (handle) handle->onEmailAdsToggle(on);
  });
  popup->emailDisclaimerText = label(email, "Disclaimer", {130, -10}, {1000, 200}, "", kSmallPrint);
  back(email);
  onTap(button(email, "SaveButton", {420, -290}, {360, 104}, "button_primary", "Save"), popup,
        &SupportCenterPopup::saveEmail);

  // The answers: four questions in place of a drop-down.
  engine::GameObject* faq = page("FaqPanel");
  popup->faqPanel = faq;
  const char* questions[] = {"Game freezes?", "Missing purchase?", "Free tickets?", "New device?"};
  for (int i = 0; i < 4; ++i) {
    // Centres at -480, -160, 160 and 480 with a width of 300 leave gaps of 20 between the buttons.
    engine::GameObject* q = button(faq, "Question" + std::to_string(i + 1), {-480.0f + 320.0f * i, 270}, {300, 96},
                                   "button_secondary", questions[i]);
    if (auto* t = q->getComponentInChildren<engine::ui::Text>()) t->setFontSize(kSmallPrint);
    q->getComponent<engine::ui::Button>()->onClick().addListener([handle, i] {
      // The third button, "Free tickets?", has i = 2 and so asks for answer 3.
      if (handle) handle->onDropdownValueChanged(i + 1);
    });
  }
  popup->faqMessageText = label(faq, "Answer", {0, -10}, {1220, 400}, "", kSmallPrint);
  back(faq);

  // The message.
  engine::GameObject* message = page("SupportMessagePanel");
  popup->supportMessagePanel = message;
  popup->supportMessageInputField =
      buildInputField(message, "MessageInput", {0, 60}, {1220, 420}, "Tell us what happened...", MESSAGE_LIMIT, true);
  popup->supportMessageInputField->getComponent<engine::ui::InputField>()->onValueChanged().addListener(
      [handle](const std::string&) {
        if (handle) handle->onMessageChanged();
      });
  back(message);
  popup->supportMessageSendButton = button(message, "SendButton", {420, -290}, {360, 104}, "button_primary", "Send");
  onTap(popup->supportMessageSendButton.get(), popup, &SupportCenterPopup::sendSupportMessage);

  engine::GameObject* sent = page("SupportMessageSentPanel");
  popup->supportMessageSentPanel = sent;
  label(sent, "Message", {0, 80}, {1200, 240},
        "<b>Thank you!</b>\nYour message is on its way. We will answer you by e-mail.");
  back(sent);

  // Has no Back button, unlike the other pages apart from home: the reply to the request moves the
  // player on.
  engine::GameObject* sending = page("SupportMessageSendingPanel");
  popup->supportMessageSendingPanel = sending;
  label(sending, "Message", {0, 40}, {1200, 200}, "Sending your message...");

  // Matches open(), which calls showPage only for pages other than HOME.
  home->setActive(true);
  return root;
}

namespace {
// Registers the builder during static initialisation, so the popup manager can create this popup
// without naming its class. The comma expression turns the call into the value true, which gives
// the constant something to hold.
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::SUPPORT_CENTER, &SupportCenterPopup::build), true);
}

}  // namespace com::ostrevan::system
