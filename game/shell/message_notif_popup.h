#pragma once
// A message with optional coin and ticket gifts (popup MESSAGE_NOTIF); the gifts are granted
// when it opens. Nothing in the game opens it yet; tools and later features may.

#include <string>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class MessageNotifPopup : public Popup {
 public:
  static void open(const std::string& message, int coins, int tickets);

  void close() override;

  engine::Handle<engine::GameObject> messageText, coinText, ticketText, powerupText, unlockText;
  engine::Handle<engine::GameObject> coinAttachment, ticketAttachment, powerupAttachment, unlockAttachment;

  static engine::GameObject* build(engine::GameObject* parent);

 private:
  void init();

  std::string _message;
  int _coins = 0;
  int _tickets = 0;
};

}  // namespace com::ostrevan::system
