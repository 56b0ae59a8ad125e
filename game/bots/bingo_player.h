#pragma once
// One player shown beside the local player: an opponent on the round's places board, an entry of
// the local leaderboards, or the local player's own entry there. A bot is known by the flat
// index of its display name (see BotNames) and wears a look drawn from the cosmetic catalogue
// and the tuning weights: a daub with its colour, an avatar colour, sometimes a frame with its
// colour, premium colours for premium items, and a VIP tier.
//
// The look is written as 11 colon-separated fields and read back (the leaderboards keep their
// bots that way):
//   index:daub:daubColour:frame:avatar:avatarColour:vipTier:premiumDaub:premiumAvatar:frameColour:premiumFrame
// Colours are written by member name, the VIP tier as a number. The display name is not stored;
// it is looked up again from the index. Names go into rich text as literal text.

#include <optional>
#include <string>
#include <vector>

#include "game/collectibles/cosmetic_colors.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::data {
class UserInfo;
class SettingsContext;
}  // namespace com::ostrevan::data

namespace com::ostrevan::bots {

class BingoPlayer {
 public:
  using AvatarColor = collectibles::AvatarColor;
  using DaubColor = collectibles::DaubColor;
  using BackerColor = collectibles::BackerColor;
  using PremiumColor = collectibles::PremiumColor;
  using VIPTier = data::VIPTier;

  /// Random bots are drawn from name indices 0 to TOTAL_NAMES - 1; the last names of the table
  /// are reachable only through a stored index.
  static constexpr int TOTAL_NAMES = 7023;
  /// Name groups, which are also the built-in avatars 0 to 184.
  static constexpr int LOCAL_AVATARS_COUNT = 185;
  static constexpr int LOCAL_BACKERS_COUNT = 3;
  /// Catalogue draws tried before a bot settles for the default look (no daub, no frame).
  static constexpr int MAX_LOOK_DRAWS = 64;
  static constexpr int SAVE_FIELDS = 11;

  /// An empty bot: no name, avatar 0, nothing worn.
  BingoPlayer() = default;
  BingoPlayer(int index, std::string username, int avatar, int daubber, DaubColor daubColor, int backer,
              AvatarColor avatarColor, VIPTier vipTier, PremiumColor premiumDaubColor, PremiumColor premiumAvatarColor,
              BackerColor backerColor, PremiumColor premiumBackerColor);
  /// A copy of the local player's current look (index 0).
  explicit BingoPlayer(data::UserInfo& profile);

  int index() const { return _index; }
  const std::string& username() const { return _username; }
  VIPTier vipTier() const { return _vipTier; }
  int avatar() const { return _avatar; }
  int daubber() const { return _daubber; }
  AvatarColor avatarColor() const { return _avatarColor; }
  PremiumColor premiumAvatarColor() const { return _premiumAvatarColor; }
  DaubColor daubColor() const { return _daubColor; }
  PremiumColor premiumDaubColor() const { return _premiumDaubColor; }
  int backer() const { return _backer; }
  BackerColor backerColor() const { return _backerColor; }
  PremiumColor premiumBackerColor() const { return _premiumBackerColor; }
  bool operator==(const BingoPlayer&) const = default;

  /// The name table, 185 groups.
  static const std::vector<std::vector<std::string>>& names();

  /// A new bot for a uniformly drawn index with its name's avatar.
  static BingoPlayer randomUser();
  /// A bot with a freshly drawn look; avatar -1 means the name's group.
  static BingoPlayer getUser(int index, int avatar);
  /// A bot from given looks: a VIP tier of NONE becomes the index mod 9; a guest name wears the
  /// guest look; other bots may swap in a downloaded avatar or frame.
  static BingoPlayer getUser(int index, int daubber, DaubColor daubColor, int backer, AvatarColor avatarColor,
                             int avatarOverride, VIPTier vipTier, PremiumColor premiumDaubColor,
                             PremiumColor premiumAvatarColor, BackerColor backerColorToSet,
                             PremiumColor premiumBackerColorToSet);

  static std::string toSaveString(const BingoPlayer& player);
  /// None for an empty text. Missing fields take their defaults; unreadable tier or colours
  /// read as 0; an unreadable index, daub, colour, frame or avatar gives an empty bot (logged).
  static std::optional<BingoPlayer> fromSaveString(const std::string& text);

  /// The experiment "BOT_FRAME_DENSITY" as a number; 1 when it is missing or unreadable.
  static float GetBotFrameDensity();

  // Draw helpers, over the catalogue of the running game and the tuning weights.
  static int generateDaub();
  static int generateBacker();
  static DaubColor generateDaubColor();
  static BackerColor generateBackerColor();
  static AvatarColor generateAvatarColor();
  static PremiumColor generatePremiumDaubColor(int premiumDaubIndex);
  static PremiumColor generatePremiumAvatarColor(int premiumAvatarIndex);
  static PremiumColor generatePremiumBackerColor(int premiumBackerIndex);
  /// -1 when the catalogue has no downloaded avatar (id above 185) or frame (id above 3).
  static int generateDownloadedAvatar();
  static int generateDownloadedBacker();

  /// The tuning weights the draws use, replaced by the content manifest's when it arrives.
  static data::SettingsContext& tuning();

  // Member names of the colours, as the save text writes them.
  static std::string daubColorName(DaubColor color);
  static std::string avatarColorName(AvatarColor color);
  static std::string backerColorName(BackerColor color);

 private:
  int _index = 0;
  std::string _username;
  VIPTier _vipTier = VIPTier::BRONZE;
  int _avatar = 0;
  int _daubber = 0;
  AvatarColor _avatarColor = AvatarColor::NONE;
  PremiumColor _premiumAvatarColor = PremiumColor::NONE;
  DaubColor _daubColor = DaubColor::RED;
  PremiumColor _premiumDaubColor = PremiumColor::NONE;
  int _backer = 0;
  BackerColor _backerColor = BackerColor::NONE;
  PremiumColor _premiumBackerColor = PremiumColor::NONE;
};

}  // namespace com::ostrevan::bots
