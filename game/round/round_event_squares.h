#pragma once
// What a round needs of the live events to lay out event-currency squares and to pay them. The
// live-event feature fills these in; while it is absent no event squares appear.

#include <functional>
#include <string>
#include <vector>

#include "game/data/location.h"

namespace com::ostrevan::round {

struct RoundEventSquares {
  /// One active event with game content, as the layout sees it.
  struct Event {
    std::string name;
    /// Limited to `locations` when set.
    bool isLocationLocked = false;
    std::vector<data::Location> locations;
    /// The player has saved progress in the event, and whether that progress is at its end.
    bool hasProgress = false;
    bool completelyFinished = false;
    /// The payload's currency squares: how many per card, the chance that one is reachable,
    /// the weight of each currency, and how many currencies the payload has.
    int squaresPerCard = 0;
    float usefulSquareChance = 0.0f;
    std::vector<float> currencyWeights;
    int currencyCount = 0;
    /// The currency one square pays for a bet per card and whether the room is a VIP room.
    std::function<int(int betPerCard, bool vipRoom)> squareAmount;
  };

  /// A fresh list of the events with game content.
  std::function<std::vector<Event>()> activeContentEvents;
  /// Adds currency to the event's saved progress and saves it; false when the event has no
  /// progress record (the gain is then dropped).
  std::function<bool(const std::string& eventName, int currencyIndex, int amount)> addCurrency;

  /// Whether an event may lay squares in a room: not limited to other rooms, and not finished.
  static bool keep(const Event& event, data::Location room);

  static RoundEventSquares& instance();
};

}  // namespace com::ostrevan::round
