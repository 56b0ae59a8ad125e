/*
 * Reads and writes per-room integers under a fixed prefix plus the room name, with range limits
 * applied on reading only.
 */
#include "game/round/round_preferences.h"

#include <algorithm>

#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

namespace {
// Clamps in 64 bits before narrowing to int, so a huge stored number ends at `high` instead of
// wrapping.
int readClamped(const std::string& key, int absent, int low, int high) {
  auto value = platform::PreferenceStore::instance().getInt(key, absent);
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}
}  // namespace

int RoundPreferences::lastCardAmount(const std::string& roomName) {
  return readClamped(LAST_CARD_AMOUNT_KEY + roomName, 1, 1, 4);
}

// Stores the count unchecked; a 7 written here reads back as 4.
void RoundPreferences::setLastCardAmount(const std::string& roomName, int cards) {
  platform::PreferenceStore::instance().setInt(LAST_CARD_AMOUNT_KEY + roomName, cards);
}

int RoundPreferences::lastTicketBet(const std::string& roomName) {
  return readClamped(LAST_TICKET_BET_KEY + roomName, 0, 0, 3);
}

void RoundPreferences::setLastTicketBet(const std::string& roomName, int betLevel) {
  platform::PreferenceStore::instance().setInt(LAST_TICKET_BET_KEY + roomName, betLevel);
}

}  // namespace com::ostrevan::round
