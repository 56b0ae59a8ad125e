/*
 * Asks for an e-mail address and an offers choice, then reports back to whoever opened the prompt.
 * Opening goes through the popup manager, which hands over the popup to be filled from the user's
 * profile and the stored preference before it is shown. Flipping the toggle rewrites the texts and
 * stores the preference at once, while the profile changes only through the save button. Save and
 * close button both end in the same close, which runs the completion after the fade-out unless the
 * close was forced.
 */
#include "game/shell/opt_in_popup.h"

#include "engine/ui/canvas_group.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/user_info.h"
#include "game/shell/entered_text.h"
#include "game/shell/error.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_helpers.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using data::UserInfo;

void OptInPopup::open(std::function<void()> onComplete) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<OptInPopup>(PopupManager::PopupId::OPT_IN, [onComplete](OptInPopup* popup) {
      // The completion is stored and the fields are filled before the fade-in starts, so the popup
      // does not appear with an earlier opening's content.
      popup->_onComplete = onComplete;
      popup->initialize();
      popup->show(true);
    });
}

bool OptInPopup::toggleOn() const {
  // A missing toggle counts as not opted in.
  auto* t = toggleOf(_emailAdsToggle);
  return t && t->toggled();
}

void OptInPopup::initialize() {
  entered::setInputText(_emailInputField.get(), UserInfo::instance().Email());
  // With no stored choice the default of 1 makes the toggle start switched on.
  const bool approved = platform::PreferenceStore::instance().getInt(APPROVED_ADS_KEY, 1) == 1;
  if (auto* t = toggleOf(_emailAdsToggle)) t->snapTo(approved);
  // Called directly so that the texts and the mascot match the starting state without relying on
  // the toggle's own event.
  handleEmailAdsToggle(approved);
}

void OptInPopup::handleEmailAdsToggle(bool approved) {
  widgets::setText(_emailDisclaimerText.get(),
                   approved ? "Your email is not visible to other players. It is only used for support staff to contact "
                              "you or to look up account details and to send new feature updates, coin giveaways, and "
                              "other special offers."
                            : "Your email is not visible to other players. It is only used for support staff to contact "
                              "you or to look up account details.");
  widgets::setText(_saveButtonText.get(), approved ? "Looks good! Send me offers!" : "Save email, don't send offers");
  if (_mascotYesImage) _mascotYesImage->setActive(approved);
  if (_mascotNoImage) _mascotNoImage->setActive(!approved);
  // Written on each change, so a choice survives even if the player closes without saving.
  platform::PreferenceStore::instance().setInt(APPROVED_ADS_KEY, approved ? 1 : 0);
}

void OptInPopup::handleSaveButtonClick() {
  const std::string address = entered::inputText(_emailInputField.get());
  // An empty field keeps the popup open without a message; only a non-empty malformed address
  // brings up the error.
  if (address.empty()) return;
  if (!ui::Utils::IsValidEmail(address)) {
    Error::showMessage("Oops!", "Please enter a valid e-mail address.", "Got It!");
    return;
  }
  UserInfo& profile = UserInfo::instance();
  profile.setEmail(address);
  profile.setOptIn(toggleOn());
  // The address and the choice are both set before the save and the account update, so the two go
  // out together.
  profile.save(true);
  sendAccountUpdate();
  analytics::AnalyticsManager::LogEvent("OptInShow", {{"OptIn", toggleOn() ? "True" : "False"}, {"Saved", "true"}});
  close();
}

void OptInPopup::handleCloseButtonClick() {
  analytics::AnalyticsManager::LogEvent("OptInShow", {{"OptIn", toggleOn() ? "True" : "False"}, {"Saved", "false"}});
  close();
}

void OptInPopup::close() {
  engine::Handle<OptInPopup> self(this);
  hideThenClose([self] {
    if (!self) return;
    // The completion is moved out and the member cleared before the call, so it runs at most once
    // per opening, even if it sets a new one on this popup.
    auto done = std::move(self->_onComplete);
    self->_onComplete = nullptr;
    if (done && !self->isForceClosing) done();
  });
}

engine::GameObject* OptInPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("OptInPopup", parent);
  auto* popup = root->addComponent<OptInPopup>();
  PopupFrame f = buildPopupFrame(popup, {1300, 860}, "STAY IN TOUCH");
  onTap(f.closeButton, popup, &OptInPopup::handleCloseButtonClick);
  text(box(f.panel, "Prompt", {0, 250}, {1180, 80}), "Add your e-mail so we can always find your account:", kBody,
       false, colors::textOnLight);
  popup->_emailInputField =
      buildInputField(f.panel, "EmailInput", {0, 140}, {960, 112}, "you@example.com", 254);
  auto* toggle = ui::ToggleButton::create(f.panel, "EmailAdsToggle", {-480, 0});
  popup->_emailAdsToggle = toggle;
  // The listener holds a handle rather than the raw pointer, so a toggle event after the popup is
  // gone is ignored.
  engine::Handle<OptInPopup> handle(popup);
  toggle->onToggled().add(popup, [handle](bool on) {
    if (handle) handle->handleEmailAdsToggle(on);
  });
  popup->_emailDisclaimerText = box(f.panel, "Disclaimer", {120, -10}, {920, 200});
  text(popup->_emailDisclaimerText.get(), "", kSmallPrint, false, colors::muted)->setLineSpacing(1.1f);
  // Both mascots occupy the same spot; the toggle handler activates exactly one of them.
  popup->_mascotYesImage = box(f.panel, "MascotYes", {-520, -250}, {120, 120});
  image(popup->_mascotYesImage.get(), "star", false, engine::Color::rgb(0xFFD23F));
  popup->_mascotNoImage = box(f.panel, "MascotNo", {-520, -250}, {120, 120});
  image(popup->_mascotNoImage.get(), "star", false, engine::Color::rgb(0xB8AECB));
  engine::GameObject* labelObject = nullptr;
  // The label starts empty because its wording depends on the toggle; its object is kept so the
  // handler can fill it in.
  engine::GameObject* save = button(f.panel, "SaveButton", {80, -250}, {820, 112}, "button_primary", "", &labelObject);
  popup->_saveButtonText = labelObject;
  onTap(save, popup, &OptInPopup::handleSaveButtonClick);
  return root;
}

namespace {
// The comma expression registers the builder and yields true, so registration happens while this
// constant is initialised, with no explicit call needed.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::OPT_IN, &OptInPopup::build), true);
}

}  // namespace com::ostrevan::system
