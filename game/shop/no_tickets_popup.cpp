/*
 * Shows the out-of-tickets prompt and closes it once, however often its buttons are tapped. open()
 * clears the closing flag and shows the popup; both buttons lead to close(), which hides it first
 * and finishes through the base class when the hiding is done.
 */
#include "game/shop/no_tickets_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::shop {

using com::ostrevan::system::PopupManager;

void NoTicketsPopup::open() {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  manager->openPopup<NoTicketsPopup>(PopupManager::PopupId::NO_TICKETS, [](NoTicketsPopup* popup) {
    popup->_closing = false;
    popup->show(true);
  });
}

void NoTicketsPopup::buyNowClicked() { close(); }

void NoTicketsPopup::close() {
  // Taps that arrive while the popup is still hiding end here, so the hide and the final close are
  // not started twice.
  if (_closing) return;
  _closing = true;
  engine::Handle<NoTicketsPopup> self(this);
  show(false, [self] {
    // The base version is named because the override would return at once: the flag is already
    // set.
    if (self) self->Popup::close();
  });
}

engine::GameObject* NoTicketsPopup::build(engine::GameObject* parent) {
  using namespace com::ostrevan::system::screen;
  namespace widgets = com::ostrevan::system::widgets;
  engine::GameObject* root = engine::GameObject::create("NoTicketsPopup", parent);
  auto* popup = root->addComponent<NoTicketsPopup>();
  // Above the card-select popup it is opened from.
  const com::ostrevan::system::PopupFrame frame = com::ostrevan::system::buildPopupFrame(popup, {1000, 600}, TITLE, 450);
  engine::GameObject* panel = frame.panel;
  image(box(panel, "TicketIcon", {0, 86}, {140, 140}), "icon_ticket");
  text(box(panel, "Message", {0, -50}, {880, 130}), MESSAGE, kBody, false, colors::textOnLight);
  engine::GameObject* buy = button(panel, "BuyNowButton", {0, -206}, {440, 112}, "button_primary", "BUY NOW");
  popup->_buyNowButton = buy;
  engine::GameObject* close = frame.closeButton;
  popup->_closeButton = close;

  // The listeners share a handle instead of the raw pointer, so a tap after the popup is destroyed
  // does nothing.
  engine::Handle<NoTicketsPopup> handle(popup);
  buy->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->buyNowClicked();
  });
  close->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->close();
  });
  return root;
}

namespace {
// This popup registers with a full context instead of a bare id, because it needs its own opening
// rules.
com::ostrevan::system::PopupContext noTicketsContext() {
  com::ostrevan::system::PopupContext context;
  context.setPopupId(static_cast<int>(PopupManager::PopupId::NO_TICKETS));
  context.setFilePath("Popups/NoTicketsPopup");
  context.setMinSystemMemory(1024);
  context.setGroupDelaySeconds(0.25f);
  // The card-select popup under it stays open: the player comes back to the same choice.
  context.setCloseAllOnOpen(false);
  return context;
}
const bool kRegistered = (PopupManager::registerPopup(noTicketsContext(), &NoTicketsPopup::build), true);
}  // namespace

}  // namespace com::ostrevan::shop
