/*
 * Supplies the card-select views with room pictures, small object helpers and the bonuses of live
 * events. Room art is looked up by sprite name; a room without registered package art gets a
 * builder that paints a gradient with lights, and showRoomArt puts the resulting name on an image.
 * The helpers taking handles do nothing when the object is gone, so callers need no checks of
 * their own. Event bonuses come from one replaceable source function shared by the whole program.
 */
#include "game/round/card_select_widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/tween.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/image.h"
#include "game/collectibles/stamp_progress_display.h"
#include "game/data/location_context.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::round {

namespace entry {

void bounce(engine::GameObject* object, bool withSound, engine::Vector3 to) {
  if (!object) return;
  if (withSound) ui::SoundManager::playSound(ui::SoundManager::Sound::BOUNCE);
  // The small scale is set before the tween is made, so growth begins there: a target of 1.2
  // starts at 0.72.
  object->rectTransform().setLocalScale({to.x * 0.6f, to.y * 0.6f, to.z * 0.6f});
  engine::Tween::scale(object, to, 0.25f).setEase(engine::Ease::OutBack);
}

namespace {
engine::render::Rgba toRgba(const data::ColorContext& c) {
  // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
  // 0.5 rounds to nearest, so 0.5 becomes 128.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// A room's art in this build: its two frame colours as a gradient with soft lights, so that
// every room reads as its own place without any picture file.
engine::render::Sprite drawRoomArt(const data::ColorContext& top, const data::ColorContext& bottom, int seed) {
  constexpr int W = 384, H = 216;
  engine::render::Bitmap bm(W, H);
  engine::render::Rgba a = toRgba(top), b = toRgba(bottom);
  for (int y = 0; y < H; ++y) {
    // Dividing by H - 1 makes t run from exactly 0 in the first row to exactly 1 in the last, so
    // both frame colours appear unmixed.
    float t = static_cast<float>(y) / (H - 1);
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
      return static_cast<std::uint8_t>(p + (static_cast<float>(q) - p) * t);
    };
    engine::render::Rgba row{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
    for (int x = 0; x < W; ++x) bm.set(x, y, row);
  }
  // The sequence depends only on the seed, so a room gets the same lights each time it is drawn.
  // Changing the number or order of next() calls would change the pictures.
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 12345u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < 9; ++i) {
    // Radii range from 18 to 64 pixels.
    float cx = next() * W, cy = next() * H, r = 18.0f + next() * 46.0f;
    // The loops cover just the light's bounding box, clipped to the bitmap because a centre may
    // lie close to an edge.
    for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(H, static_cast<int>(cy + r) + 1); ++y)
      for (int x = std::max(0, static_cast<int>(cx - r)); x < std::min(W, static_cast<int>(cx + r) + 1); ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
        // The light fades smoothly to nothing at its rim: opacity is 0.16 at the centre and 0.16 *
        // 0.75 = 0.12 at half the radius.
        if (d < 1.0f) bm.blend(x, y, {255, 255, 255, 255}, 0.16f * (1.0f - d * d));
      }
  }
  engine::render::Sprite sprite;
  sprite.bitmap = std::make_shared<const engine::render::Bitmap>(std::move(bm));
  return sprite;
}

std::string roomArtName(const data::LocationContext& room) {
  return "room_art_" + std::to_string(static_cast<int>(room.location()));
}
}  // namespace

std::string roomArtSprite(const data::LocationContext& room) {
  auto& registry = engine::render::SpriteRegistry::instance();
  // A room's package art, once registered under the room's background package name, wins.
  if (!room.backgroundBundleName().empty() && registry.find(room.backgroundBundleName()))
    return room.backgroundBundleName();
  std::string name = roomArtName(room);
  if (!registry.find(name)) {
    auto top = room.frameColor(), bottom = room.frameBottomColor();
    int seed = static_cast<int>(room.location());
    // The builder holds copies of the colours and seed, so it does not depend on the room object
    // staying alive.
    registry.registerBuilder(name, [top, bottom, seed] { return drawRoomArt(top, bottom, seed); });
  }
  return name;
}

void initStampBadge(const engine::Handle<engine::GameObject>& badge, const std::shared_ptr<data::LocationContext>& room,
                    bool shortText) {
  if (auto* o = badge.get())
    if (auto* display = o->getComponent<collectibles::StampProgressDisplay>()) display->init(room, shortText);
}

void showRoomArt(engine::GameObject* imageObject, const data::LocationContext& room) {
  if (!imageObject) return;
  auto* image = imageObject->getComponent<engine::ui::Image>();
  if (!image) return;
  image->setSprite(roomArtSprite(room));
  // A white tint shows the art in its own colours, whatever tint the image had before.
  image->setColor(engine::Color::white());
}

void ensureTicketSprite() {
  auto& registry = engine::render::SpriteRegistry::instance();
  // Amount texts name the ticket picture "ticket"; it is the game's ticket icon.
  if (!registry.find("ticket"))
    registry.registerBuilder("ticket", [] {
      // The icon is looked up when the builder runs, not when the name is registered.
      auto icon = engine::render::SpriteRegistry::instance().get("icon_ticket");
      engine::render::Sprite copy = *icon;
      return copy;
    });
}

void setShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->setActive(shown);
}

void setText(const engine::Handle<engine::GameObject>& object, const std::string& text) {
  if (auto* o = object.get()) system::widgets::setText(o, text);
}

void setColor(const engine::Handle<engine::GameObject>& object, engine::Color color) {
  if (auto* o = object.get()) system::widgets::setColor(o, color);
}

engine::Color toColor(float r, float g, float b, float a) { return engine::Color{r, g, b, a}; }

}  // namespace entry

namespace {
RoomEvents::Source& source() {
  // Built on first use, so setSource works even during the start-up of other static objects.
  static RoomEvents::Source s;
  return s;
}
}  // namespace

std::vector<RoomEventBonus> RoomEvents::forRoom(const data::LocationContext& room) {
  // Calling an empty std::function would throw, so a source that is not set yields an empty list.
  return source() ? source()(room) : std::vector<RoomEventBonus>{};
}

void RoomEvents::setSource(Source s) { source() = std::move(s); }

}  // namespace com::ostrevan::round
