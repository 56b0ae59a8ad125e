/*
 * Builds a room's stamp badge and keeps it in step with the profile. build() lays out the children
 * and stores handles to the ones that change; init() must follow, since it supplies the room,
 * subscribes to profile updates and fills the badge in. From then on each collection change runs
 * bindUI() again, until onDestroy() unsubscribes. The stamp picture is drawn in code and
 * registered under a sprite name the first time it is asked for.
 */
#include "game/collectibles/stamp_progress_display.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::collectibles {

namespace widgets = system::widgets;

namespace {

// A postage stamp: a white square whose edges are bitten by round perforations.
engine::render::Sprite drawStamp() {
  constexpr int S = 128;
  constexpr float margin = 8.0f, hole = 6.0f;
  constexpr int holes = 7;
  engine::render::Bitmap bm(S, S);
  // (128 - 16) / 7 = 16 pixels per hole, which centres the holes at 16, 32 and so on up to 112
  // along an edge.
  const float step = (S - 2 * margin) / holes;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Distance inside the square's edge (negative outside), for a soft rim.
      float inside = std::min({px - margin, S - margin - px, py - margin, S - margin - py});
      // Coverage is the pixel centre's depth plus a half, clamped: a centre at 8.5 is 0.5 inside
      // and gives 1, one at 7.5 gives 0.
      float coverage = std::clamp(inside + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      // Nearest perforation on the nearest edge.
      auto along = [&](float t) { return margin + step * (std::round((t - margin) / step - 0.5f) + 0.5f); };
      // Starts far larger than any distance in the bitmap, so the first edge tested replaces it.
      // along() snaps a coordinate to the closest hole centre: 20.5 gives round(0.28) = 0, hence 8
      // + 16 * 0.5 = 16.
      float d = 1e9f;
      for (float ex : {margin, S - margin}) d = std::min(d, std::hypot(px - ex, py - along(py)));
      for (float ey : {margin, S - margin}) d = std::min(d, std::hypot(px - along(px), py - ey));
      // Cuts the hole with the same one-pixel ramp: nothing is left up to 5.5 from its centre,
      // half at 6, and all from 6.5.
      coverage *= std::clamp(d - hole + 0.5f, 0.0f, 1.0f);
      if (coverage > 0) bm.blend(x, y, {255, 255, 255, 255}, coverage);
    }
  engine::render::Sprite sprite;
  sprite.bitmap = std::make_shared<const engine::render::Bitmap>(std::move(bm));
  return sprite;
}

engine::Color toColor(const data::ColorContext& c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace

const char* StampProgressDisplay::stampSprite() {
  static const char* kName = "stamp_perforated";
  auto& registry = engine::render::SpriteRegistry::instance();
  // Registered only when the name is absent, so repeated calls are cheap and build() can call this
  // for each badge.
  if (!registry.find(kName)) registry.registerBuilder(kName, drawStamp);
  return kName;
}

void StampProgressDisplay::init(std::shared_ptr<data::LocationContext> room, bool shortText) {
  _locationContext = std::move(room);
  _shortText = shortText;
  // Does nothing when already subscribed, so init() can be called again to switch the badge to
  // another room. The room and text form are stored first because bindUI() reads both.
  subscribeToEvents(true);
  bindUI();
}

void StampProgressDisplay::subscribeToEvents(bool subscribe) {
  // Keeps one handler per badge and makes unsubscribing harmless when init() was never called.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& profile = data::UserInfo::instance();
  if (!subscribe) {
    profile.UserInfoUpdatedEvent.remove(this);
    return;
  }
  // The handler captures this, so it must be removed before the badge goes away; onDestroy() does
  // that.
  profile.UserInfoUpdatedEvent.add(this, [this](data::UserInfo::UserInfoData data) {
    if (data == data::UserInfo::UserInfoData::COLLECTIONS || data == data::UserInfo::UserInfoData::ALL) bindUI();
  });
}

void StampProgressDisplay::onDestroy() { subscribeToEvents(false); }

void StampProgressDisplay::bindUI() {
  const data::LocationContext* room = _locationContext.get();
  if (!room) return;
  // Progress is indexed from 0 while room locations count from 1, so location 1 reads index 0.
  const auto& progress =
      data::UserInfo::instance().stamps.getOrCreateContextByLocationIndex(static_cast<int>(room->location()) - 1);
  int n = progress.collectionCount();
  // Shows the series being collected, not those finished: with no turn-ins yet it reads 1.
  widgets::setText(_completionIndexText.get(),
                   "Series\n<size=+21>" + std::to_string(progress.turnInCount() + 1) + "</size>");
  widgets::setText(progressText.get(),
                   "<color=#FFD900>" + std::to_string(n) + "</color> / 8" + (_shortText ? "" : " STAMPS"));
  // The gauge shows n out of STAMP_COUNT, so 3 stamps fill 0.375 of it.
  if (auto* fill = fillImage.get()) {
    widgets::setColor(fill, toColor(room->frameColor()));
    if (auto* image = fill->getComponent<engine::ui::Image>())
      image->setFillAmount(static_cast<float>(n) / STAMP_COUNT);
  }
  // The darker of the two frame colours, so that the white star reads on every room.
  widgets::setColor(stampImage.get(), toColor(room->frameBottomColor()));
}

void StampProgressDisplay::onClick() {
  if (_shortText) {
    engine::GameObject* self = gameObject();
    // Shrinks at once and then springs back past full size, so every click starts the bounce from
    // the same scale.
    self->rectTransform().setLocalScale({0.6f, 0.6f, 0.6f});
    engine::Tween::scale(self, 1.0f, 0.25f).setEase(engine::Ease::OutBack);
  }
  ui::SoundManager::playSound(ui::SoundManager::Sound::DAUB);
}

StampProgressDisplay* StampProgressDisplay::build(engine::GameObject* parent, const char* name, float x, float y,
                                                  bool shortText) {
  using namespace system::screen;
  using engine::Color;
  const float w = shortText ? 320.0f : 440.0f, h = 96.0f;
  engine::GameObject* root = box(parent, name, {x, y}, {w, h});
  image(box(root, "Shadow", {0, -6}, {w + 8, h + 8}), "shadow", true);
  image(root, "pill", true, Color{0.10f, 0.04f, 0.20f, 0.82f})->setRaycastTarget(true);
  auto* display = root->addComponent<StampProgressDisplay>();

  // The stamp, in the room's colour with a white star: the same mark the cards carry.
  engine::GameObject* stamp = box(root, "Stamp", {-w / 2 + 52, 0}, {84, 84});
  image(stamp, stampSprite(), false, colors::white);
  engine::GameObject* inner = box(stamp, "Inner", {0, 0}, {54, 54});
  image(inner, "rounded_16", true, colors::white);
  image(box(inner, "Star", {0, 0}, {40, 40}), "star", false, colors::white);
  // The handle is to the inner square, so bindUI() recolours that alone and leaves the perforated
  // border and the star white.
  display->stampImage = inner;

  engine::GameObject* series = box(root, "Series", {-w / 2 + 136, 2}, {84, 88});
  auto* seriesText = text(series, "", 20, true, Color::rgb(0xE0D4F5));
  seriesText->setLineSpacing(0.8f);
  display->_completionIndexText = series;

  // The gauge area starts 178 from the left edge and stops 28 short of the right one. The short
  // badge gets 320 - 206 = 114 units and the long one 234, both centred at x = 75.
  const float gaugeX = -w / 2 + 178 + (w - 178 - 28) / 2, gaugeW = w - 178 - 28;
  engine::GameObject* count = box(root, "Progress", {gaugeX, 16}, {gaugeW, 44});
  text(count, "", shortText ? kSmallPrint + 2 : kSmallPrint, true, colors::white);
  display->progressText = count;
  engine::GameObject* gauge = box(root, "Gauge", {gaugeX, -22}, {gaugeW, 20});
  image(gauge, "pill", true, Color{0, 0, 0, 0.45f});
  engine::GameObject* fill = box(gauge, "Fill", {0, 0}, {gaugeW - 6, 14});
  auto* fillImage = image(fill, "pill", true, colors::accent);
  // The fill amount set by bindUI() shows only on a Filled image; it starts at 0 so the gauge is
  // empty until init().
  fillImage->setType(engine::ui::Image::Type::Filled);
  fillImage->setFillMethod(engine::ui::Image::FillMethod::Horizontal);
  fillImage->setFillAmount(0.0f);
  display->fillImage = fill;

  root->addComponent<engine::ui::Button>();
  // The listener holds a handle instead of the raw pointer, so a click after the badge is
  // destroyed does nothing.
  engine::Handle<StampProgressDisplay> handle(display);
  root->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onClick();
  });
  return display;
}

}  // namespace com::ostrevan::collectibles
