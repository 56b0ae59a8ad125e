/*
 * Records what a round gained per event in two parallel lists, names and counts, matched by index.
 * Writing extends the lists as needed, while reading treats a gap as 0 and changes nothing.
 */
#include "game/events/event_earnings_context.h"

#include <algorithm>

namespace com::ostrevan::events {

bool EventEarningsContext::addCurrency(const std::string& eventName, int currencyIndex, int amount) {
  // Refused before anything is appended, so no event is left without a gain.
  if (currencyIndex < 0) return false;
  auto it = std::find(events.begin(), events.end(), eventName);
  // Taken before push_back, which can invalidate the iterator; for a new event it equals the old
  // size, the index the name will get.
  std::size_t at = static_cast<std::size_t>(it - events.begin());
  if (it == events.end()) {
    events.push_back(eventName);
    eventCurrencys.resize(events.size());
  }
  // A saved record whose lists drifted apart is brought back into step before writing.
  if (eventCurrencys.size() < events.size()) eventCurrencys.resize(events.size());
  auto& counts = eventCurrencys[at]._c;
  // Index 2 on a one-entry list grows it to three, with zeros in the new places.
  if (counts.size() <= static_cast<std::size_t>(currencyIndex)) counts.resize(static_cast<std::size_t>(currencyIndex) + 1, 0);
  counts[static_cast<std::size_t>(currencyIndex)] += amount;
  return true;
}

int EventEarningsContext::currency(const std::string& eventName, int currencyIndex) const {
  auto it = std::find(events.begin(), events.end(), eventName);
  if (it == events.end() || currencyIndex < 0) return 0;
  std::size_t at = static_cast<std::size_t>(it - events.begin());
  if (at >= eventCurrencys.size()) return 0;
  const auto& counts = eventCurrencys[at]._c;
  return static_cast<std::size_t>(currencyIndex) < counts.size() ? counts[static_cast<std::size_t>(currencyIndex)] : 0;
}

void EventEarningsContext::reset() {
  events.clear();
  eventCurrencys.clear();
  loggedCurrencyGains = false;
}

}  // namespace com::ostrevan::events
