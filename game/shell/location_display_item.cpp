/*
 * Draws one lobby room on a reusable tile and handles taps on it. `init` hands the tile a room and
 * subscribes it to player and scroll events; `bindUI` then redraws frame, name, lock, picture and
 * event icons from that room, and runs again when the level or VIP tier changes. Scrolling only
 * rescales the tile, by its distance from the scroll position. A tap scrolls to an off-centre tile
 * first, and on the centred one shows the lock, goes through the lobby or opens the card
 * selection.
 */
#include "game/shell/location_display_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/conditions.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/events/event_icon_display.h"
#include "game/events/event_manager.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/scroll_rect_snap.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::ui::SoundManager;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kLockedTint{0.53f, 0.53f, 0.53f, 1.0f};
constexpr Color kDownloadTint{0.10196f, 0.10196f, 0.10196f, 1.0f};

Color toColor(const com::ostrevan::data::ColorContext& c) { return Color{c.r, c.g, c.b, c.a}; }

void setShown(const engine::Handle<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

bool stampTurnedIn(const LocationContext& room) {
  // Stamp collections count from zero and locations from one: location 1 has index 0. Location 0
  // gives -1 and so has no stamp.
  int index = static_cast<int>(room.location()) - 1;
  if (index < 0) return false;
  return UserInfo::instance().Stamps().getOrCreateContextByLocationIndex(index).done();
}

void playSoundAdvanced(SoundManager::Sound sound, float volume) {
  if (SoundManager* sm = SoundManager::instance()) sm->playSoundAdvanced(sound, volume, 1.0f);
}

/// Pops an object from a share of its size back to its scale, with the bounce sound.
void bounce(GameObject* object, float from) {
  if (!object) return;
  // A second tap during the bounce restarts it from the small size instead of leaving two scale
  // tweens on one object.
  engine::Tween::cancel(object);
  object->rectTransform().setLocalScale({from, from, 1.0f});
  engine::Tween::scale(object, 1.0f, 0.5f).setEase(engine::Ease::OutElastic);
  SoundManager::playSound(SoundManager::Sound::BOUNCE);
}

}  // namespace

LocationDisplayItem::~LocationDisplayItem() = default;

void LocationDisplayItem::onDestroy() { subscribeToEvents(false); }

void LocationDisplayItem::subscribeToEvents(bool subscribe) {
  // `init` comes through here for every room the tile is given, so this guard is what keeps a
  // reused tile at one listener per event.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& user = UserInfo::instance();
  if (subscribe) {
    engine::Handle<LocationDisplayItem> self(this);
    user.UserInfoUpdatedEvent.add(this, [self](UserInfo::UserInfoData data) {
      // A new level can unlock the room, and a full update may contain one; other kinds of user
      // data do not cause a redraw.
      if (self && (data == UserInfo::UserInfoData::ALL || data == UserInfo::UserInfoData::LEVEL)) self->bindUI();
    });
    user.VipTierUpEvent.add(this, [self](data::VIPTier) {
      if (self) self->bindUI();
    });
    if (auto* scroll = scrollRectContainer.get())
      _scrollListener = scroll->onValueChanged().addListener([self](engine::Vector2) {
        MainLobby* lobby = MainLobby::instance();
        if (self && lobby && lobby->initialShowFinished() && lobby->showing()) self->bindHorizonScale();
      });
  } else {
    if (UserInfo::hasInstance()) {
      user.UserInfoUpdatedEvent.remove(this);
      user.VipTierUpEvent.remove(this);
    }
    if (auto* scroll = scrollRectContainer.get()) scroll->onValueChanged().removeListener(_scrollListener);
    _scrollListener = 0;
  }
}

int LocationDisplayItem::shownRoomCount() const {
  MainLobby* lobby = MainLobby::instance();
  // Without a lobby the count is 1, which makes `horizonScaleFor` return the plain centre scale.
  return lobby ? static_cast<int>(lobby->activeLocations().size()) : 1;
}

void LocationDisplayItem::init(std::shared_ptr<LocationContext> room) {
  gameObject()->setActive(true);
  // Subscribing comes before the check for a missing room, so an event may reach a tile that has
  // none; `bindUI` therefore checks again.
  subscribeToEvents(true);
  _locationContext = std::move(room);
  if (!_locationContext) return;
  int n = shownRoomCount();
  // Puts the tile on the same 0 to 1 range as the scroll view's normalized position: index 2 of 5
  // rooms sits at 2 / 4 = 0.5. A single room takes 0, which also avoids dividing by zero.
  _myHorizPos = n >= 2 ? static_cast<float>(_locationContext->currentDisplayIndex()) / static_cast<float>(n - 1) : 0.0f;
  MainLobby* lobby = MainLobby::instance();
  if (lobby && lobby->initialShowFinished() && lobby->showing()) bindHorizonScale();
  // Clears what a reused tile showed for its former room. `bindUI` sets the new picture within
  // this same call, and `setLevelBackground` then hides the spinner turned on here.
  if (auto* picture = backgroundImage.get()) {
    if (auto* image = picture->getComponent<engine::ui::Image>()) image->setSprite("");
  }
  setShown(previewLoadingSpinner, true);
  setShown(lockIcon, false);
  bindUI();
}

void LocationDisplayItem::bindUI() {
  // Each part below is set both ways, shown or hidden, because the tile may still carry the look
  // of another room or of this room before it was unlocked.
  if (!_locationContext) return;
  const LocationContext& room = *_locationContext;
  // Frame: the room's two colours, and the glow of a VIP room.
  bool vip = room.isVip();
  setShown(_vipEffectImage, vip);
  if (vip) widgets::setColor(_vipEffectImage.get(), toColor(room.vipGlowColor()));
  if (stampTurnedIn(room)) {
    setShown(_pawStamp, true);
    widgets::setColor(_pawStamp.get(), toColor(room.frameColor()));
  } else {
    setShown(_pawStamp, false);
  }
  setShown(titleImage, false);
  setShown(locationNameText, true);
  gameObject()->setName(MainLobby::tileName(room));
  // Escaped so that markup characters in a room's name are printed and not read as tags.
  widgets::setText(locationNameText.get(), engine::ui::RichText::escape(room.name()));
  if (auto* frame = frameImage.get())
    if (auto* image = frame->getComponent<engine::ui::Image>()) image->setSprite(frameSpriteFor(room));
  RebindAllEventIcons();
  // The lock goes before the picture: `lockLevel` chooses the tint, and `setLevelBackground`
  // leaves it alone while the room is locked.
  lockLevel(room.isLocked());
  // Built-in rooms draw their picture from their colours; a downloaded room would take its
  // textures from the file cache, which lends nothing yet, so it is drawn the same way.
  setLevelBackground(pictureSpriteFor(room));
  setShown(downloadNotif, false);
}

bool LocationDisplayItem::showsEventIcon(com::ostrevan::events::EventContext& event, const LocationContext& room) {
  data::Condition* condition = event.activeCondition();
  double now = data::Condition::nowUnixMs();
  // An end of zero or less means the condition has no end. With no active condition this is false,
  // so the icon stays hidden even for a player who holds the tier.
  bool endsInFuture = condition && (condition->EndUtc() <= 0 || condition->EndUtc() > now);
  bool met = condition && condition->isActiveAndMet();
  auto* progress = event.getProgress();
  bool unfinished = progress && !progress->completelyFinished();
  bool tierHeld = UserInfo::instance().VipTier() >= room.unlockVipTier();
  // Holding the room's tier is enough without meeting the condition, and the other way round, but
  // an event with no progress record or a finished one is hidden in both cases.
  return unfinished && endsInFuture && (tierHeld || met);
}

void LocationDisplayItem::RebindAllEventIcons() {
  std::vector<com::ostrevan::events::EventContext*> events;
  if (_locationContext)
    events = com::ostrevan::events::EventManager::instance().getEventsByLocation(_locationContext->location());
  // Events beyond the tile's slots are not shown.
  for (std::size_t i = 0; i < _eventIcons.size(); ++i) {
    // Slot and event are paired by index before the visibility check, so a hidden event leaves a
    // gap and the next one does not move up. The room is dereferenced only when there are events,
    // and without a room the list is empty.
    auto* slot = _eventIcons[i].get();
    if (!slot) continue;
    bool shown = false;
    if (i < events.size() && events[i]) {
      slot->init(*events[i]);
      shown = showsEventIcon(*events[i], *_locationContext);
    }
    slot->gameObject()->setActive(shown);
  }
}

std::string LocationDisplayItem::requirementText(const LocationContext& room) {
  // The tier is named only while it is what locks the room; otherwise the text is the level, such
  // as "Level 12", even for a VIP room.
  if (room.isTierLocked())
    return "VIP " + com::ostrevan::data::VipExtensions::toColorTaggedString(room.unlockVipTier()).value_or("");
  return "Level " + std::to_string(room.unlockLevel());
}

void LocationDisplayItem::lockLevel(bool shouldLock) {
  if (!_locationContext) return;
  // Written for an unlocked room as well; the label is a child of the lock object, so it is hidden
  // along with it.
  widgets::setText(levelRequirementText.get(), requirementText(*_locationContext));
  setShown(lockIcon, shouldLock);
  widgets::setColor(backgroundImage.get(), shouldLock ? kLockedTint : Color::white());
}

void LocationDisplayItem::setLevelBackground(const std::string& sprite) {
  // White only for an unlocked room, otherwise this would wipe out the grey tint that marks the
  // lock.
  if (_locationContext && !_locationContext->isLocked()) widgets::setColor(backgroundImage.get(), Color::white());
  if (auto* picture = backgroundImage.get())
    if (auto* image = picture->getComponent<engine::ui::Image>()) image->setSprite(sprite);
  setShown(previewLoadingSpinner, false);
}

namespace {
std::string hex(const com::ostrevan::data::ColorContext& c) {
  // Clamping keeps every channel at two digits, so the six characters and the terminator fit the
  // buffer. A channel of 0.5 becomes 127.5, is rounded to 128 and prints as 80.
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return std::string(buf);
}
}  // namespace

std::string LocationDisplayItem::pictureSpriteFor(const LocationContext& room) {
  // The name carries all the drawing needs and must keep the pattern `registerRoomArt` registers:
  // room 3 with frame colour (1, 0.5, 0) starts "roomart_3_FF8000_". A negative location is
  // written as 0.
  return "roomart_" + std::to_string(std::max(0, static_cast<int>(room.location()))) + "_" + hex(room.frameColor()) +
         "_" + hex(room.frameBottomColor());
}

std::string LocationDisplayItem::frameSpriteFor(const LocationContext& room) {
  // No room number here, so rooms with the same two colours share one frame sprite.
  return "roomframe_" + hex(room.frameColor()) + "_" + hex(room.frameBottomColor());
}

float LocationDisplayItem::horizonScaleFor(int n, float p, float h) {
  if (n < 2) return CENTRE_SCALE;
  // With 5 rooms a centred tile gets (0.2 - 0) x 5 = 1 and scale 1.2. At distance 0.05 the share
  // is 0.75 and the scale 0.9. The next tile, 0.25 away, comes out negative and is held at 0.6, so
  // at 0.72.
  float share = (1.0f / static_cast<float>(n) - std::fabs(p - h)) * static_cast<float>(n);
  return CENTRE_SCALE * std::max(MIN_SCALE_SHARE, share);
}

float LocationDisplayItem::horizonScale() const {
  auto* scroll = scrollRectContainer.get();
  float p = scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
  return horizonScaleFor(shownRoomCount(), p, _myHorizPos);
}

void LocationDisplayItem::bindHorizonScale() {
  float s = horizonScale();
  gameObject()->rectTransform().setLocalScale({s, s, 1.0f});
}

void LocationDisplayItem::onClick() {
  if (!_locationContext) return;
  // This copy keeps the room alive through the calls below, even if one of them gives the tile
  // another room.
  auto room = _locationContext;
  auto* snap = snapScript.get();
  // An off-centre tile is only brought to the centre, locked or not; it takes another tap to act
  // on the room. Without a snap script the tile counts as centred.
  if (snap && snap->currentIndex != room->currentDisplayIndex()) {
    playSoundAdvanced(SoundManager::Sound::DAUB, 0.5f);
    snap->scrollToIndex(room->currentDisplayIndex(), false);
    return;
  }
  MainLobby* lobby = MainLobby::instance();
  // The lock is checked before the VIP branch, so a locked VIP room shows its lock and does not
  // ask the lobby to open it.
  if (room->isLocked()) {
    SoundManager::playSound(SoundManager::Sound::POP);
    showLockedLevelNotif();
    return;
  }
  if (room->isVip() && lobby && lobby->lobbyState() == MainLobby::LobbyState::NORMAL) {
    lobby->tryOpenLocation(room->location(), 0.0f);
    return;
  }
  engine::Handle<LocationDisplayItem> self(this);
  // Handed to the card selection as its callback. It may run after the tile is gone, hence the
  // handle, and it redraws whichever room the tile holds by then.
  auto refresh = [self] {
    if (self) self->bindUI();
  };
  // The card selection needs its room, so it is opened only through the round's hook; a
  // build without the round has nothing to open.
  if (auto& open = FeatureHooks::instance().openCardSelect) open(room, refresh);
  else com::ostrevan::ui::Utils::log("Lobby: no card selection to open");
}

void LocationDisplayItem::showLockedLevelNotif() {
  bounce(lockIcon.get(), 0.6f);
  // The padlock bounces on every tap, but the notice explains VIP tiers, so a room locked by level
  // does not show it, and a notice already up is not restarted.
  if (_notifShowing || !_locationContext || !_locationContext->isTierLocked()) return;
  GameObject* notice = lockNotif.get();
  if (!notice) return;
  widgets::setText(lockNotifText.get(), LOCK_NOTIF_TEXT);
  notice->setActive(true);
  _notifShowing = true;
  // Has to come before the new tweens start, so that a leftover fade or scale does not work
  // against them.
  engine::Tween::cancel(notice);
  widgets::setAlpha(notice, 0.0f);
  engine::Tween::alphaCanvas(notice, 1.0f, 0.5f);
  notice->rectTransform().setLocalScale({2.0f, 0.5f, 1.0f});
  engine::Tween::scale(notice, 1.0f, 0.5f).setEase(engine::Ease::OutBack);
  engine::Handle<LocationDisplayItem> self(this);
  // The fade-out waits 6 seconds on the same object, well past the half-second fade-in, so the
  // notice is gone about 6.5 seconds after the tap. The flag falls only in this completion; until
  // then further taps just bounce the padlock.
  engine::Tween::alphaCanvas(notice, 0.0f, 0.5f).setDelay(6.0f).setOnComplete([self] {
    if (!self) return;
    setShown(self->lockNotif, false);
    self->_notifShowing = false;
  });
}

// ---- Layout ----------------------------------------------------------------------------------

LocationDisplayItem* LocationDisplayItem::build(GameObject* parent) {
  using namespace screen;
  GameObject* tile = box(parent, "Tile", {0, 0}, {400, 520});
  auto* item = tile->addComponent<LocationDisplayItem>();

  GameObject* glow = box(tile, "VipGlow", {0, 0}, {456, 576});
  image(glow, "tile_glow");
  item->_vipEffectImage = glow;
  // The frame is one drawing in the room's colours, its name plate included.
  GameObject* frame = box(tile, "Frame", {0, 0}, {400, 520});
  // The frame covers the full 400 by 520 of the tile and takes the touches for the button added to
  // the tile at the end.
  image(frame, "")->setRaycastTarget(true);
  item->frameImage = frame;

  GameObject* picture = box(tile, "Picture", {0, 52}, {368, 384});
  image(picture, "");
  item->backgroundImage = picture;
  GameObject* spinner = box(tile, "LoadingSpinner", {0, 52}, {96, 96});
  image(spinner, "ring", false, colors::white);
  item->previewLoadingSpinner = spinner;
  // Sits in the same place as the text name below; `bindUI` hides this image and shows the text.
  GameObject* title = box(tile, "Title", {0, -186}, {368, 88});
  image(title, "");
  item->titleImage = title;

  GameObject* name = box(tile, "Name", {0, -186}, {352, 80});
  auto* nameText = text(name, "", kButton, true, colors::white);
  nameText->setResizeTextForBestFit(true);
  nameText->setResizeTextMinSize(24);
  nameText->setResizeTextMaxSize(static_cast<int>(kButton));
  item->locationNameText = name;

  // The lock: a padlock over the greyed picture with the requirement under it.
  GameObject* lock = box(tile, "Lock", {0, 60}, {368, 300});
  // Padlock, plate and requirement all hang under one object, so `lockLevel` switches them
  // together through `lockIcon`.
  image(box(lock, "Padlock", {0, 30}, {128, 152}), "tile_padlock");
  image(box(lock, "RequirementPlate", {0, -96}, {300, 64}), "tile_plate");
  GameObject* requirement = box(lock, "Requirement", {0, -96}, {288, 60});
  auto* requirementText = text(requirement, "", kBody, true, colors::accent);
  requirementText->setResizeTextForBestFit(true);
  requirementText->setResizeTextMinSize(20);
  requirementText->setResizeTextMaxSize(static_cast<int>(kBody));
  item->levelRequirementText = requirement;
  item->lockIcon = lock;
  lock->setActive(false);

  GameObject* paw = box(tile, "PawStamp", {150, 210}, {72, 72});
  image(paw, "daub", false);
  item->_pawStamp = paw;
  paw->setActive(false);

  // Up to three live events, side by side over the top-left of the frame.
  GameObject* icons = box(tile, "EventIcons", {-110, 236}, {180, 72});
  // The slots sit at -62, 0 and 62 in the row. `RebindAllEventIcons` goes by the size of this
  // list, so the count here is the limit of events a tile shows.
  for (int i = 0; i < 3; ++i)
    item->_eventIcons.emplace_back(
        com::ostrevan::events::EventIconDisplay::build(icons, "EventIcon" + std::to_string(i), -62.0f + 62.0f * i, 64));

  GameObject* download = box(tile, "DownloadNotif", {0, 52}, {368, 120});
  image(download, "rounded_16", true, Color{0, 0, 0, 0.7f});
  text(box(download, "Label", {0, 16}, {340, 48}), "TAP TO DOWNLOAD", kSmallPrint, true, colors::white);
  GameObject* update = box(download, "UpdateText", {0, -28}, {340, 40});
  text(update, "", kSmallPrint, false, colors::accent);
  item->updateText = update;
  item->downloadNotif = download;
  download->setActive(false);

  GameObject* notice = box(tile, "LockNotif", {0, 40}, {560, 360});
  // The group fades panel and message as one; `showLockedLevelNotif` animates its alpha from this
  // zero.
  notice->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  image(notice, "panel", true);
  GameObject* noticeText = box(notice, "Message", {0, 0}, {512, 320});
  auto* nt = text(noticeText, "", kSmallPrint, true, colors::textOnLight);
  nt->setResizeTextForBestFit(true);
  nt->setResizeTextMinSize(18);
  nt->setResizeTextMaxSize(static_cast<int>(kSmallPrint));
  item->lockNotif = notice;
  item->lockNotifText = noticeText;
  notice->setActive(false);

  engine::Handle<LocationDisplayItem> handle(item);
  tile->addComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onClick();
  });
  // The scroll view and snap script are not set here. The scroll view must be wired before the
  // first `init`, because the scroll listener is added only then and later calls skip that step.
  return item;
}

}  // namespace com::ostrevan::system
