#pragma once
// A bot's or leaderboard player's record as the player badge draws it: the places board and the
// player's profile popup show the same badge.

#include "game/bots/bingo_player.h"
#include "game/content/user_display.h"

namespace com::ostrevan::bots {

content::UserDisplay::Look badgeLook(const BingoPlayer& player);

}  // namespace com::ostrevan::bots
