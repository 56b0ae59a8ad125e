/*
 * Shows the player's stored profile, lets the name be edited and writes a changed name back.
 * open() creates the popup, fills the name, e-mail and bingo fields, calls bindUI() for the rest
 * and shows it after a short delay; awake() subscribes to profile changes, which run bindUI()
 * again. A typed name goes through typedName() before it is stored, and saving sets it on the
 * profile, saves the profile and then sends the account update, in that order. Unless the close is
 * forced, leaving by close() or by the cosmetics button asks first when the name has changed.
 */
#include "game/shell/user_profile_popup.h"

#include "engine/core/tween.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/content/download_context.h"
#include "game/content/user_display.h"
#include "game/data/safe_user_info.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/shell/entered_text.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_helpers.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/support_center_popup.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using data::UserInfo;
using Data = UserInfo::UserInfoData;

namespace {
const char* kChangedName = "You made changes to your name!\n\n<color=yellow>Would you like to save your changes?</color>";
void openCosmetics() {
  if (PopupManager* manager = PopupManager::instance()) manager->openPopup(PopupManager::PopupId::COSMETICS_POPUP);
}
}  // namespace

void UserProfilePopup::open() {
  // The tier check runs before the popup is bound, so the tier and points on show are read after
  // any reset it makes.
  if (auto* vip = data::VipManager::instance()) vip->checkTierReset();
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  manager->openPopup<UserProfilePopup>(PopupManager::PopupId::USER_PROFILE, [](UserProfilePopup* popup) {
    UserInfo& profile = UserInfo::instance();
    // bindUI() leaves the input field alone, so a profile event that arrives while the player is
    // typing does not overwrite a half-typed name.
    entered::setInputText(popup->usernameInputField.get(), profile.Name());
    // The address is the player's own text: shown literally.
    widgets::setText(popup->emailText.get(), profile.Email().empty()
                                                 ? std::string(DEFAULT_EMAIL_MESSAGE)
                                                 : engine::ui::RichText::escape(profile.Email()));
    widgets::setText(popup->totalBingoText.get(), std::to_string(profile.collections.bingosWon));
    popup->bindUI();
    // The popup can be destroyed within the quarter of a second before it is shown, so the delayed
    // call tests a handle instead of keeping the raw pointer.
    engine::Handle<UserProfilePopup> self(popup);
    engine::Tween::delayedCall(popup->gameObject(), 0.25f, [self] {
      if (self) self->show(true);
    });
  });
}

void UserProfilePopup::awake() {
  // The flag keeps a second awake() from adding a second listener and tells onDestroy() whether
  // there is one to remove.
  if (_subscribedToEvents) return;
  _subscribedToEvents = true;
  engine::Handle<UserProfilePopup> self(this);
  UserInfo::instance().UserInfoUpdatedEvent.add(this, [self](Data data) {
    UserProfilePopup* popup = self.get();
    if (!popup) return;
    switch (data) {
      case Data::ALL: case Data::NAME: case Data::EMAIL: case Data::AVATAR: case Data::DAUBBER:
      case Data::DAUB_COLOR: case Data::BACKER: case Data::COLLECTIONS:
        popup->bindUI();
        break;
      default:
        break;
    }
  });
}

void UserProfilePopup::onDestroy() {
  // The listener was added with this popup as its key, so the same pointer removes it.
  // hasInstance() is asked first so that teardown does not reach for a profile that is already
  // gone.
  if (_subscribedToEvents && UserInfo::hasInstance()) UserInfo::instance().UserInfoUpdatedEvent.remove(this);
  _subscribedToEvents = false;
}

void UserProfilePopup::bindUI() {
  UserInfo& profile = UserInfo::instance();
  widgets::setText(_vipPointsText.get(), ui::Utils::groupThousands(profile.VipPoints()) + " VIP points");
  // A tier without a text of its own gives an empty label.
  std::string tier = data::VipExtensions::toColorTaggedString(profile.VipTier()).value_or("");
  // std::toupper is defined only for values of an unsigned char and EOF; without the inner cast a
  // byte above 127 could arrive as a negative number where char is signed.
  for (char& c : tier) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  widgets::setText(_vipTierText.get(), tier);
  // The display is held as a plain component, so the cast gives null for a lost one or one of
  // another type, and the step is passed over.
  if (auto* display = dynamic_cast<content::UserDisplay*>(_userDisplay.get())) display->init(profile);
  auto& hooks = FeatureHooks::instance();
  // Each hook is tested before it is called, so a feature that has set no hook counts as having
  // nothing new.
  const bool newItem = (hooks.hasNewUnlockedAvatar && hooks.hasNewUnlockedAvatar()) ||
                       (hooks.hasNewUnlockedDaub && hooks.hasNewUnlockedDaub());
  if (newItemAlert) newItemAlert->setActive(newItem);
  auto& prefs = platform::PreferenceStore::instance();
  // Only the presence of a key counts, not its value; one of the three is enough for the banner.
  const bool newContent = prefs.hasKey(content::DownloadContext::NEWESET_AVATAR_ID_PLAYER_PREF_KEY) ||
                          prefs.hasKey(content::DownloadContext::NEWESET_BACKER_ID_PLAYER_PREF_KEY) ||
                          prefs.hasKey(content::DownloadContext::NEWESET_DAUB_ID_PLAYER_PREF_KEY);
  if (newContentBanner) newContentBanner->setActive(newContent);
}

// The text is first cleaned under the limit of 24, then sanitized as a name. The result can be
// empty, which the callers treat as invalid and do not store.
std::string UserProfilePopup::typedName() const {
  return data::UserInfoExtensions::sanitizeEnteredName(
      entered::clean(entered::inputText(usernameInputField.get()), NAME_LIMIT));
}

void UserProfilePopup::saveTypedName(const std::string& name) {
  UserInfo& profile = UserInfo::instance();
  profile.setName(name);
  profile.save(false);
  sendAccountUpdate();
}

// An empty name stops here with nothing saved. Otherwise the save has to come before close(),
// which compares the typed name with the stored one and closes without a question when they match.
void UserProfilePopup::onSaveClick() {
  daub();
  const std::string name = typedName();
  if (name.empty()) {
    Error::showMessage("Oops!", "Please enter a valid username.", "Got It!", "Cancel",
                       [](Error*) { UserProfilePopup::open(); });
    return;
  }
  saveTypedName(name);
  close();
}

void UserProfilePopup::closeNow() {
  hideThenClose();
}

void UserProfilePopup::close() {
  const std::string name = typedName();
  // A forced close drops an unsaved edit without asking.
  if (name == UserInfo::instance().Name() || isForceClosing) {
    closeNow();
    return;
  }
  // The callbacks hold a copy of the name and nothing of the popup, so they still work if the
  // popup is gone when the player answers. That is why the steps of saveTypedName(), which needs a
  // popup, are written out below.
  Error::showMessage(
      "Are you sure?", kChangedName, "Save!", "Nope",
      [name](Error* dialog) {
        if (name.empty()) {
          // The same dialog turns into the message; its confirm brings the profile back.
          dialog->closeOnComplete = false;
          Error::showMessage("Oops!", "Please enter a valid username.", "Got It!", "Cancel",
                             [](Error* again) {
                               // This is still the dialog whose flag was cleared above, so the
                               // flag is set again before the profile reopens.
                               again->closeOnComplete = true;
                               UserProfilePopup::open();
                             },
                             nullptr, false);
          return;
        }
        UserInfo& profile = UserInfo::instance();
        profile.setName(name);
        profile.save(false);
        sendAccountUpdate();
      },
      [](Error*) {});
}

void UserProfilePopup::onCosmeticsClick() {
  daub();
  const std::string name = typedName();
  const std::string& stored = UserInfo::instance().Name();
  // The raw text is compared as well as the cleaned one: a stored name that cleaning would alter
  // still counts as unchanged when the player has not touched it.
  if (entered::inputText(usernameInputField.get()) == stored || name == stored) {
    show(false, [] { openCosmetics(); });
    return;
  }
  if (name.empty()) {
    // Going back reopens the profile; ignoring goes on to the cosmetics with the stored name left
    // as it was.
    Error::showMessage("Oops!", "Please enter a valid username!", "Go back!", "Ignore",
                       [](Error*) { UserProfilePopup::open(); }, [](Error*) { openCosmetics(); });
    return;
  }
  engine::Handle<UserProfilePopup> self(this);
  // The question is asked from the callback of show(false), and the handle is tested again in each
  // answer because the popup may be gone by then.
  show(false, [self, name] {
    Error::showMessage(
        "Are you sure?", kChangedName, "Save!", "Nope",
        [self, name](Error*) {
          UserInfo& profile = UserInfo::instance();
          profile.setName(name);
          profile.save(false);
          sendAccountUpdate();
          if (self) self->Popup::close();
          openCosmetics();
        },
        [self](Error*) {
          openCosmetics();
          // Names the base class on purpose: this class's own close() would find the typed name
          // still different from the stored one and ask the same question again.
          if (self) self->Popup::close();
        });
  });
}

void UserProfilePopup::onEmailClick() {
  // The callback passed along opens the profile again, which reads the e-mail afresh from the
  // stored data.
  SupportCenterPopup::open(SupportCenterPopup::SupportPage::UPDATE_EMAIL, [] { UserProfilePopup::open(); }, true, false);
}

void UserProfilePopup::onVipStatusClick() {
  if (PopupManager* manager = PopupManager::instance()) manager->openPopup(PopupManager::PopupId::VIP);
}

// Builds the object tree and stores handles to the parts that open() and bindUI() fill later, so
// texts start empty or with a placeholder.
engine::GameObject* UserProfilePopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("UserProfilePopup", parent);
  auto* popup = root->addComponent<UserProfilePopup>();
  PopupFrame f = buildPopupFrame(popup, {1400, 880}, "PROFILE");
  onTap<UserProfilePopup>(f.closeButton, popup, &UserProfilePopup::close);

  popup->_userDisplay = content::buildUserDisplay(f.panel, "UserDisplay", {-430, 80}, 280,
                                                  content::UserDisplay::Layout::NameBelow, false);
  auto label = [&](const char* name, engine::Vector2 at, const char* s) {
    text(box(f.panel, name, at, {300, 56}), s, kSmallPrint, true, colors::muted, engine::ui::TextAnchor::MiddleLeft);
  };
  // Labels start where the fields below them start.
  label("NameLabel", {130, 260}, "NAME");
  // Positions are centres: 300 less half of 640 puts the left edge at -20, and the label's 130
  // less half of 300 gives the same -20. Changing one width means moving its centre too.
  popup->usernameInputField = buildInputField(f.panel, "UsernameInput", {300, 190}, {640, 104}, "Your name", NAME_LIMIT);
  label("EmailLabel", {130, 100}, "E-MAIL");
  engine::GameObject* email = button(f.panel, "EmailButton", {300, 30}, {640, 104}, "button_secondary", "");
  // The button's own label child doubles as the e-mail text, so the whole field can be tapped.
  popup->emailText = email->find("Label");
  if (auto* t = popup->emailText->getComponent<engine::ui::Text>()) t->setFontSize(kSmallPrint);
  onTap(email, popup, &UserProfilePopup::onEmailClick);
  label("BingosLabel", {130, -70}, "BINGOS");
  popup->totalBingoText = box(f.panel, "TotalBingos", {420, -70}, {400, 64});
  text(popup->totalBingoText.get(), "0", kBody, true, colors::textOnLight, engine::ui::TextAnchor::MiddleLeft);
  label("VipLabel", {130, -150}, "VIP");
  engine::GameObject* vip = button(f.panel, "VipButton", {420, -150}, {400, 80}, "button_secondary", "");
  popup->_vipTierText = vip->find("Label");
  onTap(vip, popup, &UserProfilePopup::onVipStatusClick);
  popup->_vipPointsText = box(f.panel, "VipPoints", {-430, -150}, {400, 64});
  text(popup->_vipPointsText.get(), "", kBody, true, colors::textOnLight);

  engine::GameObject* cosmetics = button(f.panel, "CosmeticsButton", {-300, -310}, {480, 112}, "button_secondary", "Looks");
  onTap(cosmetics, popup, &UserProfilePopup::onCosmeticsClick);
  popup->newItemAlert = box(cosmetics, "NewItemAlert", {220, 44}, {48, 48});
  image(popup->newItemAlert.get(), "circle", false, engine::Color::rgb(0xE74C3C));
  // Starts hidden, as does the banner below; bindUI() decides on both before the popup is shown.
  popup->newItemAlert->setActive(false);
  popup->newContentBanner = box(f.panel, "NewContentBanner", {-300, -230}, {360, 48});
  image(popup->newContentBanner.get(), "pill", true, engine::Color::rgb(0xF107A3));
  text(box(popup->newContentBanner.get(), "Text", {0, 0}, {340, 44}), "NEW LOOKS!", kSmallPrint, true, colors::white);
  popup->newContentBanner->setActive(false);
  onTap(button(f.panel, "SaveButton", {300, -310}, {480, 112}, "button_primary", "Save"), popup,
        &UserProfilePopup::onSaveClick);
  return root;
}

namespace {
// The comma expression turns the call into a value for a constant, so the builder is registered
// during static initialisation.
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::USER_PROFILE, &UserProfilePopup::build), true);
}

}  // namespace com::ostrevan::system
