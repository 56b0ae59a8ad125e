/*
 * Binds a bet panel tile to what it shows and answers taps on it. One of the two init overloads
 * stores the type and fills the texts, then setActive lights or dims the tile, and onClick uses
 * the stored type to choose the info panel that opens. Both overloads raise the same binding
 * counter, which the answer to a currency picture request is checked against before it touches the
 * tile.
 */
#include "game/round/bonus_tile.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/collectibles/item_info_popup.h"
#include "game/data/location_context.h"
#include "game/round/ticket_bet_panel.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

const char* const BoostBonusSquare::STAMP_TITLE = "Bonus stamp square";
const char* const BoostBonusSquare::CHEST_TITLE = "Bonus chest square";
const char* const BoostBonusSquare::SQUARE_TYPE = "SPECIAL BINGO SQUARE";

const std::string& BoostBonusSquare::stampDescription() {
  static const std::string text =
      "<font=\"Dimbo Regular SDF\"><color=white>Boosting higher </color></font>will give you more <font=\"Dimbo "
      "Regular SDF\"><color=yellow>stamp squares</color></font> on <font=\"Dimbo Regular "
      "SDF\"><color=yellow>each</color></font> of your cards !</color>";
  return text;
}

const std::string& BoostBonusSquare::chestDescription() {
  static const std::string text =
      std::string("Boosting your cards to <font=\"Dimbo Regular SDF\"><color=yellow>MAX (level 4)</color></font> will "
                  "give you a <font=\"Dimbo Regular SDF\"><color=yellow>bonus chest square</color></font> on <font=\"Dimbo "
                  "Regular SDF\"><color=yellow>each</color></font> of your cards !</color>") +
      "\n\n" + "<font=\"Dimbo Regular SDF\"><color=yellow>Chests can contain:</color></font>" + "\n" +
      "Avatars, Daubbers, Tickets, Coins, Powerups, XP, Stamps, or Keys";
  return text;
}

namespace {
// Only tints the image: grey for an empty amount, orange otherwise. An object that is missing or
// has no Image is left alone.
void setMaterialGray(engine::GameObject* object, bool gray) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::ui::Image>())
    image->setColor(gray ? engine::Color{0.55f, 0.55f, 0.55f, 1.0f} : engine::Color::rgb(0xFF7043));
}
std::string spriteOf(const engine::Handle<engine::GameObject>& object) {
  if (auto* o = object.get())
    if (auto* image = o->getComponent<engine::ui::Image>()) return image->sprite();
  return {};
}
}  // namespace

void BoostBonusSquare::init(const RoomEventBonus& eventContext, int currencyIndex, int squareAmount,
                            std::shared_ptr<data::LocationContext> location) {
  int binding = ++_binding;
  _type = Type::EVENT_CURRENCY;
  _eventName = eventContext.name;
  _currencyIndex = currencyIndex;
  _currentLocation = std::move(location);
  if (eventContext.hasPayload) {
    TicketBetPanel* panel = _ticketBetPanel.get();
    // Without a bet panel the estimate is worked out for a bet of 0, and an event that offers no
    // amount function shows an amount of 0.
    int bet = panel ? panel->currentTicketAmount() : 0;
    bool vip = _currentLocation && _currentLocation->isVip();
    int amount = eventContext.perCardCurrencyAmount ? eventContext.perCardCurrencyAmount(bet, vip) : 0;
    entry::setText(_currencyAmountText, "~" + ui::Utils::groupThousands(amount));
    entry::setShown(_currencyAmountText, true);
    if (eventContext.requestCurrencySprite) {
      engine::Handle<BoostBonusSquare> self(this);
      eventContext.requestCurrencySprite(currencyIndex, [self, binding](const std::string& sprite) {
        BoostBonusSquare* tile = self.get();
        // The picture may arrive after the tile is gone or bound to something else, so both the
        // handle and the binding number are checked.
        if (!tile || tile->_binding != binding) return;
        if (auto* o = tile->_image.get())
          if (auto* image = o->getComponent<engine::ui::Image>()) image->setSprite(sprite);
      });
    }
  }
  if (squareAmount > 0) {
    entry::setText(_amountText, std::to_string(squareAmount));
    entry::setShown(_amountContainerImage, true);
  } else {
    entry::setShown(_amountContainerImage, false);
  }
}

void BoostBonusSquare::init(Type type, int amount) {
  // Raising the counter here drops a currency picture still on its way from an earlier event
  // binding, which would otherwise replace the stamp or chest picture.
  ++_binding;
  _type = type;
  // An amount of 0 keeps its badge here, greyed out, whereas the event overload hides the badge
  // when there are no squares.
  setMaterialGray(_amountContainerImage.get(), amount <= 0);
  entry::setText(_amountText, std::to_string(amount));
  entry::setShown(_amountContainerImage, true);
}

void BoostBonusSquare::setActive(bool active) {
  _active = active;
  if (active) {
    entry::setColor(_backingImage, engine::Color{1, 1, 1, 1});
    entry::setShown(_image, true);
  } else {
    // Dimming hides the amount badge and the currency text, and lighting the tile again does not
    // bring them back: that takes another init.
    entry::setShown(_amountContainerImage, false);
    entry::setColor(_backingImage, engine::Color{0.5f, 0.5f, 0.5f, 1});
    entry::setShown(_currencyAmountText, false);
    entry::setShown(_image, false);
  }
}

void BoostBonusSquare::onClick() {
  // The tile bounces on every tap, but a dimmed one opens nothing.
  entry::bounce(gameObject(), true);
  if (!_active) return;
  using collectibles::ItemInfoPopup;
  switch (_type) {
    case Type::STAMP:
      ItemInfoPopup::open(spriteOf(_image), STAMP_TITLE, SQUARE_TYPE, stampDescription());
      break;
    case Type::CHEST:
      ItemInfoPopup::open(_sprite, CHEST_TITLE, SQUARE_TYPE, chestDescription());
      break;
    case Type::EVENT_CURRENCY:
      ItemInfoPopup::open(_eventName, _currencyIndex);
      break;
  }
}

}  // namespace com::ostrevan::round
