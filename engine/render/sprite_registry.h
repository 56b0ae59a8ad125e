#pragma once
// Names to pictures. Images name their sprite ("panel", "ball_42", "icon_coin"); the registry
// answers with a bitmap drawn procedurally on first use, or with a PNG registered from a file
// or an asset package. A name nobody registered answers with a neutral placeholder and is
// logged once, so a missing picture never stops the game.
//
// Built-in drawings (white ones are meant to be tinted by the image's colour; "sliced" ones
// have nine-slice borders, so use Image::Type::Sliced):
//   white                     a plain rectangle
//   panel (sliced)            the look's panel: white at 96%, 4 px lilac border, radius 24
//   panel_plain, rounded_16, pill (sliced, white)   radius 24, 16 and 48 shapes
//   button_primary, button_secondary, button_danger, button_disabled (sliced)
//   header_band (sliced)      the purple-to-pink popup header, rounded at the top
//   shadow (sliced)           a soft 30% black shadow for under panels and buttons
//   lobby_background, lobby_background_vip   the lobby gradients, to stretch
//   circle, ring, soft_dot (white), star, daub, card_square, card_square_daubed
//   ball_B .. ball_O          a ball of a column without a number
//   ball_1 .. ball_75         a ball with its number in its column's colour
//   icon_coin, icon_ticket, icon_powerup, icon_key, icon_chest
//   placeholder               what unknown names draw

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap.h"

namespace engine::render {

/// Nine-slice insets, in bitmap pixels: the parts that keep their size when the sprite stretches.
struct SpriteBorder {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Bitmap> bitmap;
  SpriteBorder border;
  /// Bitmap pixels per layout unit: art drawn at twice its layout size says 2.
  float pixelsPerUnit = 1.0f;
  /// Unique for every sprite made: the renderer's texture cache keys on it.
  std::uint64_t id = 0;
  bool placeholder = false;
};

class SpriteRegistry {
 public:
  /// Draws a sprite on first use (`Sprite::name` and `id` are filled in by the registry).
  using Builder = std::function<Sprite()>;
  /// Draws a family of sprites by the rest of the name after a prefix ("ball_" + "42");
  /// nothing when the rest names no member of the family.
  using FamilyBuilder = std::function<std::optional<Sprite>(std::string_view rest)>;

  static SpriteRegistry& instance();
  /// Forgets every registration and drawing; the next instance has the built-in art again.
  static void reset();

  void registerBuilder(std::string name, Builder builder);
  void registerFamily(std::string prefix, FamilyBuilder builder);
  void registerBitmap(std::string name, Bitmap bitmap, SpriteBorder border = {}, float pixelsPerUnit = 1.0f);
  /// Decodes a PNG (at most 4096 x 4096). False, logged once per name, when it cannot be read;
  /// the name then keeps what it had before (or the placeholder).
  bool registerPng(std::string name, const void* data, std::size_t size, SpriteBorder border = {},
                   float pixelsPerUnit = 1.0f);
  bool loadPngFile(std::string name, const std::string& path, SpriteBorder border = {}, float pixelsPerUnit = 1.0f);

  /// The sprite of a name, drawing it now if needed; nullptr for an unknown name.
  std::shared_ptr<const Sprite> find(std::string_view name);
  /// Like find, but an unknown name gives the placeholder (and logs once per name).
  std::shared_ptr<const Sprite> get(std::string_view name);
  /// Whether find would answer (may draw the sprite to know).
  bool has(std::string_view name) { return find(name) != nullptr; }
  /// The names of the built-in drawings (families listed by an example member).
  static std::vector<std::string> builtinNames();

  /// The sprite drained of colour by `amount` (0 keeps it, 1 is fully grey), for images whose
  /// material asks for it; amounts are rounded to quarters and each variant is made once.
  std::shared_ptr<const Sprite> grayscale(const std::shared_ptr<const Sprite>& sprite, float amount);

  /// Names sprites by index for <sprite=N> markup: the list of a sprite asset ("" is the default).
  void registerSpriteAsset(std::string asset, std::vector<std::string> names);
  /// The name of a sprite asset's N-th sprite; "" when there is none (draws the placeholder).
  std::string spriteAssetName(std::string_view asset, int index) const;

  static constexpr int kMaxImageSide = 4096;

  /// Decodes PNG bytes into a bitmap; nothing (with `error` set) when they are not a PNG
  /// within the size limit.
  static std::optional<Bitmap> decodePng(const void* data, std::size_t size, std::string* error = nullptr);

 private:
  SpriteRegistry();
  std::shared_ptr<const Sprite> store(std::string name, Sprite sprite);

  std::map<std::string, Builder, std::less<>> _builders;
  std::vector<std::pair<std::string, FamilyBuilder>> _families;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> _made;
  std::set<std::string, std::less<>> _logged;
  std::map<std::string, std::vector<std::string>, std::less<>> _assets;
  std::map<std::pair<std::uint64_t, int>, std::shared_ptr<const Sprite>> _grey;
  std::shared_ptr<const Sprite> _placeholder;
};

}  // namespace engine::render
