/*
 * Shows the notice that a leaderboard period is over and, when opened from the card select, holds
 * its closing back behind a short joining message. Static initialisation hands the popup manager a
 * context and the build function; open() then asks the manager for the popup and fills it in a
 * callback. close() starts the hide, whose completion ends in Popup::close(), and reset() returns
 * the fields and the close button to their starting state.
 */
#include "game/social/leaderboard_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/round/round_earnings_context.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::social {

using com::ostrevan::system::PopupManager;

namespace {
constexpr const char* kFinishedText =
    "This leaderboard has finished!\n<color=#7B2FF7>A new one starts when you close this.</color>";
}

void LeaderboardPopup::open(const round::RoundEarningsContext* roundEarnings, bool fromCardSelect) {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  // Copied before the request, so the callback and the popup share ownership of the earnings and
  // do not depend on the caller's object.
  std::shared_ptr<round::RoundEarningsContext> copy;
  if (roundEarnings) copy = std::make_shared<round::RoundEarningsContext>(*roundEarnings);
  manager->openPopup<LeaderboardPopup>(PopupManager::PopupId::LEADERBOARD,
                                       [copy, fromCardSelect](LeaderboardPopup* popup) {
                                         popup->_roundEarnings = copy;
                                         popup->_fromCardSelect = fromCardSelect;
                                         popup->_closing = false;
                                         popup->_joining = false;
                                         system::widgets::setText(popup->_messageText.get(), kFinishedText);
                                         popup->show(true);
                                       });
}

void LeaderboardPopup::close() {
  // A second call during the hide or the joining delay must not start another one; the flag stays
  // set until reset() or the next open() clears it.
  if (_closing) return;
  _closing = true;
  // The callbacks may run after the popup is gone; the handle is then empty and they do nothing.
  engine::Handle<LeaderboardPopup> self(this);
  auto hideAndClose = [self] {
    if (LeaderboardPopup* popup = self.get())
      popup->show(false, [self] {
        // The base class is named on purpose: a plain close() would come back to this override and
        // return at the _closing check, so the base close would not run.
        if (self) self->Popup::close();
      });
  };
  if (!_fromCardSelect) {
    hideAndClose();
    return;
  }
  // From the card select the finished board makes way for a new one: say so for a moment.
  _joining = true;
  system::widgets::setText(_messageText.get(), JOINING_TEXT);
  // Hidden for the whole wait; it is reset() that makes the button visible again for a later
  // showing.
  if (auto* button = _closeButton.get()) button->setActive(false);
  engine::Tween::delayedCall(gameObject(), JOINING_SECONDS, hideAndClose);
}

void LeaderboardPopup::reset() {
  _roundEarnings.reset();
  _fromCardSelect = false;
  _joining = false;
  _closing = false;
  if (auto* button = _closeButton.get()) button->setActive(true);
  Popup::reset();
}

engine::GameObject* LeaderboardPopup::build(engine::GameObject* parent) {
  using namespace com::ostrevan::system::screen;
  engine::GameObject* root = engine::GameObject::create("LeaderboardPopup", parent);
  auto* popup = root->addComponent<LeaderboardPopup>();
  system::PopupFrame frame = system::buildPopupFrame(popup, {1000, 560}, TITLE, 450);
  image(box(frame.panel, "Trophy", {0, 60}, {140, 140}), "star", false, colors::accent);
  engine::GameObject* message = box(frame.panel, "Message", {0, -120}, {880, 160});
  text(message, kFinishedText, kBody, true, colors::textOnLight);
  popup->_messageText = message;
  popup->_closeButton = frame.closeButton;
  system::onTap(frame.closeButton, popup, &LeaderboardPopup::close);
  return root;
}

namespace {
system::PopupContext leaderboardContext() {
  system::PopupContext context;
  context.setPopupId(static_cast<int>(PopupManager::PopupId::LEADERBOARD));
  context.setFilePath("Popups/LeaderboardPopup");
  context.setMinSystemMemory(1024);
  context.setGroupDelaySeconds(0.25f);
  // Opened over the card select, which stays under it.
  context.setCloseAllOnOpen(false);
  return context;
}
// The comma expression makes the registration call and yields true, which lets a namespace-scope
// constant carry the call during static initialisation.
const bool kRegistered = (PopupManager::registerPopup(leaderboardContext(), &LeaderboardPopup::build), true);
}  // namespace

}  // namespace com::ostrevan::social
