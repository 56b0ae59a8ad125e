#include "game/shop/no_tickets_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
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
  if (_closing) return;
  _closing = true;
  engine::Handle<NoTicketsPopup> self(this);
  show(false, [self] {
    if (self) self->Popup::close();
  });
}

engine::GameObject* NoTicketsPopup::build(engine::GameObject* parent) {
  using namespace com::ostrevan::system::screen;
  namespace widgets = com::ostrevan::system::widgets;
  engine::GameObject* root = engine::GameObject::create("NoTicketsPopup", parent);
  auto* canvas = root->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(450);
  root->addComponent<engine::ui::CanvasGroup>();
  auto* popup = root->addComponent<NoTicketsPopup>();
  popup->addCanvas(canvas);
  popup->setCanvasGroup(root);

  image(stretch(root, "Dimmer"), "white", false, colors::dimmer)->setRaycastTarget(true);
  image(box(root, "Shadow", {0, -46}, {1024, 624}), "shadow", true);
  engine::GameObject* panel = box(root, "Panel", {0, -40}, {1000, 600});
  image(panel, "panel", true);
  popup->setMainPanel(panel);
  engine::GameObject* header = box(panel, "Header", {0, 236}, {1000, 128});
  image(header, "header_band", true);
  text(box(header, "Title", {0, 0}, {900, 100}), TITLE, kPopupTitle, true, colors::white);
  image(box(panel, "TicketIcon", {0, 86}, {140, 140}), "icon_ticket");
  text(box(panel, "Message", {0, -50}, {880, 130}), MESSAGE, kBody, false, colors::textOnLight);
  engine::GameObject* buy = button(panel, "BuyNowButton", {0, -206}, {440, 112}, "button_primary", "BUY NOW");
  popup->_buyNowButton = buy;
  engine::GameObject* close = box(panel, "CloseButton", {456, 256}, {88, 88});
  image(close, "circle", false, engine::Color::rgb(0xE74C3C))->setRaycastTarget(true);
  close->addComponent<engine::ui::Button>();
  text(box(close, "X", {0, 2}, {80, 80}), "X", kButton, true, colors::white);
  popup->_closeButton = close;

  engine::Handle<NoTicketsPopup> handle(popup);
  buy->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->buyNowClicked();
  });
  close->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->close();
  });
  widgets::setAlpha(root, 0.0f);
  return root;
}

namespace {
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
