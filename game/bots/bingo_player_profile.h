#pragma once
// The small popup that shows one other player (popup BINGO_PLAYER_PROFILE): the player badge
// (name, avatar, daub and frame with their colours) and the VIP tier. It takes a bot or
// leaderboard player, or a buddy.

#include <string>

#include "engine/core/handle.h"
#include "game/bots/bingo_player.h"
#include "game/shell/popup.h"

namespace com::ostrevan::data {
struct BuddyBingoPlayer;
}
namespace com::ostrevan::content {
class UserDisplay;
}

namespace com::ostrevan::bots {

class BingoPlayerProfile : public system::Popup {
 public:
  static void open(const BingoPlayer& bingoPlayer);
  static void open(const data::BuddyBingoPlayer& bingoPlayer);

  void init(const BingoPlayer& bingoPlayer);
  void init(const data::BuddyBingoPlayer& bingoPlayer);
  /// "VIP " in the gold gradient, then the tier's tagged name in capitals; a tier with no name
  /// shows no tier line.
  void bindTierText(data::VIPTier tier);
  /// The tier line as it is written into the text.
  static std::string tierText(data::VIPTier tier);

  void close() override;

  engine::Handle<engine::Component> _userDisplay;
  engine::Handle<engine::GameObject> _vipText;
  engine::Handle<engine::GameObject> _totalBingosText;

  content::UserDisplay* userDisplay() const;

  static engine::GameObject* build(engine::GameObject* parent);
};

}  // namespace com::ostrevan::bots
