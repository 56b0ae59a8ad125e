/*
 * Fills and draws a player badge: a name, a VIP line and three cosmetic pictures, each of which
 * may arrive later through a loader. Whole-player calls pass through the name and tier setters and
 * then start one load per picture, while the preview setters replace a single picture and colour
 * it once it is there. Colour is applied in the completion callback, which reaches the badge
 * through a handle and so does nothing if the badge has gone. Where a picture has no loader, a
 * disc is drawn at once instead. The builder at the end creates the objects, places the loaders
 * and records the name's colour and height, which the tier setter reads, so it has to finish
 * before a player is shown.
 */
#include "game/content/user_display.h"

#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/content/async_content_image.h"
#include "game/content/download_manager.h"
#include "game/data/buddy_challenge_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::content {

using collectibles::ContentCategory;
using engine::Color;
using engine::GameObject;

namespace {

// Has two uses: as an image colour it replaces a tint, and as a name colour it marks a badge built
// for a dark background, which setVipTier tests by comparing with it. Giving dark badges another
// name colour would stop VIP names turning gold.
constexpr Color kWhite = Color::white();
constexpr Color kVipGold = Color::rgb(0xF5C542);
constexpr Color kTextOnLight = Color::rgb(0x2C2140);
// VIP gold is unreadable on a light panel; there the tier line takes the coin rim's dark gold.
constexpr Color kVipGoldOnLight = Color::rgb(0xB7860B);

// The stand-in discs: the game's palette, one colour per id in turn.
constexpr unsigned kStandInColors[] = {0x7B2FF7, 0xF107A3, 0x2ECC71, 0x3498DB, 0xE74C3C, 0xFF7043,
                                       0x29B6F6, 0xAB47BC, 0xFFC107, 0x43A047, 0x1E88E5, 0xE53935};
// Frames by id: none (white rim), then blue, purple and VIP gold rims.
constexpr unsigned kStandInFrames[] = {0xFFFFFF, 0x3498DB, 0xAB47BC, 0xF5C542};

// The id wraps around the palette, with the sign dropped first so that a negative id still gives a
// valid index. With the twelve disc colours, id 14 takes entry 2 (0x2ECC71) and id -5 takes entry
// 5 (0xFF7043); with the four frames, id 6 takes entry 2 (0xAB47BC).
Color standIn(const unsigned* palette, std::size_t count, int id) {
  std::size_t i = static_cast<std::size_t>(id < 0 ? -id : id) % count;
  return Color::rgb(palette[i]);
}

// Null both when the object is gone and when it lacks the component, so callers need one check for
// the two cases.
template <class T>
T* componentOf(const engine::Handle<GameObject>& object) {
  auto* o = object.get();
  return o ? o->getComponent<T>() : nullptr;
}

// Null also when there is no download manager; show then falls back to the plain colour.
std::shared_ptr<collectibles::ContentItemContext> catalogueRecord(data::ItemType type, int id) {
  auto* catalogue = DownloadManager::instance();
  return catalogue ? catalogue->getContentContextByType(type, id) : nullptr;
}

/// The initial a stand-in avatar shows: the name's first character (a whole UTF-8 sequence).
std::string initialOf(const std::string& name) {
  // Leading spaces are skipped, and a name that is empty or all spaces gives an empty initial.
  std::size_t i = name.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  std::size_t n = 1;
  unsigned char c = static_cast<unsigned char>(name[i]);
  // The lead byte tells how long the UTF-8 sequence is: 0xC3 lies between 0xC0 and 0xE0, so two
  // bytes are taken. Cutting after one byte would leave half a character.
  if (c >= 0xF0) n = 4;
  else if (c >= 0xE0) n = 3;
  else if (c >= 0xC0) n = 2;
  // substr stops at the end of the string, so a sequence cut short gives the bytes that are there.
  // Only single-byte a to z are raised to capitals: "  ana" gives "A", while a longer sequence is
  // kept as it is.
  std::string out = name.substr(i, n);
  if (out.size() == 1 && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

/// One of the asynchronous cosmetic images seen as the badge's loader. The image may go
/// before the badge; then nothing loads and nothing is coloured.
template <class AsyncImage>
class AsyncImageLoader : public CosmeticImageLoader {
 public:
  // Holds only a handle; the image component belongs to its picture object, while the badge shares
  // ownership of this loader.
  explicit AsyncImageLoader(AsyncImage* image) : _image(image) {}
  void init(int id, std::function<void(bool)> onComplete) override {
    // When the image is gone, onComplete is dropped without being called, so callers must not
    // count on every init being answered.
    if (auto* i = _image.get()) i->init(id, std::move(onComplete));
  }
  std::shared_ptr<collectibles::ContentItemContext> shownContext() const override {
    auto* i = _image.get();
    return i ? i->record() : nullptr;
  }
  // The int is the colour enum of the loader's own kind, flattened by the caller so that one
  // interface serves all three. The template argument decides which enum it becomes again, so a
  // loader placed for the wrong kind would read the number as another kind's colour.
  void applyPlainColor(int color) override {
    auto* i = _image.get();
    if (!i) return;
    // Tint first, then the colour's material, as every cosmetic image is coloured.
    if constexpr (std::is_same_v<AsyncImage, AsyncAvatarImage>) {
      collectibles::AvatarExtensions::applyAvatarColor(i->image(), static_cast<collectibles::AvatarColor>(color));
      i->applyAvatarColor(static_cast<collectibles::AvatarColor>(color));
    } else if constexpr (std::is_same_v<AsyncImage, AsyncDaubberImage>) {
      collectibles::DaubExtensions::applyDaubColor(i->image(), static_cast<collectibles::DaubColor>(color));
      i->applyDaubColor(static_cast<collectibles::DaubColor>(color));
    } else {
      collectibles::BackerExtensions::applyBackerColor(i->image(), static_cast<collectibles::BackerColor>(color));
      i->applyBackerColor(static_cast<collectibles::BackerColor>(color));
    }
  }
  // The images show no premium overlay yet, so there is nothing to recolour.
  void applyPremiumColor(collectibles::PremiumColor) override {}

 private:
  engine::Handle<AsyncImage> _image;
};

template <class AsyncImage>
std::shared_ptr<CosmeticImageLoader> placeLoader(GameObject* picture) {
  // The component is added to the picture object itself, so it lives and goes with that object.
  return std::make_shared<AsyncImageLoader<AsyncImage>>(picture->addComponent<AsyncImage>());
}

}  // namespace

// ---- Parts ---------------------------------------------------------------------------------

engine::ui::Text* UserDisplay::usernameText() const { return componentOf<engine::ui::Text>(_usernameText); }
engine::ui::Image* UserDisplay::avatarImage() const { return componentOf<engine::ui::Image>(_avatarImage); }
engine::ui::Image* UserDisplay::daubImage() const { return componentOf<engine::ui::Image>(_daubImage); }
engine::ui::Image* UserDisplay::backerImage() const { return componentOf<engine::ui::Image>(_backerImage); }

std::string UserDisplay::shownName() const {
  auto* t = usernameText();
  // setName stores the escaped form, so the markup layer has to be taken off again to give back
  // the name as the player wrote it.
  return t ? engine::ui::RichText::plainText(t->text()) : std::string();
}

CosmeticImageLoader* UserDisplay::loader(Kind kind) const {
  switch (kind) {
    case Kind::Avatar: return _avatarAsyncImage.get();
    case Kind::Daub: return _daubberAsyncImage.get();
    case Kind::Backer: return _backerAsyncImage.get();
  }
  return nullptr;
}

engine::ui::Image* UserDisplay::imageOf(Kind kind) const {
  switch (kind) {
    case Kind::Avatar: return avatarImage();
    case Kind::Daub: return daubImage();
    case Kind::Backer: return backerImage();
  }
  return nullptr;
}

// ---- A whole player ------------------------------------------------------------------------

void UserDisplay::init(data::UserInfo& userInfo) {
  // Copied into a Look so that the local player takes the same path as any other player.
  Look look;
  look.name = userInfo.Name();
  look.avatar = userInfo.Avatar();
  look.daubber = userInfo.Daubber();
  look.backer = userInfo.Backer();
  look.avatarColor = userInfo.AvatarColor();
  look.daubColor = userInfo.DaubColor();
  look.backerColor = userInfo.BackerColor();
  look.premiumAvatarColor = userInfo.PremiumAvatarColor();
  look.premiumDaubColor = userInfo.PremiumDaubColor();
  look.premiumBackerColor = userInfo.PremiumBackerColor();
  look.vipTier = userInfo.VipTier();
  init(look);
}

void UserDisplay::init(const data::BuddyBingoPlayer* buddy) {
  if (!buddy) return;
  if (usernameText()) setName(buddy->_u);
  setVipTier(buddy->_t);
  show(Kind::Avatar, buddy->_a, static_cast<int>(buddy->_ac), buddy->_pac);
  show(Kind::Daub, buddy->_d, static_cast<int>(buddy->_dc), buddy->_pdc);
  show(Kind::Backer, buddy->_b, static_cast<int>(buddy->_bc), buddy->_pbc);
}

void UserDisplay::init(const Look& look) {
  setName(look.name);
  setVipTier(look.vipTier);
  show(Kind::Avatar, look.avatar, static_cast<int>(look.avatarColor), look.premiumAvatarColor);
  show(Kind::Daub, look.daubber, static_cast<int>(look.daubColor), look.premiumDaubColor);
  show(Kind::Backer, look.backer, static_cast<int>(look.backerColor), look.premiumBackerColor);
}

void UserDisplay::setName(const std::string& name) {
  // Escaped so that markup characters in a player's name appear as typed. The initial is cut from
  // the raw name and escaped afterwards: for "<Bob" it is "<", whereas cutting the escaped text
  // could leave a piece of an escape.
  if (auto* t = usernameText()) t->setText(engine::ui::RichText::escape(name));
  if (auto* initial = componentOf<engine::ui::Text>(_avatarInitial))
    initial->setText(engine::ui::RichText::escape(initialOf(name)));
}

void UserDisplay::setVipTier(data::VIPTier tier) {
  _vipTier = tier;
  // Relies on the tiers being ordered with BRONZE as the bound: BRONZE itself counts as no VIP,
  // and any higher value shows the line.
  bool vip = tier > data::VIPTier::BRONZE;
  if (auto* vipLine = _vipText.get()) {
    vipLine->setActive(vip);
    if (auto* t = vipLine->getComponent<engine::ui::Text>())
      t->setText(vip ? "VIP " + data::VipExtensions::toString(tier).value_or("") : std::string());
  }
  if (auto* t = usernameText()) {
    // A VIP's name shines in VIP gold on dark backgrounds; on light ones the tier line says it.
    t->setColor(vip && _nameColor == kWhite ? kVipGold : _nameColor);
  }
  if (auto* nameObject = _usernameText.get()) {
    engine::Vector2 at = nameObject->rectTransform().anchoredPosition();
    // Worked out from the recorded base height, not from where the name is now, so repeated calls
    // do not push it further up and a return to BRONZE puts it back. With a base of 0 and a lift
    // of 16.2, a VIP name sits at 16.2 however often the tier is set.
    at.y = _nameY + (vip ? _vipNameLift : 0.0f);
    nameObject->rectTransform().setAnchoredPosition(at);
  }
}

void UserDisplay::show(Kind kind, int id, int plainColor, PremiumColor premiumColor) {
  CosmeticImageLoader* l = loader(kind);
  if (!l) {
    drawStandIn(kind, id);
    if (kind == Kind::Daub) collectibles::DaubExtensions::applyDaubColor(imageOf(kind), static_cast<collectibles::DaubColor>(plainColor));
    return;
  }
  // The load may outlive the badge, so the callback holds a handle and not this. It also asks the
  // badge for the loader again instead of keeping the raw pointer l.
  engine::Handle<UserDisplay> self(this);
  l->init(id, [self, kind, id, plainColor, premiumColor](bool success) {
    UserDisplay* badge = self.get();
    if (!badge) return;
    if (!success) {
      // A picture that cannot be had (no catalogue record, no room on the device, a download
      // that failed or could not start) would otherwise leave the download arrow for good.
      badge->showNeutral(kind, id, plainColor);
      return;
    }
    CosmeticImageLoader* shown = badge->loader(kind);
    if (!shown) return;
    if (auto* initial = badge->_avatarInitial.get(); initial && kind == Kind::Avatar) initial->setActive(false);
    // The avatar asks its loader for the record; daubs and frames are looked up by position.
    std::shared_ptr<collectibles::ContentItemContext> record;
    if (kind == Kind::Avatar) record = shown->shownContext();
    else record = catalogueRecord(kind == Kind::Daub ? data::ItemType::DAUB : data::ItemType::BACKER, id);
    // Only a record known to be premium uses the premium colour. A missing record counts as plain,
    // so the picture is still coloured when the catalogue has nothing for the id.
    if (record && record->category() == ContentCategory::PREMIUM)
      shown->applyPremiumColor(premiumColor);
    else
      shown->applyPlainColor(plainColor);
  });
}

void UserDisplay::showNeutral(Kind kind, int id, int plainColor) {
  engine::ui::Image* image = imageOf(kind);
  if (!image) return;
  // The placeholder's fill material belongs to the download that is not coming.
  image->setMaterial(nullptr);
  // Comes after the material is cleared and before the daub colour, so the clearing cannot undo
  // anything the daub colour sets.
  drawStandIn(kind, id);
  if (kind == Kind::Daub) collectibles::DaubExtensions::applyDaubColor(image, static_cast<collectibles::DaubColor>(plainColor));
}

void UserDisplay::drawStandIn(Kind kind, int id) {
  engine::ui::Image* image = imageOf(kind);
  if (!image) return;
  switch (kind) {
    case Kind::Avatar:
      image->setSprite("circle");
      image->setColor(standIn(kStandInColors, std::size(kStandInColors), id));
      // The initial is switched on only here; a later successful avatar load in show switches it
      // off again.
      if (auto* initial = _avatarInitial.get()) initial->setActive(true);
      break;
    case Kind::Backer:
      image->setSprite("circle");
      image->setColor(standIn(kStandInFrames, std::size(kStandInFrames), id));
      break;
    case Kind::Daub:
      // No colour is set, since a daub is told apart by its chosen colour and not by its id; the
      // callers apply it after this returns.
      image->setSprite("circle");
      break;
  }
}

// ---- One picture ---------------------------------------------------------------------------

bool UserDisplay::missingDownload(Kind kind, int id) {
  auto* catalogue = DownloadManager::instance();
  if (!catalogue) return false;
  switch (kind) {
    case Kind::Avatar: {
      // Avatars are looked up by id as a key, whereas daubs and frames are read by position in a
      // list.
      auto it = catalogue->avatars().find(id);
      return it != catalogue->avatars().end() && it->second && it->second->missingDownload();
    }
    case Kind::Daub: {
      auto& list = catalogue->daubbers();
      // The sign is tested before the cast, because a negative id cast to size_t would become a
      // huge number. For a list of 10, ids 0 to 9 are looked at and 10 gives false.
      return id >= 0 && static_cast<std::size_t>(id) < list.size() && list[static_cast<std::size_t>(id)] &&
             list[static_cast<std::size_t>(id)]->missingDownload();
    }
    case Kind::Backer: {
      auto& list = catalogue->backers();
      return id >= 0 && static_cast<std::size_t>(id) < list.size() && list[static_cast<std::size_t>(id)] &&
             list[static_cast<std::size_t>(id)]->missingDownload();
    }
  }
  return false;
}

void UserDisplay::reload(Kind kind, int id, std::function<void(UserDisplay&)> then) {
  CosmeticImageLoader* l = loader(kind);
  if (!l) {
    // With no loader there is nothing to wait for, so then runs before reload returns; with one,
    // it runs only after a load that succeeded. Code in then must work in both cases.
    drawStandIn(kind, id);
    then(*this);
    return;
  }
  engine::Handle<UserDisplay> self(this);
  l->init(id, [self, then = std::move(then)](bool success) {
    if (UserDisplay* badge = self.get(); badge && success) then(*badge);
  });
}

void UserDisplay::setDaub(int daubIndex, PremiumColor color) {
  if (!loader(Kind::Daub)) return;
  reload(Kind::Daub, daubIndex, [daubIndex, color](UserDisplay& badge) {
    // Asked inside the callback, so the answer reflects the catalogue after the load and not at
    // the time of the call. A missing picture is set to white in place of the chosen colour.
    if (missingDownload(Kind::Daub, daubIndex)) {
      if (auto* image = badge.daubImage()) image->setColor(kWhite);
    } else if (auto* l = badge.loader(Kind::Daub)) {
      l->applyPremiumColor(color);
    }
  });
}

void UserDisplay::setDaub(int daubIndex, collectibles::DaubColor color) {
  if (!daubImage()) return;
  reload(Kind::Daub, daubIndex, [daubIndex, color](UserDisplay& badge) {
    auto* image = badge.daubImage();
    if (!image) return;
    if (missingDownload(Kind::Daub, daubIndex)) image->setColor(kWhite);
    else collectibles::DaubExtensions::applyDaubColor(image, color);
  });
}

void UserDisplay::setBacker(int backerIndex, PremiumColor color) {
  if (!loader(Kind::Backer)) return;
  reload(Kind::Backer, backerIndex, [backerIndex, color](UserDisplay& badge) {
    if (missingDownload(Kind::Backer, backerIndex)) {
      if (auto* image = badge.backerImage()) image->setColor(kWhite);
    } else if (auto* l = badge.loader(Kind::Backer)) {
      l->applyPremiumColor(color);
    }
  });
}

void UserDisplay::setBacker(int backerIndex, collectibles::BackerColor color) {
  if (!backerImage()) return;
  reload(Kind::Backer, backerIndex, [backerIndex, color](UserDisplay& badge) {
    auto* image = badge.backerImage();
    if (!image) return;
    if (missingDownload(Kind::Backer, backerIndex)) image->setColor(kWhite);
    else collectibles::BackerExtensions::applyBackerColor(image, color);
  });
}

void UserDisplay::setAvatar(int avatarIndex, std::shared_ptr<engine::ui::Material> material) {
  if (!avatarImage()) return;
  // The lambda shares ownership of the material, which keeps it alive until the load has finished
  // even if the caller lets go of it.
  reload(Kind::Avatar, avatarIndex, [avatarIndex, material](UserDisplay& badge) {
    auto* image = badge.avatarImage();
    if (!image) return;
    image->setColor(kWhite);
    if (!missingDownload(Kind::Avatar, avatarIndex)) image->setMaterial(material);
  });
}

void UserDisplay::setAvatar(int avatarIndex, collectibles::AvatarColor color) {
  if (!avatarImage()) return;
  reload(Kind::Avatar, avatarIndex, [avatarIndex, color](UserDisplay& badge) {
    auto* image = badge.avatarImage();
    if (!image) return;
    if (missingDownload(Kind::Avatar, avatarIndex)) image->setColor(kWhite);
    // Ownership is read from the local player's collection when the load completes, so an avatar
    // gained in the meantime already counts as owned.
    if (data::UserInfo::instance().collections.avatarDictionary().count(avatarIndex)) {
      collectibles::AvatarExtensions::applyAvatarColor(image, color);
    } else {
      image->setColor(kWhite);
      // Clears the material as well as the colour, so one left from an avatar previewed earlier
      // does not stay on this one.
      image->setMaterial(nullptr);
    }
  });
}

void UserDisplay::setAvatar(int avatarIndex, PremiumColor color) {
  if (!loader(Kind::Avatar)) return;
  reload(Kind::Avatar, avatarIndex, [avatarIndex, color](UserDisplay& badge) {
    if (missingDownload(Kind::Avatar, avatarIndex)) {
      if (auto* image = badge.avatarImage()) image->setColor(kWhite);
    } else if (auto* l = badge.loader(Kind::Avatar)) {
      l->applyPremiumColor(color);
    }
  });
}

void UserDisplay::onClick() {
  GameObject* badge = gameObject();
  if (!badge) return;
  ui::SoundManager::playSound(ui::SoundManager::Sound::BOUNCE);
  // Set at once so that each tap starts from 0.6, even during an earlier bounce. The tween ends at
  // scale 1, so a badge given another scale by its owner loses it on the first tap.
  badge->rectTransform().setLocalScale({0.6f, 0.6f, 0.6f});
  engine::Tween::scale(badge, engine::Vector3{1, 1, 1}, 0.25f).setEase(engine::Ease::OutBack);
}

// ---- Builder -------------------------------------------------------------------------------

UserDisplay* buildUserDisplay(GameObject* parent, const std::string& name, engine::Vector2 centre, float avatarSize,
                              UserDisplay::Layout layout, bool onDark) {
  const bool right = layout == UserDisplay::Layout::NameRight;
  // Follows the avatar's size between limits: 120 gives 36, 60 would give 18 and is raised to 28,
  // and 200 would give 60 and is held at 40.
  const float nameSize = std::clamp(avatarSize * 0.3f, 28.0f, 40.0f);
  const float nameWidth = right ? std::max(320.0f, avatarSize * 2.6f) : std::max(avatarSize * 2.2f, 280.0f);
  const float frame = avatarSize * 1.16f;
  // Wide enough for the frame, a gap of 16 and the name, side by side or stacked. At avatar size
  // 120 to the right, the frame is 139.2 and the name 320 wide, so the badge is 475.2 by 139.2;
  // below, it is 280 by 241.6.
  engine::Vector2 size = right ? engine::Vector2{frame + 16 + nameWidth, frame}
                               : engine::Vector2{std::max(frame, nameWidth), frame + 16 + nameSize * 2.4f};

  auto place = [](GameObject* o, engine::Vector2 at, engine::Vector2 s) {
    o->rectTransform().setAnchoredPosition(at);
    o->rectTransform().setSizeDelta(s);
    return o;
  };
  auto addImage = [](GameObject* o, const char* sprite, Color color) {
    auto* i = o->addComponent<engine::ui::Image>();
    i->setSprite(sprite);
    i->setColor(color);
    i->setRaycastTarget(false);
    return i;
  };
  auto addText = [](GameObject* o, float fontSize, bool bold, Color color, engine::ui::TextAnchor anchor) {
    auto* t = o->addComponent<engine::ui::Text>();
    t->setFontSize(fontSize);
    t->setFontStyle(bold ? engine::ui::Text::FontStyle::Bold : engine::ui::Text::FontStyle::Normal);
    t->setColor(color);
    t->setAlignment(anchor);
    t->setRaycastTarget(false);
    return t;
  };

  GameObject* root = place(GameObject::create(name, parent), centre, size);
  // A clear hit area over the whole badge carries the tap.
  addImage(root, "white", Color{1, 1, 1, 0})->setRaycastTarget(true);
  auto* badge = root->addComponent<UserDisplay>();
  // The listener holds a handle, so a click that comes after the badge component has gone does
  // nothing.
  root->addComponent<engine::ui::Button>()->onClick().addListener([h = engine::Handle<UserDisplay>(badge)] {
    if (auto* b = h.get()) b->onClick();
  });

  // The centre shared by frame and avatar, measured from the badge's middle: flush with the left
  // edge, or with the top edge when the name is below. For the 475.2 wide badge, x is -237.6 +
  // 69.6 = -168.
  engine::Vector2 pictures = right ? engine::Vector2{-size.x / 2 + frame / 2, 0}
                                   : engine::Vector2{0, size.y / 2 - frame / 2};
  // The pictures are created from back to front: frame, avatar, daub. The frame is 1.16 times the
  // avatar, so at 120 a rim of 9.6 shows on each side.
  GameObject* backer = place(GameObject::create("Backer", root), pictures, {frame, frame});
  addImage(backer, "circle", kWhite);
  GameObject* avatar = place(GameObject::create("Avatar", root), pictures, {avatarSize, avatarSize});
  addImage(avatar, "circle", Color::rgb(0x7B2FF7));
  GameObject* initial = place(GameObject::create("Initial", avatar), {0, 0}, {avatarSize, avatarSize});
  addText(initial, avatarSize * 0.5f, true, kWhite, engine::ui::TextAnchor::MiddleCenter);
  const float daubSize = avatarSize * 0.4f;
  // Tucked into the lower right corner of the frame's square, with its outer edges on the frame's.
  // At avatar size 120 the daub is 48 across and its centre lies 45.6 right of and below the
  // picture centre.
  GameObject* daub = place(GameObject::create("Daub", root),
                           {pictures.x + frame / 2 - daubSize / 2, pictures.y - frame / 2 + daubSize / 2},
                           {daubSize, daubSize});
  addImage(daub, "circle", kWhite);
  // A white rim keeps dark daub colours visible against the avatar.
  GameObject* rim = place(GameObject::create("Rim", daub), {0, 0}, {daubSize, daubSize});
  addImage(rim, "ring", kWhite);

  const Color textColor = onDark ? kWhite : kTextOnLight;
  GameObject* nameObject;
  GameObject* vip;
  if (right) {
    // The left edge of the text column, 16 past the frame; adding half the name's width turns it
    // into the centre that place expects.
    float left = -size.x / 2 + frame + 16;
    nameObject = place(GameObject::create("Name", root), {left + nameWidth / 2, 0}, {nameWidth, nameSize * 1.3f});
    addText(nameObject, nameSize, true, textColor, engine::ui::TextAnchor::MiddleLeft);
    vip = place(GameObject::create("VipTier", root), {left + nameWidth / 2, -nameSize * 0.8f}, {nameWidth, nameSize});
    addText(vip, 28, true, onDark ? kVipGold : kVipGoldOnLight, engine::ui::TextAnchor::MiddleLeft);
  } else {
    float top = size.y / 2 - frame - 16;
    nameObject = place(GameObject::create("Name", root), {0, top - nameSize * 0.65f}, {size.x, nameSize * 1.3f});
    addText(nameObject, nameSize, true, textColor, engine::ui::TextAnchor::MiddleCenter);
    // The name row is 1.3 name sizes high and the tier row 1.0, so a centre 1.8 below the top puts
    // the tier row directly under the name (1.3 + 0.5).
    vip = place(GameObject::create("VipTier", root), {0, top - nameSize * 1.8f}, {size.x, nameSize});
    addText(vip, 28, true, onDark ? kVipGold : kVipGoldOnLight, engine::ui::TextAnchor::MiddleCenter);
  }
  vip->setActive(false);
  // Long names shrink to fit their line rather than being cut.
  auto* nameText = nameObject->getComponent<engine::ui::Text>();
  // The text may shrink from the layout's name size down to 20; the upper limit is cut to a whole
  // number.
  nameText->setResizeTextForBestFit(true);
  nameText->setResizeTextMinSize(20);
  nameText->setResizeTextMaxSize(static_cast<int>(nameSize));

  badge->_usernameText = nameObject;
  badge->_avatarImage = avatar;
  badge->_daubImage = daub;
  badge->_backerImage = backer;
  badge->_avatarInitial = initial;
  initial->setActive(false);
  badge->_avatarAsyncImage = placeLoader<AsyncAvatarImage>(avatar);
  badge->_daubberAsyncImage = placeLoader<AsyncDaubberImage>(daub);
  badge->_backerAsyncImage = placeLoader<AsyncBackerImage>(backer);
  badge->_vipText = vip;
  badge->_nameColor = textColor;
  // Read back after the name has been placed, as the base setVipTier adds the lift to. Code that
  // moves the name later must update this too, or the next tier change puts it back.
  badge->_nameY = nameObject->rectTransform().anchoredPosition().y;
  // To the right, name and tier share the height of the picture, so the name moves up to make
  // room. Below, the tier has its own row and the name stays put.
  badge->_vipNameLift = right ? nameSize * 0.45f : 0.0f;
  return badge;
}

}  // namespace com::ostrevan::content
