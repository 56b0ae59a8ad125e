/*
 * Makes sprites by name on first request and keeps them, so a name costs its drawing once. A
 * lookup tries the sprites already made, then the builder of that exact name, then the prefix
 * families, and get() ends with a shared placeholder. The constructor only records builders;
 * bitmaps and decoded PNGs skip them and go straight into the made sprites, so they win over a
 * builder of the same name. Stored sprites, grey copies and the placeholder each take a fresh id,
 * since textures are cached by id and pixels under a known id are not uploaded again.
 */
#include "engine/render/sprite_registry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/render/procedural_art.h"

namespace engine::render {
namespace {

// Holds the one registry in a pointer, so reset() can destroy it and the next instance() starts
// anew. References from instance() do not survive a reset; sprites held by shared_ptr do.
std::unique_ptr<SpriteRegistry>& slot() {
  static std::unique_ptr<SpriteRegistry> r;
  return r;
}

// Starts at 1 because the renderer keeps id 0 for its white texture. The counter lives outside the
// registry, so ids go on rising after a reset() and a new sprite cannot hit a texture cached for
// an old one.
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> id{1};
  return id++;
}

// Leaves name and id unset; store(), or get() for the placeholder, fills them in. The pixels are
// shared and const, so copying a Sprite does not copy its bitmap.
Sprite make(Bitmap bm, SpriteBorder border = {}, float ppu = 1.0f) {
  Sprite s;
  s.bitmap = std::make_shared<const Bitmap>(std::move(bm));
  s.border = border;
  s.pixelsPerUnit = ppu;
  return s;
}

SpriteBorder even(float v) { return {v, v, v, v}; }

PanelStyle flat(Rgba c, float radius) {
  PanelStyle s;
  s.top = s.bottom = c;
  s.radius = radius;
  return s;
}

PanelStyle button(Rgba face, Rgba edge) {
  PanelStyle s;
  s.top = mix(face, Rgba::hex(0xFFFFFF), 0.12f);
  s.bottom = face;
  s.radius = 24;
  s.bottomEdge = 8;
  s.bottomEdgeColor = edge;
  return s;
}

/// A ball of a number 1..75 with its number in bold, or a plain ball of a column letter.
std::optional<Sprite> ballSprite(std::string_view rest) {
  constexpr int kDiameter = 192;
  // The length is tested before rest[0] is read, and a longer text such as "BI" falls through to
  // the number parser, which refuses it.
  if (rest.size() == 1 && std::string_view("BINGO").find(rest[0]) != std::string_view::npos)
    return make(ProceduralArt::ball(kDiameter, rest[0]));
  int n = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // The whole text must be consumed, so "42x" is refused as well as "0", "76" and numbers too
  // large for an int. Returning nullopt lets find() go on to the next family.
  if (ec != std::errc() || end != rest.data() + rest.size() || n < 1 || n > 75) return std::nullopt;
  Bitmap label = FontLibrary::instance().render(std::to_string(n), "", kDiameter * 0.36f, true, false);
  // An empty label, when the text could not be rendered, gives a ball without a number instead of
  // no sprite.
  return make(ProceduralArt::ball(kDiameter, ProceduralArt::ballLetter(n), label.empty() ? nullptr : &label));
}

}  // namespace

SpriteRegistry& SpriteRegistry::instance() {
  auto& s = slot();
  if (!s) s.reset(new SpriteRegistry());
  return *s;
}

void SpriteRegistry::reset() { slot().reset(); }

// ball_B and ball_42 are samples of the ball_ family, which has no entries of its own in
// _builders.
std::vector<std::string> SpriteRegistry::builtinNames() {
  return {"white",          "panel",          "panel_plain",     "rounded_16",        "pill",
          "button_primary", "button_secondary", "button_danger", "button_disabled",   "header_band",
          "shadow",         "lobby_background", "lobby_background_vip", "circle",     "ring",
          "ball_B",         "ball_42",        "card_square",     "card_square_daubed", "daub",
          "star",           "icon_coin",      "icon_ticket",     "icon_powerup",      "icon_key",
          "icon_chest",     "placeholder"};
}

SpriteRegistry::SpriteRegistry() {
  // Nothing is drawn here: each lambda runs when find() first meets its name.
  auto& b = _builders;
  b["white"] = [] { return make(Bitmap(8, 8, Rgba::hex(0xFFFFFF))); };
  b["panel"] = [] {
    PanelStyle s;
    s.borderWidth = 4;
    return make(ProceduralArt::panel(96, 96, s), even(32));
  };
  b["panel_plain"] = [] { return make(ProceduralArt::panel(96, 96, flat(Rgba::hex(0xFFFFFF), 24)), even(32)); };
  b["rounded_16"] = [] { return make(ProceduralArt::panel(64, 64, flat(Rgba::hex(0xFFFFFF), 16)), even(24)); };
  // Borders of 54 cover the corner radius of 48 and leave 112 - 2 * 54 = 4 pixels in the middle.
  b["pill"] = [] { return make(ProceduralArt::panel(112, 112, flat(Rgba::hex(0xFFFFFF), 48)), even(54)); };
  b["button_primary"] = [] {
    return make(ProceduralArt::panel(96, 104, button(palette::primary, palette::primaryEdge)), {32, 32, 32, 40});
  };
  b["button_secondary"] = [] {
    return make(ProceduralArt::panel(96, 104, button(palette::secondary, palette::secondaryEdge)), {32, 32, 32, 40});
  };
  b["button_danger"] = [] {
    return make(ProceduralArt::panel(96, 104, button(palette::danger, palette::dangerEdge)), {32, 32, 32, 40});
  };
  b["button_disabled"] = [] {
    return make(ProceduralArt::panel(96, 104, button(Rgba::hex(0xB0A8BF), Rgba::hex(0x857C96))), {32, 32, 32, 40});
  };
  b["header_band"] = [] {
    return make(ProceduralArt::horizontalGradient(256, 96, palette::headerLeft, palette::headerRight, 24, false),
                {32, 32, 32, 8});
  };
  b["shadow"] = [] { return make(ProceduralArt::softShadow(96, 96, 24, 12, 0.3f), even(44)); };
  b["lobby_background"] = [] {
    return make(ProceduralArt::verticalGradient(4, 256, palette::lobbyTop, palette::lobbyBottom));
  };
  b["lobby_background_vip"] = [] {
    return make(ProceduralArt::verticalGradient(4, 256, palette::vipLobbyTop, palette::vipLobbyBottom));
  };
  b["circle"] = [] { return make(ProceduralArt::circle(128, Rgba::hex(0xFFFFFF))); };
  b["soft_dot"] = [] { return make(ProceduralArt::softDot(64)); };
  b["ring"] = [] { return make(ProceduralArt::ring(128, 10, Rgba::hex(0xFFFFFF))); };
  b["card_square"] = [] { return make(ProceduralArt::cardSquare(128)); };
  b["card_square_daubed"] = [] { return make(ProceduralArt::cardSquare(128, true)); };
  b["daub"] = [] { return make(ProceduralArt::circle(128, palette::headerRight.withAlpha(200))); };
  b["star"] = [] { return make(ProceduralArt::star(128)); };
  b["icon_coin"] = [] { return make(ProceduralArt::coinIcon(128)); };
  b["icon_ticket"] = [] { return make(ProceduralArt::ticketIcon(128)); };
  b["icon_powerup"] = [] { return make(ProceduralArt::powerupIcon(128)); };
  b["icon_key"] = [] { return make(ProceduralArt::keyIcon(128)); };
  b["icon_chest"] = [] { return make(ProceduralArt::chestIcon(128)); };
  b["placeholder"] = [] { return make(ProceduralArt::placeholder(64), even(12)); };
  _families.emplace_back("ball_", ballSprite);
}

// Replaces a sprite already made under this name. Holders of the old one keep it unchanged, and
// the new id makes the renderer upload the new pixels.
std::shared_ptr<const Sprite> SpriteRegistry::store(std::string name, Sprite sprite) {
  sprite.name = name;
  sprite.id = nextId();
  auto p = std::make_shared<const Sprite>(std::move(sprite));
  _made[std::move(name)] = p;
  return p;
}

void SpriteRegistry::registerBuilder(std::string name, Builder builder) {
  // Without this, find() would go on returning the sprite made earlier and the new builder would
  // not run. It has to come before the next line, which moves the name away.
  _made.erase(name);
  _builders[std::move(name)] = std::move(builder);
}

void SpriteRegistry::registerFamily(std::string prefix, FamilyBuilder builder) {
  // Goes in at the front, so a later family is tried before earlier ones with a matching prefix,
  // the built-in ball_ included.
  _families.emplace(_families.begin(), std::move(prefix), std::move(builder));
}

void SpriteRegistry::registerBitmap(std::string name, Bitmap bitmap, SpriteBorder border, float pixelsPerUnit) {
  store(std::move(name), make(std::move(bitmap), border, pixelsPerUnit));
}

std::optional<Bitmap> SpriteRegistry::decodePng(const void* data, std::size_t size, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Bitmap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* bytes = static_cast<const unsigned char*>(data);
  // 33 bytes are the 8 byte signature and the 25 byte IHDR chunk, so the header reads below stay
  // inside the data.
  if (!data || size < 33 || std::memcmp(bytes, kSig, 8) != 0) return fail("not a PNG file");
  // SDL_RWFromConstMem takes its size as an int, so a larger one would not survive the cast.
  if (size > static_cast<std::size_t>(INT32_MAX)) return fail("PNG file too large");
  // Check the declared size in the header before decoding anything.
  auto be32 = [&](std::size_t at) {
    // PNG stores numbers with the high byte first: 00 00 02 00 reads as 512. The bytes are widened
    // to unsigned before shifting, as a byte of 0x80 or more shifted by 24 would overflow an int.
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
  };
  // The width follows the signature (8), the chunk length (4) and the chunk type (4), hence offset
  // 16; the height is the next four bytes.
  std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
    return fail("image of " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1..4096 per side");
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* surf = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open whether it succeeds or not, so it is closed here on both
  // paths.
  if (rw) SDL_RWclose(rw);
  if (!surf) return fail(std::string("PNG could not be decoded: ") + IMG_GetError());
  // Palette, grey and RGB images all become four bytes per pixel in R, G, B, A order, the layout
  // the renderer uploads bitmaps in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  if (!rgba) return fail(std::string("PNG could not be converted: ") + SDL_GetError());
  Bitmap bm(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad its rows, so the two pitches can differ.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(bm.data() + static_cast<std::size_t>(y) * bm.pitch(),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(bm.pitch()));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bm;
}

bool SpriteRegistry::registerPng(std::string name, const void* data, std::size_t size, SpriteBorder border,
                                 float pixelsPerUnit) {
  std::string why;
  auto bm = decodePng(data, size, &why);
  if (!bm) {
    // insert() reports true only for a new entry, so a name that keeps failing is logged once. The
    // "png:" prefix keeps this apart from the missing-sprite warning in get(), which uses the bare
    // name.
    if (_logged.insert("png:" + name).second) Log::error("sprite '{}' could not be loaded: {}", name, why);
    return false;
  }
  registerBitmap(std::move(name), std::move(*bm), border, pixelsPerUnit);
  return true;
}

bool SpriteRegistry::loadPngFile(std::string name, const std::string& path, SpriteBorder border,
                                 float pixelsPerUnit) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A missing file and an empty one end here alike. The log key is the one registerPng uses, so a
  // name gets one load error whichever step fails.
  if (bytes.empty()) {
    if (_logged.insert("png:" + name).second)
      Log::error("sprite '{}' could not be loaded: cannot read {}", name, path);
    return false;
  }
  return registerPng(std::move(name), bytes.data(), bytes.size(), border, pixelsPerUnit);
}

// A family receives only the text after its prefix: "ball_42" passes "42", while "ball_" alone
// matches nothing. Its result is stored under the full name, so the next lookup stops at the first
// line. Failed lookups are not remembered, so a name registered later is found.
std::shared_ptr<const Sprite> SpriteRegistry::find(std::string_view name) {
  if (auto it = _made.find(name); it != _made.end()) return it->second;
  if (auto it = _builders.find(name); it != _builders.end()) return store(std::string(name), it->second());
  for (const auto& [prefix, build] : _families)
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
      if (auto s = build(name.substr(prefix.size()))) return store(std::string(name), std::move(*s));
  return nullptr;
}

std::shared_ptr<const Sprite> SpriteRegistry::get(std::string_view name) {
  if (auto s = find(name)) return s;
  if (_logged.emplace(name).second) Log::warning("sprite '{}' is not registered; drawing a placeholder", name);
  // One placeholder serves all missing names and is not stored under any of them, so get() returns
  // the real sprite once the name is registered. Its placeholder flag is set here, which the
  // builder named "placeholder" does not do.
  if (!_placeholder) {
    Sprite s = make(ProceduralArt::placeholder(64), even(12));
    s.name = "placeholder";
    s.id = nextId();
    s.placeholder = true;
    _placeholder = std::make_shared<const Sprite>(std::move(s));
  }
  return _placeholder;
}

std::shared_ptr<const Sprite> SpriteRegistry::grayscale(const std::shared_ptr<const Sprite>& sprite, float amount) {
  // Rounding to quarters limits the cache to four grey copies per sprite id: 0.3 becomes 1 (a
  // quarter grey), while 0.1 becomes 0 and returns the sprite itself.
  int quarter = static_cast<int>(std::lround(std::clamp(amount, 0.0f, 1.0f) * 4.0f));
  if (!sprite || !sprite->bitmap || quarter == 0) return sprite;
  // Keyed by id and not by name, so a sprite replaced under the same name gets its own grey
  // copies.
  auto key = std::make_pair(sprite->id, quarter);
  if (auto it = _grey.find(key); it != _grey.end()) return it->second;
  Bitmap bm = *sprite->bitmap;
  float t = static_cast<float>(quarter) / 4.0f;
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x) {
      Rgba c = bm.at(x, y);
      // The weights add up to 1, so the result stays within 0..255; pure red gives 76. Alpha is
      // carried over below, so the shape keeps its edges.
      auto luma = static_cast<std::uint8_t>(std::lround(0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
      bm.set(x, y, mix(c, Rgba{luma, luma, luma, c.a}, t));
    }
  // The copy keeps the name, border and scale, but needs its own id, or it would be drawn with the
  // coloured texture.
  Sprite grey = *sprite;
  grey.bitmap = std::make_shared<const Bitmap>(std::move(bm));
  grey.id = nextId();
  auto p = std::make_shared<const Sprite>(std::move(grey));
  _grey[key] = p;
  return p;
}

void SpriteRegistry::registerSpriteAsset(std::string asset, std::vector<std::string> names) {
  // A second call for the same asset replaces its whole list.
  _assets[std::move(asset)] = std::move(names);
}

std::string SpriteRegistry::spriteAssetName(std::string_view asset, int index) const {
  auto it = _assets.find(asset);
  // An unknown asset or an index outside the list gives an empty string. The sign is checked
  // before the cast to an unsigned type.
  if (it == _assets.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return {};
  return it->second[static_cast<std::size_t>(index)];
}

}  // namespace engine::render
