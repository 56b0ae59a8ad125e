/*
 * Builds the lobby, the top bar and the toast in code, and draws the pictures they need pixel by
 * pixel. registerRoomArt ties sprite names to the drawing functions, so a name that carries a room
 * number and two colours yields a finished bitmap. The three public builders create a canvas each,
 * lay out its objects with shared helpers, and store them in the fields of the component that will
 * run them. Parts that depend on later events start inactive, transparent or off screen. Positions
 * are plain numbers that depend on each other, so a changed width has to be checked against its
 * neighbours.
 */
#include "game/shell/lobby_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/scroll_rect.h"
#include "game/content/user_display.h"
#include "game/shell/hud_counters.h"
#include "game/shell/lobby_banner.h"
#include "game/shell/lobby_switch_button.h"
#include "game/shell/main_lobby.h"
#include "game/shell/screen_parts.h"
#include "game/shell/toast_notif.h"
#include "game/shell/top_hud.h"
#include "game/ui/scroll_rect_snap.h"

namespace com::ostrevan::system {

using namespace screen;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Places a box against one point of its parent. Equal minimum and maximum anchors keep the size
// fixed when the parent resizes. The position is set again at the end because it is measured from
// the anchor to the pivot, and both have just changed. With anchor and pivot {1, 0}, pos is the
// offset between the two bottom right corners, so a negative x moves the box inwards.
GameObject* anchored(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                     Vector2 size) {
  GameObject* o = box(parent, name, pos, size);
  auto& rt = o->rectTransform();
  rt.setAnchorMin(anchor);
  rt.setAnchorMax(anchor);
  rt.setPivot(pivot);
  rt.setAnchoredPosition(pos);
  return o;
}

// Adds the Button itself, so the object should not be given one beforehand. The listener keeps a
// handle instead of the raw pointer, and a tap that comes after the component is gone does
// nothing.
template <class T>
void onTap(GameObject* object, T* component, void (T::*method)()) {
  engine::Handle<T> handle(component);
  object->addComponent<engine::ui::Button>()->onClick().addListener([handle, method] {
    if (T* t = handle.get()) (t->*method)();
  });
}

// ---- Procedural room pictures ----------------------------------------------------------------

using engine::render::Bitmap;
using engine::render::Rgba;

// Reads six hex digits as a colour. The view need not end in a zero byte, so it is copied into a
// string for strtoul. The end pointer must lie past the sixth character: "12345G" stops after five
// and gives nullopt.
std::optional<Rgba> parseHex(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  char* end = nullptr;
  std::string s(text);
  unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (end != s.c_str() + 6) return std::nullopt;
  return Rgba::hex(static_cast<std::uint32_t>(v));
}

/// Coverage of a pixel by a rounded rectangle (x0, y0)-(x1, y1) with corner radius r.
float roundedCoverage(float x, float y, float x0, float y0, float x1, float y1, float r) {
  // The nearest point of the inner rectangle that is left after taking r off each side; in a
  // corner this is the centre of the corner's circle. std::clamp needs its lower bound no greater
  // than the upper, so r may be at most half of the shorter side.
  float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  float inside = std::min({x - x0, x1 - x, y - y0, y1 - y});
  if (inside < 0.0f) return std::clamp(inside + 0.5f, 0.0f, 1.0f);
  // Edges and corners both fade over one pixel around the outline. For a box from 0 with r = 14,
  // the pixel centre (0.5, 0.5) is about 19.1 from the circle's centre (14, 14), so 14.5 - 19.1
  // clamps to 0 and the pixel stays empty. Halfway down the left side the same x is 0.5 inside and
  // gets full coverage.
  float d = std::hypot(x - cx, y - cy);
  bool corner = (x < x0 + r || x > x1 - r) && (y < y0 + r || y > y1 - r);
  return corner ? std::clamp(r + 0.5f - d, 0.0f, 1.0f) : std::clamp(inside + 0.5f, 0.0f, 1.0f);
}

void fillRounded(Bitmap& bmp, float x0, float y0, float x1, float y1, float r, Rgba c) {
  // The range reaches a little past the shape to catch its soft edge, then is cut to the bitmap,
  // so a shape that touches or crosses the border never writes outside it.
  for (int y = std::max(0, static_cast<int>(y0) - 1); y < std::min(bmp.height(), static_cast<int>(y1) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(x0) - 1); x < std::min(bmp.width(), static_cast<int>(x1) + 2); ++x) {
      // Coverage is measured at the pixel's centre, hence the added 0.5.
      float cov = roundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0, x1, y1, r);
      if (cov > 0.0f) bmp.blend(x, y, c, cov);
    }
}

/// A landscape: a sky from the room's light colour, a sun, three rows of hills in the room's
/// darker colour, with rounded corners. The room number varies the hills and the sun.
Bitmap drawRoomArt(int number, Rgba light, Rgba dark) {
  constexpr int W = 368, H = 384;
  constexpr float R = 14;
  Bitmap bmp(W, H);
  const Rgba skyTop = engine::render::mix(light, Rgba{255, 255, 255, 255}, 0.45f);
  const Rgba skyBottom = engine::render::mix(light, dark, 0.25f);
  // Unsigned arithmetic wraps by definition, so the same room number gives the same picture on
  // each run. The values are drawn in a fixed order, sun first and then the hills from back to
  // front; an rnd call added or moved here changes the look of the existing rooms.
  unsigned seed = static_cast<unsigned>(number) * 2654435761u;
  auto rnd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // Takes 16 middle bits of the seed and scales them to 0 to 1, both ends included. The sun's x
    // therefore lies between 60 and 308 and its radius between 34 and 52.
    return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  float sunX = 60.0f + rnd() * 248.0f, sunY = 80.0f + rnd() * 60.0f, sunR = 34.0f + rnd() * 18.0f;
  struct Hill {
    float base, amp, freq, phase;
    Rgba color;
  };
  Hill hills[3];
  for (int i = 0; i < 3; ++i) {
    // t is 0, 0.5 and 1 from the back row to the front, so the rows darken as they come nearer and
    // their base lines drop from y = 200 to 255 and 310. The braces evaluate their values from
    // left to right, which keeps the order of the rnd calls fixed.
    float t = static_cast<float>(i) / 2.0f;
    hills[i] = {200.0f + 55.0f * static_cast<float>(i), 26.0f + rnd() * 30.0f, 0.012f + rnd() * 0.02f,
                rnd() * 6.28f, engine::render::mix(engine::render::mix(light, dark, 0.45f), dark, t)};
    // At t = 1 the front row would be the plain dark colour; this pulls it further towards a deep
    // violet.
    if (i == 2) hills[i].color = engine::render::mix(dark, Rgba{20, 10, 40, 255}, 0.35f);
  }
  for (int y = 0; y < H; ++y) {
    float ty = static_cast<float>(y) / static_cast<float>(H - 1);
    Rgba sky = engine::render::mix(skyTop, skyBottom, ty);
    for (int x = 0; x < W; ++x) {
      Rgba c = sky;
      float dx = static_cast<float>(x) - sunX, dy = static_cast<float>(y) - sunY;
      float d = std::sqrt(dx * dx + dy * dy);
      // Inside the radius the sun is solid; from there to 1.8 radii it fades out. With sunR = 40 a
      // pixel at distance 56 has glow 1 - 16 / 32 = 0.5, so the sun's colour gets a weight of
      // 0.225.
      if (d < sunR * 1.8f) {
        float glow = std::clamp(1.0f - (d - sunR) / (sunR * 0.8f), 0.0f, 1.0f);
        c = engine::render::mix(c, Rgba{255, 246, 214, 255}, d <= sunR ? 1.0f : glow * 0.45f);
      }
      // Rows are painted back to front and each overwrites what is behind it, so the order of the
      // array matters. y grows downwards: a hill fills everything from its crest to the bottom
      // edge. The second, faster wave makes the crest uneven, and together they lift it by at most
      // 1.4 times amp.
      for (const Hill& h : hills) {
        float top = h.base - h.amp * std::sin(static_cast<float>(x) * h.freq + h.phase) -
                    0.4f * h.amp * std::sin(static_cast<float>(x) * h.freq * 2.3f + h.phase * 1.7f);
        if (static_cast<float>(y) >= top) c = h.color;
        else if (static_cast<float>(y) >= top - 1.0f) c = engine::render::mix(c, h.color, 0.5f);
      }
      float cov = roundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0, 0, W, H, R);
      // The corners are cut through alpha alone; the colour stays as computed.
      c.a = static_cast<std::uint8_t>(std::lround(255.0f * cov));
      bmp.set(x, y, c);
    }
  }
  return bmp;
}

/// The tile's frame in one piece (a stretched nine-slice shows seams once the tile scales):
/// the room's darker colour below a face of its light colour, and the dark plate of the name.
Bitmap drawRoomFrame(Rgba light, Rgba dark) {
  // The face ends 14 pixels above the bottom, so a strip of the dark colour stays visible there
  // like a thick lower edge. The name plate then runs from y = 402 to 490 and from x = 16 to 384,
  // which leaves 16 to the face's sides and bottom.
  constexpr float W = 400, H = 520;
  Bitmap bmp(static_cast<int>(W), static_cast<int>(H));
  fillRounded(bmp, 0, 0, W, H, 22, dark);
  fillRounded(bmp, 0, 0, W, H - 14, 22, light);
  fillRounded(bmp, 16, H - 14 - 16 - 88, W - 16, H - 14 - 16, 16, Rgba{44, 33, 64, 230});
  return bmp;
}

/// A soft rounded glow, white, for tinting (the VIP rooms' halo).
Bitmap drawGlow() {
  constexpr float W = 456, H = 576, inset = 20;
  Bitmap bmp(static_cast<int>(W), static_cast<int>(H));
  for (int y = 0; y < static_cast<int>(H); ++y)
    for (int x = 0; x < static_cast<int>(W); ++x) {
      float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      // The distance is taken to a rectangle shrunk by inset + 24; subtracting 24 afterwards gives
      // the solid core rounded corners of that radius.
      float cx = std::clamp(fx, inset + 24, W - inset - 24), cy = std::clamp(fy, inset + 24, H - inset - 24);
      float d = std::hypot(fx - cx, fy - cy) - 24.0f;
      // Full strength inside the core, then down to nothing over the 20 pixels of inset, so the
      // glow ends at the bitmap's border without a hard cut. Squaring softens the tail: 10 pixels
      // out, a is 0.5 and the alpha is 64 rather than 128.
      float a = d <= 0 ? 1.0f : std::clamp(1.0f - d / inset, 0.0f, 1.0f);
      bmp.set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * a * a))});
    }
  return bmp;
}

/// A padlock in the VIP gold with a dark keyhole.
Bitmap drawPadlock() {
  constexpr int W = 160, H = 190;
  Bitmap bmp(W, H);
  const Rgba gold = Rgba::hex(0xF5C542), rim = Rgba::hex(0xB7860B);
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < W; ++x) {
      float dx = static_cast<float>(x) + 0.5f - 80.0f, dy = static_cast<float>(y) + 0.5f - 86.0f;
      float d = std::hypot(dx, dy);
      // Keeps only the upper half of the ring. The body drawn below starts at y = 82, above the
      // ring's centre at 86, and so covers the cut ends.
      if (dy > 0) continue;
      // A pixel belongs to the shackle between the radii 34 and 56, and the smaller of the two
      // distances gives a soft edge on both sides.
      float cov = std::clamp(std::min(d - 34.0f, 56.0f - d) + 0.5f, 0.0f, 1.0f);
      if (cov > 0) bmp.blend(x, y, rim, cov);
    }
  fillRounded(bmp, 14, 82, 146, 190, 18, rim);
  // Inset by 4 at the sides and 8 at the bottom, so the rim drawn before it shows there. The
  // keyhole is a narrow slot with a wider head laid over its top, and has to come last.
  fillRounded(bmp, 18, 82, 142, 182, 16, gold);
  fillRounded(bmp, 70, 112, 90, 156, 8, Rgba::hex(0x2C2140));
  fillRounded(bmp, 64, 108, 96, 132, 12, Rgba::hex(0x2C2140));
  return bmp;
}

/// A dark pill in one piece, for labels on a scaled tile.
Bitmap drawPlate() {
  Bitmap bmp(300, 64);
  // A radius of 32 is half the height, which makes the ends full half circles.
  fillRounded(bmp, 0, 0, 300, 64, 32, Rgba{0, 0, 0, 160});
  return bmp;
}

/// The banner's neutral look: a deep purple plate with soft diagonal bands and a gold rim.
Bitmap drawNeutralBanner() {
  constexpr float W = 420, H = 176;
  Bitmap bmp(static_cast<int>(W), static_cast<int>(H));
  // The whole plate is filled with gold first; the purple face blended over it is inset by 6 and
  // leaves that much as the rim. Its corner radius of 13 is smaller to follow the outer 18.
  fillRounded(bmp, 0, 0, W, H, 18, Rgba::hex(0xF5C542));
  Bitmap face(static_cast<int>(W), static_cast<int>(H));
  const Rgba top = Rgba::hex(0x5B2A9E), bottom = Rgba::hex(0x2C1450);
  for (int y = 0; y < static_cast<int>(H); ++y)
    for (int x = 0; x < static_cast<int>(W); ++x) {
      float t = static_cast<float>(y) / (H - 1);
      Rgba c = engine::render::mix(top, bottom, t);
      // x + y is constant along a diagonal, so the bands slant. The wave repeats about every 140
      // pixels along x, and the part above 0.6 is roughly 41 pixels wide.
      float band = std::sin((static_cast<float>(x) + static_cast<float>(y)) * 0.045f);
      if (band > 0.6f) c = engine::render::mix(c, Rgba{255, 255, 255, 255}, 0.06f);
      float cov = roundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 6, 6, W - 6, H - 6, 13);
      if (cov > 0) bmp.blend(x, y, c, cov);
    }
  return bmp;
}

// Moves the finished pixels into a shared bitmap, so that the sprite owns them without a second
// copy.
engine::render::Sprite whole(Bitmap bmp) {
  engine::render::Sprite sprite;
  sprite.bitmap = std::make_shared<Bitmap>(std::move(bmp));
  return sprite;
}

// ---- Lobby parts ---------------------------------------------------------------------------

GameObject* bottomBarButton(GameObject* bar, const std::string& name, float x, const std::string& icon,
                            Color iconColor, const std::string& label) {
  GameObject* b = box(bar, name, {x, 8}, {240, 140});
  image(b, "rounded_16", true, Color{1, 1, 1, 0.12f})->setRaycastTarget(true);
  b->addComponent<engine::ui::Button>();
  image(box(b, "Icon", {0, 22}, {72, 72}), icon, false, iconColor);
  auto* t = text(box(b, "Label", {0, -44}, {228, 40}), label, kSmallPrint, true, colors::white);
  // Best fit lets a long label such as LEADERBOARDS shrink down to size 18 instead of overflowing
  // the button.
  t->setResizeTextForBestFit(true);
  t->setResizeTextMinSize(18);
  t->setResizeTextMaxSize(static_cast<int>(kSmallPrint));
  return b;
}

// Both looks of the button are built on top of each other and the handles let LobbySwitchButton
// change between them. It starts with the gold VIP look: the purple plate has alpha 0, the normal
// icon is inactive and the normal text is scaled to 0. A new part needs a matching start state, or
// both looks would show at once.
void buildSwitchButton(GameObject* content, MainLobby* lobby) {
  // Anchored at the right edge; the plate keeps a margin from it.
  GameObject* rect = anchored(content, "LobbySwitchButton", {1, 0}, {1, 0}, {LobbySwitchButton::HIDE_X_POS, 188},
                              {224, 156});
  auto* button = rect->addComponent<LobbySwitchButton>();
  button->_rect = rect;
  image(box(rect, "Shadow", {-14, -6}, {192, 148}), "shadow", true);
  image(box(rect, "Plate", {-20, 0}, {192, 148}), "rounded_16", true, Color::rgb(0xF5C542))->setRaycastTarget(true);
  GameObject* normalLook = box(rect, "NormalLook", {-20, 0}, {192, 148});
  normalLook->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  image(normalLook, "rounded_16", true, Color::rgb(0x7B2FF7));
  button->_normalLobbyCanvas = normalLook;
  // The icons sit on a dark disc, readable on the gold and on the purple plate.
  image(box(rect, "IconDisc", {-20, 28}, {80, 80}), "circle", false, Color::rgb(0x2C2140));
  GameObject* vipIcon = box(rect, "VipIcon", {-20, 28}, {60, 60});
  image(vipIcon, "star", false, Color::rgb(0xF5C542));
  button->_vipLobbyIcon = vipIcon;
  GameObject* normalIcon = box(rect, "NormalIcon", {-20, 28}, {60, 60});
  image(normalIcon, "ball_B", false);
  normalIcon->setActive(false);
  button->_normalLobbyIcon = normalIcon;
  GameObject* vipText = box(rect, "VipText", {-20, -40}, {180, 44});
  text(vipText, "VIP LOBBY", kSmallPrint, true, Color::rgb(0x2C2140));
  button->_vipLobbyText = vipText;
  GameObject* normalText = box(rect, "NormalText", {-20, -40}, {180, 44});
  text(normalText, "LOBBY", kSmallPrint, true, colors::white);
  normalText->rectTransform().setLocalScale({0, 0, 1});
  button->_normalLobbyText = normalText;
  onTap(rect, button, &LobbySwitchButton::onClick);
  lobby->_lobbySwitchButton = button;
}

// The rectangle starts at HIDING_X_POS and inactive. LobbyBanner::onPicture later activates it,
// gives the Picture child its sprite and lets show slide it in. The neutral drawing has the same
// 420 by 176 size, so it fills the banner without distortion.
void buildBanner(GameObject* content, MainLobby* lobby) {
  GameObject* rect =
      anchored(content, "LobbyBanner", {0, 0}, {0, 0}, {LobbyBanner::HIDING_X_POS, 196}, {420, 176});
  auto* banner = rect->addComponent<LobbyBanner>();
  banner->_mainRect = rect;
  GameObject* picture = stretch(rect, "Picture");
  image(picture, "rounded_16", true)->setRaycastTarget(true);
  banner->_bannerImage = picture;
  onTap(rect, banner, &LobbyBanner::onClick);
  rect->setActive(false);
  lobby->_lobbyBanner = banner;
}

void buildPortrait(GameObject* content, MainLobby* lobby) {
  GameObject* button = box(content, "UserDisplayButton", {-770, 470}, {300, 128});
  auto* widget = button->addComponent<UserDisplayWidget>();
  image(button, "pill", true, Color{0, 0, 0, 0.35f})->setRaycastTarget(true);
  // The player's badge: frame, avatar and daub at the left, the name beside them. The whole
  // button takes the tap, so the badge's own hit area and bounce are switched off.
  constexpr float kAvatar = 88.0f;
  auto* display = com::ostrevan::content::buildUserDisplay(button, "UserDisplay", {0, 0}, kAvatar);
  GameObject* badge = display->gameObject();
  if (auto* hit = badge->getComponent<engine::ui::Image>()) hit->setRaycastTarget(false);
  if (auto* own = badge->getComponent<engine::ui::Button>()) own->setInteractable(false);
  const float badgeWidth = badge->rectTransform().sizeDelta().x;
  const float frame = kAvatar * 1.16f;
  // The pictures sit 8 from the button's left edge; the name takes the rest of the width.
  const float picturesX = -150.0f + 8.0f + frame / 2;
  // Positions are measured from centres. The second term is the frame's centre within the badge,
  // assuming the pictures start at the badge's left edge; subtracting it puts that centre at
  // picturesX. With a badge 300 wide, picturesX is -90.96 and rootX comes to 8.
  const float rootX = picturesX - (-badgeWidth / 2 + frame / 2);
  badge->rectTransform().setAnchoredPosition({rootX, 0});
  // The name runs from -27.92 to 140, about 168 wide. These are coordinates of the button, while
  // the name is placed within the badge, so rootX is taken off again below.
  const float nameLeft = picturesX + frame / 2 + 12.0f, nameRight = 150.0f - 10.0f;
  if (GameObject* name = display->_usernameText.get()) {
    name->rectTransform().setSizeDelta({nameRight - nameLeft, 44});
    name->rectTransform().setAnchoredPosition({(nameLeft + nameRight) / 2 - rootX, 16});
    if (auto* t = name->getComponent<engine::ui::Text>()) t->setResizeTextMaxSize(30);
  }
  display->_nameY = 16;
  display->_vipNameLift = 0;
  // The button's tier plate says the tier; the badge's own tier line would say it twice.
  if (GameObject* line = display->_vipText.get()) line->setActive(false);
  // With the handle cleared, the display no longer reaches the hidden line through this field.
  display->_vipText = {};
  widget->_userDisplay = display;
  // The plate sits under the start of the name, as wide as the longest tier name needs (a
  // wider pill stretches its rounded ends unevenly).
  constexpr float kPlateWidth = 120.0f;
  GameObject* plate = box(button, "VipBadge", {nameLeft + kPlateWidth / 2, -24}, {kPlateWidth, 32});
  image(plate, "pill", true, Color::rgb(0xF5C542));
  auto* tier = text(box(plate, "Tier", {0, 0}, {kPlateWidth - 12, 30}), "", 20, true, Color::rgb(0x2C2140));
  tier->setResizeTextForBestFit(true);
  tier->setResizeTextMinSize(14);
  tier->setResizeTextMaxSize(20);
  widget->_vipImage = plate;
  GameObject* alert = box(button, "NewAlert", {134, 48}, {36, 36});
  image(alert, "circle", false, Color::rgb(0xE74C3C));
  text(box(alert, "Mark", {0, 0}, {36, 36}), "!", 26, true, colors::white);
  alert->setActive(false);
  widget->newAlert = alert;
  GameObject* marker = box(button, "NewContent", {-138, 48}, {28, 28});
  image(marker, "circle", false, Color::rgb(0x2ECC71));
  marker->setActive(false);
  widget->_newContentNotif = marker;
  onTap(button, widget, &UserDisplayWidget::onClick);
  lobby->_userDisplayButton = button;
}

// ---- Top bar parts -------------------------------------------------------------------------

template <class T>
T* counter(GameObject* bar, const std::string& name, float x, float width, const std::string& icon) {
  // Shared by the four currency counters. T must derive from CurrencyDisplay and have the fields
  // set here. For a width of 240 the icon covers -120 to -40, flush with the pill's left end, and
  // the amount covers -48 to 96, which leaves 24 free at the right. The icon also serves as the
  // target in _particleAttractor.
  GameObject* o = box(bar, name, {x, 0}, {width, 88});
  image(o, "pill", true, Color{0.0f, 0.0f, 0.0f, 0.45f})->setRaycastTarget(true);
  auto* c = o->addComponent<T>();
  GameObject* iconObject = box(o, "Icon", {-width * 0.5f + 40, 0}, {80, 80});
  image(iconObject, icon);
  c->icon = iconObject;
  c->_particleAttractor = iconObject;
  GameObject* amount = box(o, "Amount", {24, 0}, {width - 96, 60});
  text(amount, "0", kBody, true, colors::white);
  c->amountText = amount;
  // onTap deduces its type from both the component and the method, so the pointer is cast to the
  // base class that the method names; without the cast the two would disagree and not compile.
  onTap(o, static_cast<CurrencyDisplay*>(c), &CurrencyDisplay::onClick);
  return c;
}

// Builds an inactive bubble under a counter. textOut is optional: callers whose message is set or
// changed later take the text object from it, while the powerup hint has a fixed message and
// passes none.
GameObject* hintBubble(GameObject* parent, const std::string& name, const std::string& message,
                       GameObject** textOut = nullptr) {
  GameObject* bubble = box(parent, name, {0, -120}, {420, 96});
  image(bubble, "panel", true);
  GameObject* t = box(bubble, "Text", {0, 0}, {396, 80});
  auto* label = text(t, message, kSmallPrint - 4, true, colors::textOnLight);
  label->setResizeTextForBestFit(true);
  label->setResizeTextMinSize(16);
  label->setResizeTextMaxSize(static_cast<int>(kSmallPrint - 4));
  if (textOut) *textOut = t;
  bubble->setActive(false);
  return bubble;
}

}  // namespace

void registerRoomArt() {
  auto& registry = engine::render::SpriteRegistry::instance();
  // "<number>_<RRGGBB>_<RRGGBB>" after "roomart_", "<RRGGBB>_<RRGGBB>" after "roomframe_".
  registry.registerFamily("roomart_", [](std::string_view rest) -> std::optional<engine::render::Sprite> {
    auto first = rest.find('_');
    // After the number come two underscores and twelve digits, 14 characters in all.
    // "12_FFAA00_AA5500" has first = 2 and size 16, and its second underscore is at 9. The length
    // is compared before rest is indexed, which keeps that index in range.
    if (first == std::string_view::npos || rest.size() != first + 14 || rest[first + 7] != '_') return std::nullopt;
    // atoi gives 0 for text that is no number, so such a name still draws a picture, the one of
    // room 0.
    int number = std::atoi(std::string(rest.substr(0, first)).c_str());
    auto light = parseHex(rest.substr(first + 1, 6));
    auto dark = parseHex(rest.substr(first + 8, 6));
    if (!light || !dark) return std::nullopt;
    return whole(drawRoomArt(number, *light, *dark));
  });
  registry.registerFamily("roomframe_", [](std::string_view rest) -> std::optional<engine::render::Sprite> {
    // Six digits, an underscore and six digits make 13 characters; the length test also guards the
    // index after it.
    if (rest.size() != 13 || rest[6] != '_') return std::nullopt;
    auto light = parseHex(rest.substr(0, 6));
    auto dark = parseHex(rest.substr(7, 6));
    if (!light || !dark) return std::nullopt;
    return whole(drawRoomFrame(*light, *dark));
  });
  registry.registerBuilder("tile_glow", [] { return whole(drawGlow()); });
  registry.registerBuilder("tile_padlock", [] { return whole(drawPadlock()); });
  registry.registerBuilder("tile_plate", [] { return whole(drawPlate()); });
  registry.registerBuilder(LobbyBanner::NEUTRAL_SPRITE, [] { return whole(drawNeutralBanner()); });
}

MainLobby* buildMainLobby() {
  // Comes first so that the generated names are known before anything in the lobby asks for one of
  // them.
  registerRoomArt();
  GameObject* root = GameObject::create("Lobby");
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(0);
  GameObject* background = stretch(root, "Background");
  image(background, "lobby_background");
  // Slow sparkles rising behind the tiles, drawn with the picture the manifest names.
  GameObject* particles = anchored(root, "Particles", {0.5f, 0}, {0.5f, 0.5f}, {0, -40}, {10, 10});
  auto* sparkles = particles->addComponent<engine::ui::ParticleSystem>();
  sparkles->loop = true;
  sparkles->duration = 8.0f;
  sparkles->rateOverTime = 5.0f;
  sparkles->startLifetime = {7.0f, 11.0f};
  sparkles->startSpeed = {60.0f, 130.0f};
  sparkles->startSize = {18.0f, 44.0f};
  sparkles->startRotation = {0.0f, 360.0f};
  sparkles->startColor = Color{1, 1, 1, 0.55f};
  sparkles->shapeRadius = 980.0f;
  sparkles->directionAngle = 90.0f;
  sparkles->spreadAngle = 30.0f;
  sparkles->endSizeFactor = 0.4f;
  sparkles->endColor = Color{1, 1, 1, 0};
  sparkles->fadeColorOverLifetime = true;
  // At 5 a second and at most 11 seconds each, about 55 sparkles live at once, so the cap is not
  // reached. Raising the rate or the lifetime has to take it into account.
  sparkles->maxParticles = 80;
  particles->setActive(false);
  GameObject* content = stretch(root, "Content");
  auto* lobby = root->addComponent<MainLobby>();
  lobby->_background = background;
  lobby->_content = content;
  lobby->_lobbyParticles = particles;
  lobby->_lobbyParticleSystem = sparkles;

  // The tile row: a horizontal scroll view the width of the screen, snapping to one tile.
  GameObject* rooms = box(content, "Rooms", {0, 4}, {1920, 700});
  // Invisible, but it receives touches, so a drag that starts between two tiles still scrolls the
  // row.
  image(rooms, "white", false, Color{0, 0, 0, 0})->setRaycastTarget(true);
  auto* scroll = rooms->addComponent<engine::ui::ScrollRect>();
  scroll->setHorizontal(true);
  scroll->setVertical(false);
  scroll->setMovementType(engine::ui::ScrollRect::MovementType::Elastic);
  // Anchor and pivot are both at the left edge, so a wider grid grows to the right and its first
  // tile stays in place.
  GameObject* grid = anchored(rooms, "Grid", {0, 0.5f}, {0, 0.5f}, {0, 0}, {1920, 700});
  scroll->setContent(grid);
  scroll->setViewport(rooms);
  auto* snap = rooms->addComponent<com::ostrevan::ui::ScrollRectSnap>();
  snap->setScrollRect(scroll);
  lobby->_scrollRectSnap = snap;
  lobby->_roomsView = rooms;
  lobby->_locationGrid = grid;

  // The bottom bar of feature buttons; the features own what the buttons do.
  GameObject* bar = anchored(content, "BottomBar", {0.5f, 0}, {0.5f, 0}, {0, MainLobby::BOTTOM_BAR_HIDING_Y_POS},
                             {1920, 176});
  image(bar, "white", false, Color{0.1686f, 0.0f, 0.0f, 0.6156f});
  bar->addComponent<engine::ui::CanvasGroup>();
  // Both fields point at the same object: one is for moving the bar, the other for its dark
  // backing.
  lobby->bottomBarRect = bar;
  lobby->_bottomBarDarknessImage = bar;
  // The five buttons are 240 wide and 264 apart, which leaves gaps of 24 and fills the bar from
  // -648 to 648.
  lobby->_teamButton = bottomBarButton(bar, "TeamButton", -528, "star", Color::rgb(0x3498DB), "TEAMS");
  lobby->_leaderboardButton =
      bottomBarButton(bar, "LeaderboardButton", -264, "icon_chest", Color::white(), "LEADERBOARDS");
  lobby->_achievementButon =
      bottomBarButton(bar, "AchievementButton", 0, "star", Color::rgb(0xFFD23F), "ACHIEVEMENTS");
  lobby->_boostShopButton = bottomBarButton(bar, "BoostShopButton", 264, "icon_powerup", Color::white(), "BOOSTS");
  lobby->_collectButton = bottomBarButton(bar, "CollectButton", 528, "icon_ticket", Color::white(), "FREE TICKETS");

  buildPortrait(content, lobby);
  buildSwitchButton(content, lobby);
  buildBanner(content, lobby);
  return lobby;
}

// Builds the top bar, off screen at first, on a canvas sorted above the lobby's. Its parts stand
// side by side: level from -606 to -306, tickets to -56, coins from -44 to 236, powerups to 456,
// keys from 470 to 670 and settings from 708 to 804. The lobby's portrait button ends at -620,
// just left of the level, so a part that is widened to the left would run into it.
TopHUD* buildTopHUD() {
  GameObject* root = GameObject::create("TopHUD");
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(10);
  auto* hud = root->addComponent<TopHUD>();
  GameObject* bar = anchored(root, "Bar", {0.5f, 1}, {0.5f, 1}, {0, TopHUD::HIDING_Y_POS}, {1920, 124});
  bar->addComponent<engine::ui::CanvasGroup>();
  hud->mainContainer = bar;

  // The level: a star with the level number and the experience meter beside it.
  GameObject* level = box(bar, "LevelDisplay", {-456, 0}, {300, 88});
  image(level, "pill", true, Color{0.0f, 0.0f, 0.0f, 0.45f})->setRaycastTarget(true);
  auto* levelDisplay = level->addComponent<LevelDisplay>();
  GameObject* track = box(level, "Meter", {40, 0}, {196, 32});
  image(track, "pill", true, Color{1, 1, 1, 0.18f});
  GameObject* fill = box(track, "Fill", {0, 0}, {196, 32});
  auto* fillImage = image(fill, "pill", false, Color::rgb(0x2ECC71));
  // The fill has the full size of its track and is cut off by the fill amount, so progress changes
  // that amount and not the width.
  fillImage->setType(engine::ui::Image::Type::Filled);
  fillImage->setFillMethod(engine::ui::Image::FillMethod::Horizontal);
  fillImage->setFillAmount(LevelDisplay::START_FILL_AMOUNT);
  levelDisplay->fillImage = fill;
  GameObject* star = box(level, "Star", {-104, 0}, {104, 104});
  image(star, "star", false, Color::rgb(0xFFD23F));
  GameObject* levelText = box(star, "Level", {0, -2}, {80, 48});
  text(levelText, "1", kSmallPrint + 4, true, Color::rgb(0x2C2140));
  levelDisplay->levelText = levelText;
  GameObject* xpGroup = box(level, "XpText", {40, -68}, {260, 44});
  // Active but fully transparent, so it can be faded in through its canvas group.
  xpGroup->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  image(xpGroup, "pill", true, Color{0, 0, 0, 0.7f});
  GameObject* xpText = box(xpGroup, "Text", {0, 0}, {250, 40});
  text(xpText, "", kSmallPrint - 4, true, colors::white);
  levelDisplay->xpText = xpText;
  levelDisplay->_xpTextCanvasGroup = xpGroup;
  onTap(level, levelDisplay, &LevelDisplay::onClick);
  hud->_levelDisplay = levelDisplay;

  auto* tickets = counter<TicketDisplay>(bar, "TicketDisplay", -176, 240, "icon_ticket");
  GameObject* ticketText = nullptr;
  tickets->notif = hintBubble(tickets->gameObject(), "Notif", "", &ticketText);
  tickets->notifText = ticketText;
  hud->_ticketDisplay = tickets;
  auto* coins = counter<CoinDisplay>(bar, "CoinDisplay", 96, 280, "icon_coin");
  GameObject* coinText = nullptr;
  coins->notif = hintBubble(coins->gameObject(), "Notif", "", &coinText);
  coins->notifText = coinText;
  hud->_coinDisplay = coins;
  auto* powerups = counter<PowerupDisplay>(bar, "PowerupDisplay", 352, 208, "icon_powerup");
  powerups->lowNotif = hintBubble(powerups->gameObject(), "LowNotif", "Running low on powerups!");
  // While unlimited powerups run: a gold infinity mark on the icon and the time left below.
  GameObject* unlimited = box(powerups->icon.get(), "Unlimited", {26, -26}, {44, 44});
  image(unlimited, "circle", false, Color::rgb(0xF5C542));
  text(box(unlimited, "Mark", {0, 2}, {44, 44}), "\u221E", 34, true, Color::rgb(0x2C2140));
  unlimited->setActive(false);
  powerups->_unlimitedPowerupsIcon = unlimited;
  GameObject* timer = box(powerups->gameObject(), "UnlimitedTimer", {0, -66}, {200, 40});
  image(timer, "pill", true, Color{0, 0, 0, 0.7f});
  auto* timerText = text(box(timer, "Text", {0, 0}, {190, 36}), "", kSmallPrint - 6, true, Color::rgb(0xF5C542));
  timerText->setResizeTextForBestFit(true);
  timerText->setResizeTextMinSize(16);
  timerText->setResizeTextMaxSize(static_cast<int>(kSmallPrint - 6));
  timer->setActive(false);
  powerups->_unlimitedPowerupTimerText = timer;
  hud->_powerupDisplay = powerups;
  auto* keys = counter<KeyDisplay>(bar, "KeyDisplay", 570, 200, "icon_key");
  GameObject* keyText = nullptr;
  keys->lowNotif = hintBubble(keys->gameObject(), "LowNotif", "Running low on keys!", &keyText);
  keys->lowText = keyText;
  hud->_keyDisplay = keys;

  GameObject* settings = box(bar, "SettingsButton", {756, 0}, {96, 96});
  image(settings, "circle", false, Color{0.0f, 0.0f, 0.0f, 0.45f})->setRaycastTarget(true);
  image(box(settings, "Gear", {0, 0}, {60, 60}), "ring", false, colors::white);
  image(box(settings, "Hub", {0, 0}, {24, 24}), "circle", false, colors::white);
  auto* settingsButton = settings->addComponent<SettingsButton>();
  onTap(settings, settingsButton, &SettingsButton::onClick);
  return hud;
}

// Builds the toast at its hidden position on a canvas sorted above both the lobby and the top bar.
// The Button sits on the sliding rectangle, while the panel inside it receives the touch.
ToastNotif* buildToastNotif() {
  GameObject* root = GameObject::create("ToastNotif");
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(300);
  auto* toast = root->addComponent<ToastNotif>();
  // The toast hangs below the top bar at the right edge. It is drawn dark with a gold rim, so
  // that the notices' yellow highlights read as well as their white text; the panel keeps a
  // margin from the edge inside the sliding rectangle.
  GameObject* rect = anchored(root, "Toast", {1, 1}, {1, 1}, {ToastNotif::HIDING_X_POS, -146}, {700, 160});
  image(box(rect, "Shadow", {-18, -6}, {664, 152}), "shadow", true);
  // The rim is 12 larger than the panel both ways and has the same centre, so 6 pixels of gold
  // show on each side; the two must be moved and resized together.
  image(box(rect, "Rim", {-24, 0}, {664, 152}), "panel_plain", true, Color::rgb(0xF5C542));
  image(box(rect, "Panel", {-24, 0}, {652, 140}), "panel_plain", true, Color::rgb(0x2C2140))->setRaycastTarget(true);
  image(box(rect, "Accent", {-326, 0}, {14, 104}), "pill", true, Color::rgb(0x7B2FF7));
  // Runs from -302 to 278, between the accent stripe, which ends at -319, and the panel's right
  // edge at 302. Longer notices shrink to fit, down to size 18.
  GameObject* message = box(rect, "Message", {-12, 0}, {580, 128});
  auto* t = text(message, "", kSmallPrint + 2, true, colors::white);
  t->setResizeTextForBestFit(true);
  t->setResizeTextMinSize(18);
  t->setResizeTextMaxSize(static_cast<int>(kSmallPrint + 2));
  toast->mainRect = rect;
  toast->messageText = message;
  onTap(rect, toast, &ToastNotif::onClick);
  return toast;
}

}  // namespace com::ostrevan::system
