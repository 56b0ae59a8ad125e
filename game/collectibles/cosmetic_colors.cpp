/*
 * Converts premium colours to and from text and gives cosmetics their tints. A name exists only
 * for 0 or a single bit, while parsing also accepts a number or a list of names whose bits it
 * combines. Tints travel as one packed unsigned: each apply function gets it from its kind's
 * toColor and tint() unpacks it for the image.
 */
#include "game/collectibles/cosmetic_colors.h"

#include <charconv>

namespace com::ostrevan::collectibles {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string premiumColorName(PremiumColor color) {
  int v = static_cast<int>(color);
  if (v == 0) return "NONE";
  // The name's number is the bit index plus one, so 4 (bit 2) gives COLOR_3. A combined value such
  // as 5 matches no bit and ends as the empty string.
  for (int i = 0; i < 15; ++i)
    if (v == (1 << i)) return "COLOR_" + std::to_string(i + 1);
  return {};
}

std::optional<PremiumColor> parsePremiumColor(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  int number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts a minus sign but not a plus, so a leading plus is stepped over.
  if (*first == '+') ++first;
  auto r = std::from_chars(first, last, number);
  // The whole text must be the number; a partial or overflowing read goes on to the name loop,
  // which rejects it. An accepted number is not checked against the members.
  if (r.ec == std::errc() && r.ptr == last) return static_cast<PremiumColor>(number);
  int bits = 0;
  // "COLOR_1, COLOR_3" gives 1 | 4 = 5. One unknown or empty part rejects the whole text, but a
  // single separator at the very end is accepted because nothing is left to read.
  while (!text.empty()) {
    auto cut = text.find_first_of(",|");
    std::string_view part = trim(text.substr(0, cut));
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    bool found = false;
    if (part == "NONE") found = true;
    for (int i = 0; i < 15 && !found; ++i) {
      if (part == "COLOR_" + std::to_string(i + 1)) {
        bits |= 1 << i;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return static_cast<PremiumColor>(bits);
}

std::vector<std::string> PremiumColorDictionary::toStringList() const {
  std::vector<std::string> out;
  out.reserve(_entries.size());
  for (const auto& [id, color] : _entries) out.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(color)));
  return out;
}

}  // namespace com::ostrevan::collectibles

// ---- Tints ----------------------------------------------------------------------------------

#include "engine/ui/graphic.h"

namespace com::ostrevan::collectibles {

namespace {
// rgba(255, 141, 0) packs to 0xFF008DFF, with the default alpha in the top byte.
constexpr unsigned rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) { return r | g << 8 | b << 16 | a << 24; }
constexpr unsigned kOpaqueWhite = rgba(255, 255, 255);

void tint(engine::ui::Graphic* image, unsigned packed) {
  if (!image) return;
  // The shifts must follow the byte order of rgba(); a byte of 69 becomes about 0.27.
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
  image->setColor(engine::Color{channel(0), channel(8), channel(16), channel(24)});
}
}  // namespace

unsigned AvatarExtensions::toColor(AvatarColor) { return kOpaqueWhite; }
void AvatarExtensions::applyAvatarColor(engine::ui::Graphic* image, AvatarColor color) { tint(image, toColor(color)); }

unsigned DaubExtensions::toColor(DaubColor color) {
  switch (color) {
    case DaubColor::BLACK: return rgba(69, 69, 69);
    case DaubColor::RED: return rgba(255, 0, 0);
    case DaubColor::ORANGE: return rgba(255, 141, 0);
    case DaubColor::YELLOW: return rgba(255, 255, 0);
    case DaubColor::GREEN: return rgba(0, 255, 0);
    case DaubColor::BLUE: return rgba(0, 192, 255);
    case DaubColor::PURPLE: return rgba(209, 0, 255);
    case DaubColor::PINK: return rgba(255, 0, 200);
    case DaubColor::LIGHT_PURPLE: return rgba(221, 153, 247);
    case DaubColor::ROSE: return rgba(243, 178, 228);
    case DaubColor::LIME: return rgba(214, 239, 105);
    case DaubColor::CYAN: return rgba(136, 251, 234);
    case DaubColor::LIGHT_ORANGE: return rgba(247, 207, 77);
    case DaubColor::DEEP_BLUE: return rgba(139, 149, 248);
    default: return kOpaqueWhite;
  }
}
void DaubExtensions::applyDaubColor(engine::ui::Graphic* image, DaubColor color) { tint(image, toColor(color)); }

unsigned BackerExtensions::toColor(BackerColor) { return kOpaqueWhite; }
void BackerExtensions::applyBackerColor(engine::ui::Graphic* image, BackerColor color) { tint(image, toColor(color)); }

}  // namespace com::ostrevan::collectibles
