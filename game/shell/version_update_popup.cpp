/*
 * Turns a version-check verdict into one popup page. open() stores the verdict and the close
 * callback, then init() records the prompt, sets the texts and switches panels and buttons before
 * the popup is shown. The reward spans two visits: onUpdateClick() saves a flag in the profile
 * when a rewarded update is accepted, and the up-to-date page adds the boost and clears that flag.
 */
#include "game/shell/version_update_popup.h"

#include "game/data/user_info.h"
#include "game/progression/boost_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using data::UserInfo;

void VersionUpdatePopup::open(VersionCheckAction action, std::function<void()> onClose) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<VersionUpdatePopup>(PopupManager::PopupId::VERSION_UPDATE,
                                           [action, onClose](VersionUpdatePopup* popup) {
                                             // The field has to be set as well as passed to
                                             // init(), since onUpdateClick() reads it later.
                                             popup->action = action;
                                             popup->_onClose = onClose;
                                             popup->init(action);
                                             popup->show(true);
                                           });
}

void VersionUpdatePopup::init(VersionCheckAction action_) {
  UserInfo& profile = UserInfo::instance();
  // The time is saved as soon as the page is prepared, so the prompt counts as made however the
  // player answers.
  profile.collections.lastUpdatePrompt = ui::Utils::ConvertToUnixTimestamp(engine::DateTime::utcNow());
  profile.save(false);
  auto shown = [](engine::Handle<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
  };
  // Only the height changes and the width is kept; with the pivot at the top edge, the message box
  // gets shorter from below.
  auto fill = [this](const char* title, const char* message, float height) {
    widgets::setText(_titleText.get(), title);
    widgets::setText(_messageText.get(), message);
    if (engine::GameObject* rect = _messageTextRect.get()) {
      auto size = rect->rectTransform().sizeDelta();
      rect->rectTransform().setSizeDelta({size.x, height});
    }
  };
  // The cases change only what differs from the state build() leaves: update and close buttons
  // visible, reward panel and thanks button hidden. They therefore count on a freshly built popup.
  switch (action_) {
    case VersionCheckAction::UP_TO_DATE:
      shown(_rewardPanel, true);
      shown(_thanksButton, true);
      shown(_updateButton, false);
      fill("AWWWW YEAH!",
           "<b><size=130%>You're up to date! (:</size></b>\n<color=yellow><size=80%>Here's your reward for "
           "updating!</size></color>",
           MESSAGE_RECT_REWARD_HEIGHT);
      if (auto* boosts = progression::BoostManager::instance())
        boosts->addMinutesByType(progression::BoostManager::BoostType::UNLIMITED_POWERUPS, UPDATE_REWARD_MINUTES, false);
      // Clears the flag that onUpdateClick() set, so the saved profile no longer marks a reward as
      // due.
      profile.collections.rewardUpdate = false;
      profile.save(false);
      break;
    case VersionCheckAction::RECOMMEND_UPDATE:
      fill("Update Available!",
           "<b>There's a new version of the game available!</b>\n<color=yellow><size=80%>We are constantly making "
           "the game more enjoyable, so keep your game updated for the best experience! (:</size></color>",
           MESSAGE_RECT_FULL_HEIGHT);
      break;
    case VersionCheckAction::OFFER_REWARDED_UPDATE:
      shown(_rewardPanel, true);
      fill("Update Available!",
           "<b>There's a new version of the game available!</b>\n<color=yellow><size=80%>If you update you'll get "
           "this reward (:</size></color>",
           MESSAGE_RECT_REWARD_HEIGHT);
      break;
    case VersionCheckAction::FORCE_UPDATE:
      // The update button does not close the popup, so without the close button this page stays up
      // even after the store has been opened.
      shown(_closeButton, false);
      fill("Update Required!", "Please update to the latest version to keep playing (:", MESSAGE_RECT_FULL_HEIGHT);
      break;
  }
}

void VersionUpdatePopup::onUpdateClick() {
  if (action == VersionCheckAction::OFFER_REWARDED_UPDATE) {
    UserInfo& profile = UserInfo::instance();
    // The flag is saved before the store opens, because the player leaves the game at that point.
    profile.collections.rewardUpdate = true;
    profile.save(true);
  }
  server::OstrevanWebServices::instance().openStoreURL();
}

void VersionUpdatePopup::close() {
  engine::Handle<VersionUpdatePopup> self(this);
  hideThenClose([self] {
    if (!self) return;
    // The callback is taken out and the field emptied before the call, so it runs at most once
    // even if closing is triggered again. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    auto action = std::move(self->_onClose);
    self->_onClose = nullptr;
    if (action) action();
  });
}

engine::GameObject* VersionUpdatePopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("VersionUpdatePopup", parent);
  auto* popup = root->addComponent<VersionUpdatePopup>();
  PopupFrame f = buildPopupFrame(popup, {1300, 860}, "Update Available!");
  popup->_titleText = f.title;
  popup->_closeButton = f.closeButton;
  onTap<VersionUpdatePopup>(f.closeButton, popup, &VersionUpdatePopup::close);
  // The message grows down from under the header; the reward panel takes the space it leaves.
  engine::GameObject* rect = box(f.panel, "MessageRect", {0, 0}, {1180, MESSAGE_RECT_FULL_HEIGHT});
  // Anchors and pivot sit at the top centre, so the box begins 140 below the panel's top. At full
  // height it ends at 140 + 548 = 688, above the button, whose top edge is at 430 + 340 - 56 =
  // 714.
  auto& rt = rect->rectTransform();
  rt.setAnchorMin({0.5f, 1.0f});
  rt.setAnchorMax({0.5f, 1.0f});
  rt.setPivot({0.5f, 1.0f});
  rt.setAnchoredPosition({0, -140});
  popup->_messageTextRect = rect;
  // The messages highlight in yellow: like the message dialog's, they sit on a dark inset.
  image(stretch(rect, "MessageBackground"), "rounded_16", true, engine::Color::rgb(0x3A1D63));
  popup->_messageText = stretch(rect, "Message");
  text(popup->_messageText.get(), "", kBody, false, colors::white)->setLineSpacing(1.15f);

  // With the short message the box ends at 140 + 400 = 540, and this panel starts at 430 + 190 -
  // 60 = 560, leaving a gap of 20.
  engine::GameObject* reward = box(f.panel, "RewardPanel", {0, -190}, {720, 120});
  image(reward, "rounded_16", true, engine::Color::rgb(0x3A1D63));
  image(box(reward, "Icon", {-250, 0}, {88, 88}), "icon_powerup");
  text(box(reward, "Label", {50, 0}, {560, 100}), "15 min UNLIMITED POWERUPS", kSmallPrint, true,
       colors::accent);
  reward->setActive(false);
  popup->_rewardPanel = reward;

  popup->_updateButton = button(f.panel, "UpdateButton", {0, -340}, {480, 112}, "button_primary", "Update!");
  onTap(popup->_updateButton.get(), popup, &VersionUpdatePopup::onUpdateClick);
  // Shares the update button's place, so only one of the two may be active at a time.
  popup->_thanksButton = button(f.panel, "ThanksButton", {0, -340}, {480, 112}, "button_primary", "Thanks!");
  onTap<VersionUpdatePopup>(popup->_thanksButton.get(), popup, &VersionUpdatePopup::close);
  popup->_thanksButton->setActive(false);
  return root;
}

namespace {
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::VERSION_UPDATE, &VersionUpdatePopup::build), true);
}

}  // namespace com::ostrevan::system
