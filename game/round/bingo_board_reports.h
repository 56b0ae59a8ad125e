#pragma once
// What a card tells the rest of the game about its lines and patterns: achievements, the
// buddy challenge, the event log and the profile's card counters. Kept apart from the card's
// rules so that those read as rules.

#include <string>

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round::reports {

/// One achievement trait for the room.
void achievement(const std::string& trait, const data::LocationContext* room);
/// A line is won: the event log, the buddy challenge's BINGO and the "bingo" achievements.
void bingoLine(int winLine, int boardIndex, const data::LocationContext* room);
/// What the card's n-th line adds: its first counts a card won, its 2nd, 3rd and 4th a double,
/// triple and mega bingo.
void linesWonOnCard(int linesWon, int boardIndex, const data::LocationContext* room);

}  // namespace com::ostrevan::round::reports
