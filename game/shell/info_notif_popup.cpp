/*
 * Shows queued messages one at a time in a single bubble popup. queueMessage opens the popup when
 * nothing is waiting or on show; the open callback has showMessage take the front message, layOut
 * place the bubble, arrow and highlight squares, and show fade it all in. A tap goes through
 * closeMessage, which fades on to the next message or closes the popup. The queue, the current
 * message and the showing flag live outside the popup object, so they outlast it.
 */
#include "game/shell/info_notif_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "engine/ui/button.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

namespace {
std::deque<InfoNotifPopup::Message> g_queue;
InfoNotifPopup::Message g_current;
// Stays true through the fade between two messages, when g_current is already empty.
bool g_showing = false;

// The offset counts from the anchored position, so it is added after the move. Without an anchor
// the object shifts from where it stands.
void placeOn(engine::GameObject* object, engine::GameObject* anchor, engine::Vector2 offset) {
  if (!object) return;
  auto& rt = object->rectTransform();
  if (anchor) widgets::placeOnto(object, anchor);
  rt.setAnchoredPosition(rt.anchoredPosition() + offset);
}
}  // namespace

// ---- Highlight items -------------------------------------------------------------------------

void InfoNotifPopupItem::init(const InfoNotifMessage::SquareRect& square, float scaleDelta) {
  _scaleDelta = scaleDelta;
  gameObject()->rectTransform().setSizeDelta({std::round(square.size.x), std::round(square.size.y)});
  placeOn(gameObject(), square.trasform.get(), square.posOffset);
  // Brings a reused square back to alpha 0.35, since its last show(false) may have faded it.
  if (auto* image = _selectionImage.get()) widgets::setColor(image, engine::Color{1.0f, 0.824f, 0.247f, 0.35f});
}

void InfoNotifPopupItem::show(bool shouldShow) {
  // A square already up stays as it is, so two messages in a row that both use it play one pop.
  if (shouldShow == _showing) return;
  _showing = shouldShow;
  engine::Tween::cancel(_showTweenId);
  if (shouldShow) {
    // Starts 40 percent too large and springs down: with a scale of 0.5 it goes from 0.7 to 0.5.
    gameObject()->rectTransform().setLocalScale({1.4f * _scaleDelta, 1.4f * _scaleDelta, 1.0f});
    _showTweenId = engine::Tween::scale(gameObject(), _scaleDelta, 1.0f).setEase(engine::Ease::OutElastic).id();
  } else if (_selectionImage) {
    _showTweenId = engine::Tween::alpha(_selectionImage.get(), 0.0f, 0.5f).setEase(engine::Ease::OutQuad).id();
  }
}

// ---- The bubble ----------------------------------------------------------------------------

const std::deque<InfoNotifPopup::Message>& InfoNotifPopup::messageQueue() { return g_queue; }
const InfoNotifPopup::Message& InfoNotifPopup::currentMessage() { return g_current; }
bool InfoNotifPopup::showingMessage() { return g_showing; }
// Drops the current message without calling its onClose, and leaves an open popup untouched.
void InfoNotifPopup::clearQueue() {
  g_queue.clear();
  g_current.reset();
  g_showing = false;
}

void InfoNotifPopup::queueMessage(Message message, bool queuePopup) {
  if (!message) return;
  // Compares pointers, not text: one object can't wait twice, but two messages with equal content
  // both get in.
  if (std::find(g_queue.begin(), g_queue.end(), message) != g_queue.end()) return;
  g_queue.push_back(message);
  // Only the first message of an idle queue opens the popup; later ones are reached through
  // closeMessage.
  if (g_queue.size() != 1 || g_current || g_showing) return;
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  auto onOpen = [](InfoNotifPopup* popup) {
    popup->showMessage();
    popup->show(true);
  };
  if (queuePopup)
    manager->queuePopup<InfoNotifPopup>(PopupManager::PopupId::INFO_NOTIF, onOpen);
  else
    manager->openPopup<InfoNotifPopup>(PopupManager::PopupId::INFO_NOTIF, onOpen);
}

void InfoNotifPopup::showRefundMessage() {
  auto message = std::make_shared<InfoNotifMessage>();
  engine::GameObject* counter = engine::GameObject::findInScenes(TICKET_COUNTER_PATH);
  message->squares.push_back({engine::Handle<engine::GameObject>(counter), {0.0f, 0.0f}, {467.0f, 218.0f}});
  message->message =
      "You didn't daub anything last game, so..\n<color=yellow>We've gone ahead and refunded you the tickets!</color> "
      "<sprite name=\"Happy\"><sprite name=\"ticket_small\">";
  message->messageBoxSize = {1279.0f, 482.0f};
  message->transform = engine::Handle<engine::GameObject>(counter);
  // arrowOnTop leaves the pivot on the bubble's top edge, so that edge hangs 90 units below the
  // anchored position.
  message->posOffset = {0.0f, -90.0f};
  message->arrowOnTop = true;
  message->showArrow = true;
  message->containerXOffsetPos = 456.1f;
  message->scaleDelta = 1.0f;
  queueMessage(message, false);
}

void InfoNotifPopup::awake() { subscribeToEvents(true); }
void InfoNotifPopup::onDestroy() { subscribeToEvents(false); }

void InfoNotifPopup::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  MainGame* game = MainGame::instance();
  if (!game) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    engine::Handle<InfoNotifPopup> self(this);
    game->StateChangedEvent.add(this, [self](MainGame::GameState, MainGame::GameState) {
      // Emptied even when the popup is gone, because the queue outlives it.
      g_queue.clear();
      if (self) self->closeMessage(true);
    });
  } else {
    game->StateChangedEvent.remove(this);
  }
}

void InfoNotifPopup::showMessage() {
  if (g_queue.empty()) return;
  // Made current before onOpen runs, so a message queued from that callback waits in line instead
  // of opening the popup again.
  g_current = g_queue.front();
  g_queue.pop_front();
  if (g_current->onOpen) g_current->onOpen();
  layOut(*g_current);
  g_showing = true;
}

// Builds squares on demand up to the index and keeps them for later messages.
InfoNotifPopupItem* InfoNotifPopup::selectionItem(std::size_t index) {
  while (_selectionItems.size() <= index) {
    engine::GameObject* parent = _itemContainerRect ? _itemContainerRect.get() : gameObject();
    engine::GameObject* item = engine::GameObject::create("Highlight", parent);
    screen::image(item, "rounded_16", true, engine::Color{1.0f, 0.824f, 0.247f, 0.35f});
    auto* component = item->addComponent<InfoNotifPopupItem>();
    component->_selectionImage = item;
    _selectionItems.emplace_back(component);
  }
  return _selectionItems[index].get();
}

void InfoNotifPopup::layOut(const InfoNotifMessage& message) {
  if (auto* text = _messageText.get()) widgets::setText(text, message.message);
  engine::GameObject* bubble = _notifRect.get();
  // Reset on each layout, as the last message may have flipped it. With the pivot on the top edge
  // the bubble hangs below its position; the lower arrow moves it to the bottom edge, so the
  // bubble stands above.
  if (bubble) bubble->rectTransform().setPivot({0.5f, 1.0f});
  if (engine::GameObject* arrow = _arrowRect.get()) {
    arrow->setActive(message.showArrow);
    if (message.showArrow) {
      auto& rt = arrow->rectTransform();
      if (message.arrowOnTop) {
        rt.setAnchorMin({0.5f, 1.0f});
        rt.setAnchorMax({0.5f, 1.0f});
        rt.setLocalEulerAngles({0, 0, 0});
        // The point sits 40 units from the arrow's middle, so it ends about 16 units above the top
        // edge (40 - 23.98). Turned by 180 degrees for the lower arrow, it ends about 15.5 units
        // under the bottom edge.
        rt.setAnchoredPosition({0.0f, -23.98f});
      } else {
        if (bubble) bubble->rectTransform().setPivot({0.5f, 0.0f});
        rt.setAnchorMin({0.5f, 0.0f});
        rt.setAnchorMax({0.5f, 0.0f});
        rt.setLocalEulerAngles({0, 0, 180});
        rt.setAnchoredPosition({0.0f, 24.477f});
      }
    }
  }
  if (bubble) {
    auto& rt = bubble->rectTransform();
    // Whole units: a fraction of a unit shows as seams in the stretched panel.
    rt.setSizeDelta({std::round(message.messageBoxSize.x), std::round(message.messageBoxSize.y)});
    placeOn(bubble, message.transform.get(), message.posOffset);
    rt.setLocalScale({message.scaleDelta, message.scaleDelta, message.scaleDelta});
    // Kept inside the screen's safe box; the arrow still points at the anchor.
    float half = message.messageBoxSize.x * message.scaleDelta * 0.5f;
    auto pos = rt.anchoredPosition();
    // For the refund notice half is 639.5, which leaves 192.5 units to either side. A bubble wider
    // than the safe box gets a limit of 0 and stays centred, and the clamp's bounds stay in order.
    float limit = std::max(0.0f, SAFE_HALF_WIDTH - half);
    float clamped = std::clamp(pos.x, -limit, limit);
    if (clamped != pos.x) {
      rt.setAnchoredPosition({clamped, pos.y});
      if (engine::GameObject* arrow = _arrowRect.get()) {
        auto& art = arrow->rectTransform();
        // The arrow is a child of the bubble and moves in its unscaled units, hence the division.
        // At scale 1, a bubble wanted at x -400 but held at -192.5 shifts its arrow by -207.5.
        float shift = (pos.x - clamped) / std::max(0.01f, message.scaleDelta);
        float room = message.messageBoxSize.x * 0.5f - 48.0f;
        art.setAnchoredPosition({std::clamp(shift, -room, room), art.anchoredPosition().y});
      }
    }
  }
  if (engine::GameObject* container = _messageContainerRect.get())
    container->rectTransform().setAnchoredPosition({message.containerXOffsetPos, 0.0f});
  for (std::size_t i = 0; i < message.squares.size(); ++i) {
    InfoNotifPopupItem* item = selectionItem(i);
    item->gameObject()->setActive(true);
    item->init(message.squares[i], message.scaleDelta);
    item->show(true);
  }
  for (std::size_t i = message.squares.size(); i < _selectionItems.size(); ++i)
    if (auto* item = _selectionItems[i].get()) {
      // Clears the showing flag so the square pops again on its next use; setActive hides it at
      // once.
      item->show(false);
      item->gameObject()->setActive(false);
    }
}

void InfoNotifPopup::onClick() { closeMessage(false); }

void InfoNotifPopup::closeMessage(bool ignoreNext) {
  // During the fade between two messages there is no current one, so another tap does nothing.
  if (!g_current) return;
  // The local keeps the message alive through its own onClose. A message queued from that callback
  // is merely appended, as g_showing is still true, and the check below then finds it.
  Message closing = std::move(g_current);
  g_current.reset();
  if (closing->onClose) closing->onClose();
  if (g_queue.empty() || ignoreNext) {
    g_showing = false;
    if (PopupManager* manager = PopupManager::instance()) manager->closePopup(this);
    return;
  }
  engine::Handle<InfoNotifPopup> self(this);
  // The next message is laid out once the old one has faded out, so the text doesn't change in
  // view. The handle covers a popup destroyed meanwhile.
  show(false, [self] {
    if (!self) return;
    self->showMessage();
    self->show(true);
  });
}

void InfoNotifPopup::show(bool shouldShow, std::function<void()> onComplete) {
  _showing = shouldShow;
  auto* group = _canvasGroup.get();
  if (!group) {
    // Without a group to fade the callback still has to run, or closeMessage would not get to the
    // next message.
    if (onComplete) onComplete();
    return;
  }
  engine::Tween::alphaCanvas(group, shouldShow ? 1.0f : 0.0f, 0.5f)
      .setEase(engine::Ease::OutQuad)
      .setOnComplete(std::move(onComplete));
}

}  // namespace com::ostrevan::system

// ---- Layout ----------------------------------------------------------------------------------

namespace com::ostrevan::system {

engine::GameObject* InfoNotifPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("InfoNotifPopup", parent);
  auto* popup = root->addComponent<InfoNotifPopup>();
  buildPopupCanvas(popup, 450);
  widgets::setAlpha(root, 0.0f);

  // A tap anywhere moves on.
  engine::GameObject* tap = stretch(root, "TapArea");
  image(tap, "white", false, engine::Color{0.0f, 0.0f, 0.0f, 0.35f})->setRaycastTarget(true);
  engine::Handle<InfoNotifPopup> handle(popup);
  tap->addComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onClick();
  });
  popup->_itemContainerRect = stretch(root, "Highlights");

  engine::GameObject* bubble = box(root, "Bubble", {0, 0}, {1100, 300});
  image(bubble, "panel", true);
  popup->_notifRect = bubble;
  engine::GameObject* arrow = box(bubble, "Arrow", {0, 24.477f}, {64, 64});
  // The point sticks out of the bubble by half (the layout turns it for an arrow on top).
  auto* diamond = image(box(arrow, "Point", {0, 40}, {46, 46}), "rounded_16", false, engine::Color::rgb(0xF7F4FB));
  diamond->gameObject()->rectTransform().setLocalRotation(45.0f);
  popup->_arrowRect = arrow;
  engine::GameObject* container = box(bubble, "MessageContainer", {0, 0}, {0, 0});
  auto& crt = container->rectTransform();
  crt.setAnchorMin({0, 0});
  crt.setAnchorMax({1, 1});
  // Leaves a margin inside the bubble: one of 1279 by 482 units gives the text 1215 by 434.
  crt.setSizeDelta({-64, -48});
  popup->_messageContainerRect = container;
  engine::GameObject* message = stretch(container, "Message");
  text(message, "", kBody, true, colors::textOnLight);
  popup->_messageText = message;
  return root;
}

namespace {
// The comma expression registers the builder during static initialisation and yields true whatever
// the call returns.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::INFO_NOTIF, &InfoNotifPopup::build), true);
}

}  // namespace com::ostrevan::system
