/*
 * Shows a message with an optional gift of coins and tickets, and pays the gift out as it opens. A
 * static initialiser registers build with the popup manager; open then asks the manager for the
 * popup and passes a callback that fills in the values before calling init. init credits the
 * player, reveals the matching gift slots and shows the popup, and the button only closes it.
 */
#include "game/shell/message_notif_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/user_info.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

// Without a popup manager nothing opens, and the gift is not credited either, because the payment
// happens in init.
void MessageNotifPopup::open(const std::string& message, int coins, int tickets) {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  manager->openPopup<MessageNotifPopup>(PopupManager::PopupId::MESSAGE_NOTIF,
                                        [message, coins, tickets](MessageNotifPopup* popup) {
                                          popup->_message = message;
                                          popup->_coins = coins;
                                          popup->_tickets = tickets;
                                          popup->init();
                                        });
}

// Call once per popup: each call adds the amounts to the player's balance again.
void MessageNotifPopup::init() {
  widgets::setText(messageText.get(), _message);
  auto& user = com::ostrevan::data::UserInfo::instance();
  // Both slots start hidden, so an amount of zero or less shows no slot and leaves the balance as
  // it was.
  if (coinAttachment) coinAttachment->setActive(false);
  if (ticketAttachment) ticketAttachment->setActive(false);
  if (_coins > 0) {
    // Five digits or more get a smaller font to fit the slot: 9999 stays at 64, 10000 drops to 55.
    if (auto* t = coinText ? coinText->getComponent<engine::ui::Text>() : nullptr)
      t->setFontSize(_coins > 9999 ? 55.0f : 64.0f);
    user.coins += _coins;
    widgets::setText(coinText.get(), std::to_string(_coins));
    if (coinAttachment) coinAttachment->setActive(true);
  }
  if (_tickets > 0) {
    user.tickets += _tickets;
    widgets::setText(ticketText.get(), std::to_string(_tickets));
    if (ticketAttachment) ticketAttachment->setActive(true);
  }
  show(true);
}

void MessageNotifPopup::close() {
  hideThenClose();
}

engine::GameObject* MessageNotifPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("MessageNotifPopup", parent);
  auto* popup = root->addComponent<MessageNotifPopup>();
  const PopupFrame frame = buildPopupFrame(popup, {1100, 680}, "A MESSAGE FOR YOU", 500);
  frame.closeButton->setActive(false);  // the message is acknowledged with its own button
  engine::GameObject* panel = frame.panel;
  engine::GameObject* message = box(panel, "Message", {0, 90}, {980, 220});
  text(message, "", kBody, false, colors::textOnLight);
  popup->messageText = message;

  // Builds one gift slot and writes its objects into the popup's own handles through the reference
  // parameters, which is how init finds them later. At x -170 and 170 with a width of 300, the two
  // slots leave a gap of 40 between them.
  auto gift = [&](const char* name, float x, const char* icon, engine::Handle<engine::GameObject>& attachment,
                  engine::Handle<engine::GameObject>& amount) {
    engine::GameObject* slot = box(panel, name, {x, -70}, {300, 96});
    image(slot, "pill", true, engine::Color::rgb(0xEEE6FA));
    image(box(slot, "Icon", {-96, 0}, {72, 72}), icon);
    engine::GameObject* value = box(slot, "Amount", {36, 0}, {190, 80});
    text(value, "", 64, true, colors::textOnLight);
    attachment = slot;
    amount = value;
    slot->setActive(false);
  };
  gift("Coins", -170, "icon_coin", popup->coinAttachment, popup->coinText);
  gift("Tickets", 170, "icon_ticket", popup->ticketAttachment, popup->ticketText);

  engine::GameObject* ok = button(panel, "ThanksButton", {0, -246}, {440, 112}, "button_primary", "Thanks!");
  // The listener keeps a handle and tests it, so a click that arrives after the popup is gone does
  // nothing.
  engine::Handle<MessageNotifPopup> handle(popup);
  ok->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->close();
  });
  return root;
}

namespace {
// The constant exists for its side effect: its initialiser registers the builder during static
// initialisation, and the comma operator turns the call into a bool.
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::MESSAGE_NOTIF, &MessageNotifPopup::build), true);
}

}  // namespace com::ostrevan::system
