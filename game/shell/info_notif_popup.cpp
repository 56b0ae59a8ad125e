#include "game/shell/info_notif_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

namespace {
std::deque<InfoNotifPopup::Message> g_queue;
InfoNotifPopup::Message g_current;
bool g_showing = false;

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
  gameObject()->rectTransform().setSizeDelta(square.size);
  placeOn(gameObject(), square.trasform.get(), square.posOffset);
  if (auto* image = _selectionImage.get()) widgets::setColor(image, engine::Color{1.0f, 0.824f, 0.247f, 1.0f});
}

void InfoNotifPopupItem::show(bool shouldShow) {
  if (shouldShow == _showing) return;
  _showing = shouldShow;
  engine::Tween::cancel(_showTweenId);
  if (shouldShow) {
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
void InfoNotifPopup::clearQueue() {
  g_queue.clear();
  g_current.reset();
  g_showing = false;
}

void InfoNotifPopup::queueMessage(Message message, bool queuePopup) {
  if (!message) return;
  if (std::find(g_queue.begin(), g_queue.end(), message) != g_queue.end()) return;
  g_queue.push_back(message);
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
      g_queue.clear();
      if (self) self->closeMessage(true);
    });
  } else {
    game->StateChangedEvent.remove(this);
  }
}

void InfoNotifPopup::showMessage() {
  if (g_queue.empty()) return;
  g_current = g_queue.front();
  g_queue.pop_front();
  if (g_current->onOpen) g_current->onOpen();
  layOut(*g_current);
  g_showing = true;
}

InfoNotifPopupItem* InfoNotifPopup::selectionItem(std::size_t index) {
  while (_selectionItems.size() <= index) {
    engine::GameObject* parent = _itemContainerRect ? _itemContainerRect.get() : gameObject();
    engine::GameObject* item = engine::GameObject::create("Highlight", parent);
    auto* component = item->addComponent<InfoNotifPopupItem>();
    component->_selectionImage = item;
    _selectionItems.emplace_back(component);
  }
  return _selectionItems[index].get();
}

void InfoNotifPopup::layOut(const InfoNotifMessage& message) {
  if (auto* text = _messageText.get()) widgets::setText(text, message.message);
  engine::GameObject* bubble = _notifRect.get();
  if (bubble) bubble->rectTransform().setPivot({0.5f, 1.0f});
  if (engine::GameObject* arrow = _arrowRect.get()) {
    arrow->setActive(message.showArrow);
    if (message.showArrow) {
      auto& rt = arrow->rectTransform();
      if (message.arrowOnTop) {
        rt.setAnchorMin({0.5f, 1.0f});
        rt.setAnchorMax({0.5f, 1.0f});
        rt.setLocalEulerAngles({0, 0, 0});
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
    rt.setSizeDelta(message.messageBoxSize);
    placeOn(bubble, message.transform.get(), message.posOffset);
    rt.setLocalScale({message.scaleDelta, message.scaleDelta, message.scaleDelta});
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
      item->show(false);
      item->gameObject()->setActive(false);
    }
}

void InfoNotifPopup::onClick() { closeMessage(false); }

void InfoNotifPopup::closeMessage(bool ignoreNext) {
  if (!g_current) return;
  Message closing = std::move(g_current);
  g_current.reset();
  if (closing->onClose) closing->onClose();
  if (g_queue.empty() || ignoreNext) {
    g_showing = false;
    if (PopupManager* manager = PopupManager::instance()) manager->closePopup(this);
    return;
  }
  engine::Handle<InfoNotifPopup> self(this);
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
    if (onComplete) onComplete();
    return;
  }
  engine::Tween::alphaCanvas(group, shouldShow ? 1.0f : 0.0f, 0.5f)
      .setEase(engine::Ease::OutQuad)
      .setOnComplete(std::move(onComplete));
}

}  // namespace com::ostrevan::system
