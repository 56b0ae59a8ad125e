#pragma once
// The live-event currency one bingo round has won: the names of the events that gained
// currency and, at the same index, a progress record holding what each gained; saved inside the
// round's earnings under "gameInProgress".

#include <string>
#include <vector>

#include "game/data/event_progress.h"

namespace com::ostrevan::events {

class EventEarningsContext {
 public:
  std::vector<std::string> events;
  std::vector<data::EventProgressContext> eventCurrencys;
  bool loggedCurrencyGains = false;

  template <class V>
  void fields(V& v) {
    v("events", events);
    v("eventCurrencys", eventCurrencys);
    v("loggedCurrencyGains", loggedCurrencyGains);
  }

  /// Adds an amount of one currency for an event, appending the event when it is new. A
  /// negative currency index is refused (false).
  bool addCurrency(const std::string& eventName, int currencyIndex, int amount);
  /// What the round gained of one currency of an event; 0 when none.
  int currency(const std::string& eventName, int currencyIndex) const;
  void reset();

  bool operator==(const EventEarningsContext&) const = default;
};

}  // namespace com::ostrevan::events
