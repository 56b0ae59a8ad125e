#pragma once
// Small helpers shared by the card-select popup, its two panels, its bonus tiles and the
// waiting room: the bounce of a pressed control, a room's art on an image, and the hook
// through which the live events tell the panels what they put on a room's cards.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round {

namespace entry {

/// Scales the object from 0.6 of `to` back to `to` (ease-out back, 0.25 s); with `withSound`
/// the BOUNCE sound plays.
void bounce(engine::GameObject* object, bool withSound, engine::Vector3 to = {1, 1, 1});
/// The room's art as this build draws it: the room's own sprite when the sprite registry
/// knows it, else a gradient drawn in the room's frame colours.
void showRoomArt(engine::GameObject* imageObject, const data::LocationContext& room);
/// The sprite name showRoomArt gives an image for the room (registered on first use).
std::string roomArtSprite(const data::LocationContext& room);
/// Makes the sprite name "ticket" of amount texts draw the ticket icon.
void ensureTicketSprite();
void setShown(const engine::Handle<engine::GameObject>& object, bool shown);
void setText(const engine::Handle<engine::GameObject>& object, const std::string& text);
void setColor(const engine::Handle<engine::GameObject>& object, engine::Color color);
engine::Color toColor(float r, float g, float b, float a);
/// Binds the stamp badge on `badge` (when it carries one) to the room.
void initStampBadge(const engine::Handle<engine::GameObject>& badge, const std::shared_ptr<data::LocationContext>& room,
                    bool shortText);

}  // namespace entry

/// What one running live event of a room adds to each card, as the live-event feature reports
/// it. An event without a payload or without progress adds no squares; without progress it
/// shows no icon either.
struct RoomEventBonus {
  std::string name;
  bool hasPayload = false;
  bool hasProgress = false;
  bool completelyFinished = false;
  int squaresPerCard = 0;
  /// The currency a card's event squares bring at a bet per card in a normal or VIP room.
  std::function<int(int betPerCard, bool vipRoom)> perCardCurrencyAmount;
  /// Asks for the picture of the currency at an index; the answer may come later, or never.
  std::function<void(int currencyIndex, std::function<void(const std::string& sprite)>)> requestCurrencySprite;
};

/// The events of a room, in the event manager's order. Empty until the live events fill it.
class RoomEvents {
 public:
  using Source = std::function<std::vector<RoomEventBonus>(const data::LocationContext&)>;
  static std::vector<RoomEventBonus> forRoom(const data::LocationContext& room);
  static void setSource(Source source);
};

}  // namespace com::ostrevan::round
