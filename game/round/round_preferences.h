#pragma once
// The choices a player last made in a room, kept in the preference store by room name: the
// card count ("LastCardAmount" + name, 1 to 4) and the bet level ("LastTicketBet" + name, 0 to
// 3). A stored value outside its range is brought into it when read.

#include <string>

namespace com::ostrevan::round {

class RoundPreferences {
 public:
  static constexpr const char* LAST_CARD_AMOUNT_KEY = "LastCardAmount";
  static constexpr const char* LAST_TICKET_BET_KEY = "LastTicketBet";

  /// 1 when nothing is stored.
  static int lastCardAmount(const std::string& roomName);
  static void setLastCardAmount(const std::string& roomName, int cards);
  /// 0 when nothing is stored.
  static int lastTicketBet(const std::string& roomName);
  static void setLastTicketBet(const std::string& roomName, int betLevel);
};

}  // namespace com::ostrevan::round
