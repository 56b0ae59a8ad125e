/*
 * Stores the round's earnings as JSON text and empties the record.
 */
#include "game/round/round_earnings_context.h"

#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

std::string RoundEarningsContext::toJson() const { return platform::json::toJson(*this).dump(); }

void RoundEarningsContext::reset() {
  // The stamp part is copied and reset by its own rules, because the assignment below would wipe
  // it entirely.
  collectibles::StampEarningsContext stamps = stampEarningsContext;
  stamps.reset();
  *this = RoundEarningsContext{};
  stampEarningsContext = stamps;
}

void RoundEarningsContext::save() const {
  platform::PreferenceStore::instance().setString(PLAYER_PREF_KEY, toJson());
}

}  // namespace com::ostrevan::round
