// The Utils helpers that reach into the screen, fonts, the profile's records and the sound
// player: screen shape, text widths, category colours, the premium-colour and legacy-stamp
// readers, the bounce, and the timing log.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/text_measurer.h"
#include "game/content/cache_manager.h"
#include "game/content/download_manager.h"
#include "game/data/collections.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::GameObject;

// ---- Screen shape ------------------------------------------------------------------------------

float Utils::scaleDeltaUnclamped() {
  // Long side over short side, relative to 16:9, so turning the device changes nothing. 2400 x
  // 1080 gives 2.22 / 1.78 = 1.25 and 1024 x 768 gives 1.33 / 1.78 = 0.75.
  const float w = static_cast<float>(engine::render::Screen::width());
  const float h = static_cast<float>(engine::render::Screen::height());
  const float shorter = std::min(w, h);
  if (shorter <= 0.0f) return 1.0f;  // no screen yet: the reference shape
  return std::max(w, h) / shorter / ASPECT_RATIO_16_9;
}

// Shapes longer than 16:9 are held at 1, so 1.25 becomes 1 while 0.75 stays.
float Utils::scaleDelta() { return std::clamp(scaleDeltaUnclamped(), 0.0f, 1.0f); }

bool Utils::isWideScreen() { return scaleDeltaUnclamped() > WIDE_SCREEN_START_DELTA; }

bool Utils::hasNotch() {
  // Compares the widths only: a safe area narrower than the screen means something cuts into its
  // sides.
  return !AboutEqual(engine::render::Screen::safeArea().width, static_cast<float>(engine::render::Screen::width()));
}

// ---- Text widths -------------------------------------------------------------------------------

int Utils::GetTextWidth(const std::string& text, const engine::ui::FontFace& font) {
  auto& measurer = engine::ui::TextMeasurer::instance();
  // Rounding each advance matters: three characters of 7.4 give 7 + 7 + 7 = 21, while the rounded
  // sum would be 22. Wrapping by font measures through here too, so both agree.
  int width = 0;
  // Character by character, each advance a whole pixel, as glyph tables give them.
  for (const auto& ch : characters(text))
    width += static_cast<int>(std::lround(measurer.width(ch, font)));
  return width;
}

std::string Utils::wrapAtWidthLimit(const engine::ui::FontFace& font, int widthLimit, const std::string& text,
                                    const std::string& lineBreak) {
  // Measures with bold and italic off, whatever the caller's font has, so the same text breaks at
  // the same places in each style. The lambda keeps its own copy of the font.
  engine::ui::FontFace normal = font;
  normal.bold = normal.italic = false;
  return wrapAtWidthLimit([normal](const std::string& t) { return GetTextWidth(t, normal); }, widthLimit, text,
                          lineBreak);
}

// ---- Sprites -----------------------------------------------------------------------------------

std::shared_ptr<const engine::render::Sprite> Utils::spriteFromTexture(
    const std::shared_ptr<const content::CachedTexture>& texture) {
  if (!texture || texture->spriteName.empty()) return nullptr;
  return engine::render::SpriteRegistry::instance().find(texture->spriteName);
}

std::shared_ptr<const engine::render::Sprite> Utils::spriteFromTexture(const std::string& name,
                                                                       const engine::render::Bitmap* texture) {
  if (!texture || texture->empty() || name.empty()) return nullptr;
  auto& registry = engine::render::SpriteRegistry::instance();
  registry.registerBitmap(name, *texture);
  return registry.find(name);
}

// ---- Colours and saved lists -------------------------------------------------------------------

engine::Color Utils::toColor(collectibles::ContentCategory category) {
  using collectibles::ContentCategory;
  switch (category) {
    case ContentCategory::COMMON: return engine::Color::rgb(0xF9D364);  // 249, 211, 100
    case ContentCategory::RARE: return engine::Color::rgb(0x57A1E0);  // 87, 161, 224
    case ContentCategory::EPIC: return engine::Color::rgb(0xD75CFF);  // 215, 92, 255
    case ContentCategory::PREMIUM: return engine::Color::rgb(0x444444);  // 68, 68, 68
    // A category without a colour of its own shows white.
    default: return engine::Color::white();
  }
}

collectibles::PremiumColorDictionary Utils::toPremiumColorDictionary(const std::vector<std::string>& list) {
  collectibles::PremiumColorDictionary dict;
  for (const auto& text : list) {
    std::string first, second;
    // An entry that does not split in two is skipped, but one with an unreadable colour is kept as
    // NONE, so its key is still present.
    if (!splitEntry(text, first, second)) continue;
    // Add keeps the first value of a repeated key.
    dict.Add(parseIntOrZero(first),
             collectibles::parsePremiumColor(second).value_or(collectibles::PremiumColor::NONE));
  }
  return dict;
}

int Utils::convertLegacyStampCollection(data::Collections& collections,
                                        const std::vector<std::shared_ptr<data::LocationContext>>& rooms) {
  using data::Location;
  struct Legacy {
    Location room;
    int threshold;
  };
  static constexpr Legacy kLegacy[] = {
      {Location::HOTSPRINGS, 180}, {Location::BISTRO, 220},       {Location::COUNTRY_CROSSING, 360},
      {Location::BAYOU, 400},      {Location::ROAD_TRIP, 420},    {Location::DISCO, 440},
      {Location::PLAZA_NUEVA, 580}, {Location::HOPS_AND_BARREL, 720}, {Location::CLUB_VELVET, 900},
      {Location::LAVOS, 980},
  };
  int completed = 0;
  for (const auto& legacy : kLegacy) {
    auto it = std::find_if(rooms.begin(), rooms.end(),
                           [&](const auto& r) { return r && r->location() == legacy.room; });
    // A room that is not in the list cannot count as completed.
    if (it == rooms.end()) continue;
    // Reaching the threshold is enough: 220 for BISTRO counts, 219 does not.
    if (collections.getStampProgress(static_cast<int>((*it)->location())) >= legacy.threshold) ++completed;
  }
  // The old progress is dropped once counted, so the returned number is all that remains of it and
  // the caller has to use it.
  collections.stampProgress.clear();
  return completed;
}

int Utils::convertLegacyStampCollection() {
  auto* catalogue = content::DownloadManager::instance();
  static const std::vector<std::shared_ptr<data::LocationContext>> none;
  return convertLegacyStampCollection(data::UserInfo::instance().collections,
                                      catalogue ? catalogue->locations() : none);
}

// ---- Bounce ------------------------------------------------------------------------------------

namespace {
// The handle tells whether the object still lives; the id lets a new bounce cancel the old tween.
struct RunningBounce {
  engine::Handle<GameObject> object;
  int tweenId = 0;
};
// By object; an entry whose object went is dropped at the next bounce (its tween died with it,
// without the completion that would have removed the entry).
std::map<const GameObject*, RunningBounce>& runningBounceAnimations() {
  static std::map<const GameObject*, RunningBounce> table;
  return table;
}
}  // namespace

// Sets the object to a fraction of returnScale and lets it spring back, with at most one recorded
// tween per object. The sound plays before the object check, so a null or dead object is still
// heard.
engine::TweenHandle Utils::bounce(GameObject* object, engine::Vector3 returnScale, bool sound, float bounceFromScale) {
  if (sound) SoundManager::playSound(SoundManager::Sound::BOUNCE);
  if (!object || !object->alive()) return {};
  auto& table = runningBounceAnimations();
  // Cleared before the lookup, since a new object may sit at a dead one's address and would
  // otherwise match its entry.
  std::erase_if(table, [](const auto& e) { return !e.second.object; });
  if (auto it = table.find(object); it != table.end()) {
    // Two tweens on one object would both write its scale.
    engine::Tween::cancel(it->second.tweenId);
    table.erase(it);
  }
  // A returnScale of 1 with bounceFromScale 0.8 starts at 0.8, overshoots 1 and settles there by
  // the end of the 0.75 seconds.
  object->rectTransform().setLocalScale(
      {returnScale.x * bounceFromScale, returnScale.y * bounceFromScale, returnScale.z * bounceFromScale});
  auto tween = engine::Tween::scale(object, returnScale, 0.75f).setEase(engine::Ease::OutElastic);
  // An id of 0 means no tween started; recording it would leave isBouncing() true with no
  // completion to clear it.
  if (tween.id() == 0) return tween;
  table[object] = RunningBounce{object, tween.id()};
  engine::Handle<GameObject> handle = object;
  // The key is only compared, never dereferenced, so it may outlive the object.
  tween.setOnComplete([handle, key = static_cast<const GameObject*>(object)] {
    auto& t = runningBounceAnimations();
    if (auto it = t.find(key); handle && it != t.end()) t.erase(it);
  });
  return tween;
}

bool Utils::isBouncing(const GameObject* object) {
  auto& table = runningBounceAnimations();
  auto it = table.find(object);
  // The handle check covers entries left behind by a destroyed object until the next bounce()
  // removes them.
  return it != table.end() && it->second.object;
}

// ---- Timing ------------------------------------------------------------------------------------

void Utils::testSpeed(const std::string& tag, const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  if (action) action();
  // steady_clock is not moved by changes to the system time. The cast cuts off fractions, so 1.9
  // ms is logged as 1.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  engine::Log::info("{} Execution Time: {} ms", tag, ms.count());
}

}  // namespace com::ostrevan::ui
