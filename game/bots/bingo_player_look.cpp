/*
 * Copies a player's name, avatar, daub, frame, colours and VIP tier field by field into the look
 * that the player badge draws. The name index is not passed on; the name itself is.
 */
#include "game/bots/bingo_player_look.h"

namespace com::ostrevan::bots {

content::UserDisplay::Look badgeLook(const BingoPlayer& player) {
  content::UserDisplay::Look look;
  look.name = player.username();
  look.avatar = player.avatar();
  look.daubber = player.daubber();
  look.backer = player.backer();
  look.avatarColor = player.avatarColor();
  look.daubColor = player.daubColor();
  look.backerColor = player.backerColor();
  look.premiumAvatarColor = player.premiumAvatarColor();
  look.premiumDaubColor = player.premiumDaubColor();
  look.premiumBackerColor = player.premiumBackerColor();
  look.vipTier = player.vipTier();
  return look;
}

}  // namespace com::ostrevan::bots
