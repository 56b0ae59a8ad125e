#pragma once
// The player badge, used wherever a player is drawn (the top bar, the profile and settings
// popups, the bots' profile popup, buddies, leaderboard rows, the round's places board, and as
// the live preview of the cosmetic select popups): a name and three stacked cosmetic pictures,
// the frame (backer) behind, the avatar, and the daub, each in its colour and VIP look.
//
// The pictures come from cosmetic image loaders (`buildUserDisplay` places the asynchronous
// avatar, daub and frame images on the picture objects); the colour is applied only once a
// picture has loaded. Where no loader is given, or a picture cannot be had (no record, a
// download that fails or cannot start), the badge shows a drawn stand-in: a disc in a colour of
// the id, the avatar with the name's initial.
// The name is the player's own text and is shown literally, never as markup.
//
//   auto* badge = buildUserDisplay(topBar, "UserDisplay", {-760, 0}, 120, UserDisplay::Layout::NameRight);
//   badge->init(UserInfo::instance());
//   // a bot, a buddy or a leaderboard row: fill a UserDisplay::Look and call init(look)

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/collectibles/content_item_context.h"
#include "game/content/cosmetic_image_loader.h"
#include "game/data/vip_tier.h"

namespace engine::ui {
class Image;
class Material;
class Text;
}  // namespace engine::ui

namespace com::ostrevan::data {
class UserInfo;
struct BuddyBingoPlayer;
}  // namespace com::ostrevan::data

namespace com::ostrevan::content {

class UserDisplay : public engine::Component {
 public:
  using PremiumColor = collectibles::PremiumColor;

  /// Everything the badge shows of one player.
  struct Look {
    std::string name;
    int avatar = 0;
    int daubber = 0;
    int backer = 0;
    collectibles::AvatarColor avatarColor = collectibles::AvatarColor::NONE;
    collectibles::DaubColor daubColor = collectibles::DaubColor::RED;
    collectibles::BackerColor backerColor = collectibles::BackerColor::NONE;
    PremiumColor premiumAvatarColor = PremiumColor::NONE;
    PremiumColor premiumDaubColor = PremiumColor::NONE;
    PremiumColor premiumBackerColor = PremiumColor::NONE;
    data::VIPTier vipTier = data::VIPTier::BRONZE;
  };

  // ---- A whole player ----------------------------------------------------------------------
  /// The local player: name, equipped cosmetics and colours, VIP tier.
  void init(data::UserInfo& userInfo);
  /// A buddy; none (an empty buddy) changes nothing, and the name is set only where there is
  /// a name text.
  void init(const data::BuddyBingoPlayer* buddy);
  /// Any other player (a bot, a leaderboard entry).
  void init(const Look& look);

  // ---- One picture, for the select popups' previews ----------------------------------------
  void setDaub(int daubIndex, PremiumColor color);
  void setDaub(int daubIndex, collectibles::DaubColor color);
  void setBacker(int backerIndex, PremiumColor color);
  void setBacker(int backerIndex, collectibles::BackerColor color);
  void setAvatar(int avatarIndex, std::shared_ptr<engine::ui::Material> material);
  /// Shown in the colour only when the player owns the avatar; else white without material.
  void setAvatar(int avatarIndex, collectibles::AvatarColor color);
  void setAvatar(int avatarIndex, PremiumColor color);

  /// The badge's button: bounces the badge with the bounce sound.
  void onClick();

  // ---- Parts -------------------------------------------------------------------------------
  engine::ui::Text* usernameText() const;
  engine::ui::Image* avatarImage() const;
  engine::ui::Image* daubImage() const;
  engine::ui::Image* backerImage() const;
  /// The shown name's plain text and the VIP tier shown (BRONZE shows none).
  std::string shownName() const;
  data::VIPTier shownVipTier() const { return _vipTier; }

  /// Where the name sits in `buildUserDisplay`.
  enum class Layout { NameRight, NameBelow };

  // Editor data: the name text, the three picture objects, their loaders (empty where none),
  // the stand-in initial and the VIP tier line.
  engine::Handle<engine::GameObject> _usernameText;
  engine::Handle<engine::GameObject> _avatarImage;
  engine::Handle<engine::GameObject> _daubImage;
  engine::Handle<engine::GameObject> _backerImage;
  std::shared_ptr<CosmeticImageLoader> _avatarAsyncImage;
  std::shared_ptr<CosmeticImageLoader> _daubberAsyncImage;
  std::shared_ptr<CosmeticImageLoader> _backerAsyncImage;
  engine::Handle<engine::GameObject> _avatarInitial;
  engine::Handle<engine::GameObject> _vipText;
  /// The name's colour for players without a VIP tier.
  engine::Color _nameColor = engine::Color::white();
  /// The name's height in the badge, and how far it moves up to make room for the tier line.
  float _nameY = 0.0f;
  float _vipNameLift = 0.0f;

 private:
  enum class Kind { Avatar, Daub, Backer };
  CosmeticImageLoader* loader(Kind kind) const;
  engine::ui::Image* imageOf(Kind kind) const;
  /// Starts the load of a whole player's picture, colouring it in the load's completion.
  void show(Kind kind, int id, int plainColor, PremiumColor premiumColor);
  /// Reloads one picture and runs `then` with this badge once it has loaded.
  void reload(Kind kind, int id, std::function<void(UserDisplay&)> then);
  /// The stand-in drawing of a kind where no loader is placed.
  void drawStandIn(Kind kind, int id);
  /// The stand-in in place of a picture whose load failed: never the download placeholder.
  void showNeutral(Kind kind, int id, int plainColor);
  static bool missingDownload(Kind kind, int id);
  void setName(const std::string& name);
  void setVipTier(data::VIPTier tier);

  data::VIPTier _vipTier = data::VIPTier::BRONZE;
};

/// Builds a badge under `parent`: pictures `avatarSize` across with the name to the right (for
/// bars on the dark lobby) or below, white on dark or dark on light panels, with the
/// asynchronous cosmetic images as its loaders.
UserDisplay* buildUserDisplay(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                              float avatarSize, UserDisplay::Layout layout = UserDisplay::Layout::NameRight,
                              bool onDark = true);

}  // namespace com::ostrevan::content
