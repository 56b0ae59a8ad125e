#pragma once
// A tile of the bet panel that tells what the bet level puts on each card: the stamp tile
// (stamp squares per card), the chest tile (a chest square at the top level) and one tile per
// running live event of the room (its squares per card and, after a tilde, the currency they
// bring at the current bet). A tap on an active tile explains it in the item-info panel.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/round/card_select_widgets.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round {

class TicketBetPanel;

class BoostBonusSquare : public engine::Component {
 public:
  enum class Type : int { STAMP = 0, CHEST = 1, EVENT_CURRENCY = 2 };

  static const char* const STAMP_TITLE;
  static const char* const CHEST_TITLE;
  static const char* const SQUARE_TYPE;
  static const std::string& stampDescription();
  static const std::string& chestDescription();

  /// An event tile for a currency of an event in a room, with `squareAmount` squares per card.
  void init(const RoomEventBonus& eventContext, int currencyIndex, int squareAmount,
            std::shared_ptr<data::LocationContext> location);
  /// A stamp or chest tile with an amount.
  void init(Type type, int amount);
  void setActive(bool active);
  void onClick();

  Type type() const { return _type; }
  bool isActive() const { return _active; }
  const std::string& eventName() const { return _eventName; }

  engine::Handle<TicketBetPanel> _ticketBetPanel;
  engine::Handle<engine::GameObject> _image, _amountContainerImage, _backingImage, _amountText, _currencyAmountText;
  /// The chest picture of the chest tile's info panel.
  std::string _sprite = "icon_chest";

 private:
  std::shared_ptr<data::LocationContext> _currentLocation;
  std::string _eventName;
  Type _type = Type::STAMP;
  int _currencyIndex = 0;
  bool _active = false;
  /// Rises with every binding, so that a currency picture asked for by an earlier binding is
  /// dropped instead of dressing a tile that shows something else by now.
  int _binding = 0;
};

}  // namespace com::ostrevan::round
