#pragma once
// The colour numbers of the cosmetics: the plain colour effect of each kind (avatar, daub,
// frame) and the premium colours, which are single bits combined into one owned-colour mask per
// item. The profile stores them as integers; the catalogue records name them as
// ContentItemContext::PremiumColor, AvatarContext::Color, DaubContext::Color and BackerContext::Color.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrevan::collectibles {

enum class PremiumColor : int {
  NONE = 0,
  COLOR_1 = 1,
  COLOR_2 = 2,
  COLOR_3 = 4,
  COLOR_4 = 8,
  COLOR_5 = 16,
  COLOR_6 = 32,
  COLOR_7 = 64,
  COLOR_8 = 128,
  COLOR_9 = 256,
  COLOR_10 = 512,
  COLOR_11 = 1024,
  COLOR_12 = 2048,
  COLOR_13 = 4096,
  COLOR_14 = 8192,
  COLOR_15 = 16384,
};

inline PremiumColor operator|(PremiumColor a, PremiumColor b) {
  return static_cast<PremiumColor>(static_cast<int>(a) | static_cast<int>(b));
}

enum class AvatarColor : int {
  NONE = 0, HOLOGRAM = 1, INVERT_GHOST_WARP = 2, SPARKLES = 3, GLITCH = 4, GRADIENT_1 = 5,
  GRADIENT_2 = 6, GRADIENT_3 = 7, RAINBOW_OUTLINE = 8, RAINBOW_AURA = 9, RAINBOW_PIXELS = 10,
  SPARKLY_RAINBOW = 11, HEAT_DISTORTION = 12, GRADIENT_4 = 13, GRADIENT_5 = 14, GRADIENT_6 = 15,
  HUESHIFT = 16, RAINBOWDOTS = 17, RAINBOWSWEEP = 18, DANCEANIM = 19, RAINBOWBOX = 20,
  WATERCOLOR = 21, RAINBOWKABOOM = 22, RAINBOWSMOKE = 23,
};

/// BLACK = 0 is a real colour: a daub has no NONE.
enum class DaubColor : int {
  BLACK = 0, RED = 1, ORANGE = 2, YELLOW = 3, GREEN = 4, BLUE = 5, PURPLE = 6, PINK = 7,
  SPACE_WARP = 8, RAINBOW = 9, WAVE = 10, HEARTS = 11, LAVA = 12, ZEBRA = 13, CHEETAH = 14,
  VINYL = 15, DARK_MATTER = 16, BLUE_SWIRL = 17, RADIAL_PINK = 18, SPIRAL = 19, BLUE_PINK_WARP = 20,
  RAINBOW_TILES = 21, YELLOW_WARP = 22, WHITE_PINK_SUCK = 23, RAINBOW_WARP = 24,
  RED_GREEN_DISTORTION = 25, MATRIX = 26, CRYSTAL_WATER = 27, FESTIVE = 28, SEPIA = 29,
  LIGHT_PURPLE = 30, ROSE = 31, LIME = 32, CYAN = 33, LIGHT_ORANGE = 34, DEEP_BLUE = 35,
};

enum class BackerColor : int {
  NONE = 0, SIMPLEOVERLAY_BLUE = 1, SIMPLEOVERLAY_GREEN = 2, SIMPLEOVERLAY_RED = 3,
  OUTLINE_LAVA = 4, OUTLINE_WATER = 5, OUTLINE_WARNING = 6, OUTLINE_RAINBOW = 7,
  MOVINGOVERLAY_BONES = 8, MOVINGOVERLAY_TICKETS = 9, MOVINGOVERLAY_CLOVERS = 10,
  MOVINGOVERLAY_COINS = 11, MOVINGOVERLAY_CLOUDS = 12, MOVINGOVERLAY_FLOWERS = 13,
  MOVINGOVERLAY_STARS = 14, MOVINGOVERLAY_COINS_FANCY = 15, MISC_HUESHIFT = 16,
  MISC_HUEPATTERN = 17, MISC_RAINBOWPIXEL = 18, MISC_RAINBOWSPARKLES = 19, MISC_HOLOGRAM = 20,
  MISC_GOLD = 21, MISC_GHOSTLY = 22, MISC_PRISMATIC = 23,
};

/// The member name of a premium colour ("COLOR_3"); empty for a value that is not one member.
std::string premiumColorName(PremiumColor color);
/// A premium colour given as a decimal number or as member names joined by ", " or "|"
/// (the text form of a combined mask); none when the text is neither.
std::optional<PremiumColor> parsePremiumColor(std::string_view text);

/// Item id -> owned premium colour bits.
class PremiumColorDictionary {
 public:
  bool ContainsKey(int id) const { return _entries.count(id) != 0; }
  /// False (and no change) when the id already has an entry.
  bool Add(int id, PremiumColor color) { return _entries.emplace(id, color).second; }
  PremiumColor get(int id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? PremiumColor::NONE : it->second;
  }
  void set(int id, PremiumColor color) { _entries[id] = color; }
  std::size_t size() const { return _entries.size(); }
  const std::map<int, PremiumColor>& entries() const { return _entries; }
  /// One "{0}:{1}" text per entry: the id and the bits in decimal.
  std::vector<std::string> toStringList() const;
  bool operator==(const PremiumColorDictionary&) const = default;

 private:
  std::map<int, PremiumColor> _entries;
};

}  // namespace com::ostrevan::collectibles

// ---- Tints ----------------------------------------------------------------------------------
// A tint is packed RGBA with red in the lowest byte. Avatar and frame colours are effects of
// their own (materials), so their tint is always opaque white; daubs have a palette.

namespace engine::ui {
class Graphic;
}

namespace com::ostrevan::collectibles {

namespace AvatarExtensions {
unsigned toColor(AvatarColor color);
/// Tints the image with the avatar tint (white).
void applyAvatarColor(engine::ui::Graphic* image, AvatarColor color);
}  // namespace AvatarExtensions
namespace DaubExtensions {
/// The daub palette (BLACK 69,69,69; RED 255,0,0 ...); white for the patterned colours.
unsigned toColor(DaubColor color);
void applyDaubColor(engine::ui::Graphic* image, DaubColor color);
}  // namespace DaubExtensions
namespace BackerExtensions {
unsigned toColor(BackerColor color);
void applyBackerColor(engine::ui::Graphic* image, BackerColor color);
}  // namespace BackerExtensions

}  // namespace com::ostrevan::collectibles
