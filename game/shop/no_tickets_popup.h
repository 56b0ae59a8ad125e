#pragma once
// The out-of-tickets prompt (popup NO_TICKETS): shown when the tickets cannot pay for a round.
// Its buy-now button leads on to the ticket store once the shop has one; until then it closes.
// It opens over the card-select popup without closing it, so that the player returns to the
// same choice of cards and bet.

#include "game/shell/popup.h"

namespace com::ostrevan::shop {

class NoTicketsPopup : public com::ostrevan::system::Popup {
 public:
  static constexpr const char* TITLE = "OUT OF TICKETS!";
  static constexpr const char* MESSAGE =
      "You don't have enough tickets for this round.\n<color=#FFD23F>Get more tickets</color> or play fewer cards!";

  static void open();
  void buyNowClicked();
  void close() override;

  static engine::GameObject* build(engine::GameObject* parent);

  engine::Handle<engine::GameObject> _buyNowButton, _closeButton;

 private:
  bool _closing = false;
};

}  // namespace com::ostrevan::shop
