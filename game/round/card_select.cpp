// The card-select popup: opening, binding a room, the entrance and exit, the play button, the
// blur under other popups and the tutorial. Moving between rooms is card_select_switching.cpp,
// the layout card_select_layout.cpp.

#include "game/round/card_select.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/analytics/event_logger.h"
#include "game/analytics/experiment_manager.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/cache_manager.h"
#include "game/content/download_context.h"
#include "game/content/download_manager.h"
#include "game/content/download_progress_popup.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select_widgets.h"
#include "game/round/ticket_bet_panel.h"
#include "game/shell/curtain.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/shop/no_tickets_popup.h"
#include "game/social/leaderboard_manager.h"
#include "game/social/leaderboard_popup.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using system::Ftux;
using system::MainGame;
using system::PopupManager;
using ui::SoundManager;
using ui::Utils;
namespace widgets = system::widgets;

namespace {
constexpr int kCardSelectId = static_cast<int>(PopupManager::PopupId::CARD_SELECT);

// Held in a function so that the list exists at first use, even when that happens during static
// initialisation.
CardSelect::RoomList& roomList() {
  static CardSelect::RoomList list;
  return list;
}

std::vector<CardSelect::RoomPtr> catalogueRooms() {
  std::vector<CardSelect::RoomPtr> rooms;
  // Rooms with a negative display index are left out, and the rest are ordered by that index.
  // Without a download manager the result is empty.
  if (auto* downloads = content::DownloadManager::instance())
    for (const auto& room : downloads->locations())
      if (room && room->currentDisplayIndex() >= 0) rooms.push_back(room);
  std::sort(rooms.begin(), rooms.end(),
            [](const auto& a, const auto& b) { return a->currentDisplayIndex() < b->currentDisplayIndex(); });
  return rooms;
}

bool vipLobby() {
  auto* lobby = system::MainLobby::instance();
  return lobby && lobby->lobbyState() == system::MainLobby::LobbyState::VIP;
}

void fade(engine::GameObject* owner, const engine::Handle<engine::GameObject>& group, float from, float to,
          float duration, float delay, engine::Ease ease, std::function<void()> onComplete = nullptr) {
  engine::GameObject* g = group.get();
  // If the group or the owner is missing, nothing is started and onComplete is never called, so
  // nothing essential should depend on it alone. The tween writes through a handle, which lets the
  // group disappear while the fade is running.
  if (!g || !owner) return;
  engine::Handle<engine::GameObject> handle = group;
  auto tween = engine::Tween::value(owner, from, to, duration, [handle](float v) {
                 if (auto* o = handle.get()) widgets::setAlpha(o, v);
               })
                   .setEase(ease)
                   .setDelay(delay);
  if (onComplete) tween.setOnComplete(std::move(onComplete));
}

void scaleTo(const engine::Handle<engine::GameObject>& object, float to, float duration, float delay, engine::Ease ease) {
  if (auto* o = object.get()) engine::Tween::scale(o, to, duration).setEase(ease).setDelay(delay);
}
void setScale(const engine::Handle<engine::GameObject>& object, float s) {
  if (auto* o = object.get()) o->rectTransform().setLocalScale({s, s, s});
}
}  // namespace

// ---- Rooms ---------------------------------------------------------------------------------

void CardSelect::setRoomList(RoomList list) { roomList() = std::move(list); }

// A list set through setRoomList wins over the lobby's rooms, and the download catalogue is used
// only when there is no lobby either.
std::vector<CardSelect::RoomPtr> CardSelect::activeLocations() {
  if (roomList()) return roomList()();
  if (auto* lobby = system::MainLobby::instance()) return lobby->activeLocations();
  return catalogueRooms();
}

bool CardSelect::isOnDevice(const data::LocationContext& room) {
  // A room that is not a downloaded level needs no package, so it counts as present without
  // looking at the registry or the cache.
  if (!room.isDownloadedLevel()) return true;
  if (auto record = content::DownloadContext::instance().locations().get(room.name()); record && record->downloaded())
    return true;
  // A room's package is kept in the file cache under the room's name: a package the cache
  // already holds counts as downloaded, whatever the registry last recorded.
  auto* cache = content::CacheManager::instance();
  return cache && cache->hasFile(room.name());
}

// Walks the display indexes from the one next to startIndex and returns the first room that can be
// entered, or -1. With 5 rooms, start 2 and direction 1 it tries 3 and then 4. Locked rooms, rooms
// not on the device and, outside the VIP lobby, VIP rooms are passed over.
int CardSelect::getNextUnlockedIndex(int startIndex, int direction) {
  // A direction of 0 would keep the loop on the same index forever.
  if (direction == 0) return -1;
  std::vector<RoomPtr> rooms = activeLocations();
  int count = static_cast<int>(rooms.size());
  bool vip = vipLobby();
  // The index counts display positions, not places in the list, so each one is looked up by
  // currentDisplayIndex; a position without a room is skipped. Indexes from the number of rooms
  // upwards are not tried.
  for (int i = startIndex + direction; i >= 0 && i <= count - 1; i += direction) {
    RoomPtr room;
    for (const auto& r : rooms)
      if (r && r->currentDisplayIndex() == i) room = r;
    if (!room) continue;
    if (room->isLocked() || !isOnDevice(*room) || (room->isVip() && !vip)) continue;
    return i;
  }
  return -1;
}

// ---- Opening -------------------------------------------------------------------------------

namespace {
void sayNotEnterable(const data::LocationContext& room) {
  system::Error::showMessage("UH OH!",
                             "<b>" + room.name() +
                                 "</b> isn't on your device yet, and it can't be downloaded right now.\n\n"
                                 "<color=#FFD23F>Please try again later!</color>",
                             "GOT IT!", "Cancel", nullptr, nullptr, true, 1.0f);
}
}  // namespace

void CardSelect::open(RoomPtr location, std::function<void()> onLocationDownloadComplete) {
  if (!location) return;
  // A room that is not on the device goes through download first, which calls open again once the
  // package is there.
  if (!isOnDevice(*location)) {
    download(std::move(location), std::move(onLocationDownloadComplete));
    return;
  }
  // Closing a room schedules the unloading of its stamp packages. It is called off before the
  // popup opens, so that the packages are not taken away from a room being shown again.
  engine::Tween::cancelByName(STAMP_UNLOAD_CALL);
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  manager->openPopup<CardSelect>(PopupManager::PopupId::CARD_SELECT,
                                 [location](CardSelect* popup) { popup->ready(location); });
}

void CardSelect::download(RoomPtr location, std::function<void()> onLocationDownloadComplete) {
  auto record = content::DownloadContext::instance().locations().get(location->name());
  auto* cache = content::CacheManager::instance();
  if (!record || !cache || record->url().empty()) {
    // Without a download record the room's package cannot be fetched: say so rather than
    // leaving the tap without an answer.
    sayNotEnterable(*location);
    return;
  }
  // Checked before anything is requested, so a full device gets the space message and no progress
  // popup.
  if (!cache->hasMinimumRequiredDiskSpace()) {
    content::CacheManager::showNotEnoughSpaceMessage("level");
    return;
  }
  // Runs when the progress popup reports the end, or directly when there is nothing to fetch. The
  // caller's refresh and the analytics entry come first, so both happen even if the room then
  // turns out not to be there.
  auto finished = [location, onLocationDownloadComplete] {
    if (onLocationDownloadComplete) onLocationDownloadComplete();
    analytics::EventLogger::instance().logLocationDownload(location->location());
    // Opened again only once the room is really there, so a download that left nothing behind
    // ends in the dialog instead of another download.
    if (isOnDevice(*location))
      open(location, nullptr);
    else
      sayNotEnterable(*location);
  };
  // The registered record: a finished download clears its "updated" mark and saves the registry.
  auto request = cache->downloadLevel(record, nullptr);
  if (!request) {
    // The cache already holds the current package: the download is as good as finished.
    finished();
    return;
  }
  std::string header = "<color=white>{0}</color> <color=yellow>{1}</color>";
  // Each placeholder is 3 characters long, which is the length passed to replace. A record marked
  // as updated reads "Updating", any other "downloading".
  header.replace(header.find("{0}"), 3, record->updated() ? "Updating" : "downloading");
  header.replace(header.find("{1}"), 3, location->name());
  content::DownloadProgressPopup::open(request, header, "You'll be able to play this level offline when it's done! (:",
                                       "Let's play!", entry::roomArtSprite(*location), finished);
}

void CardSelect::ready(RoomPtr location) {
  SoundManager::playSound(SoundManager::Sound::WOOSH);
  if (auto* group = Popup::canvasGroup()) widgets::setInteractable(group, true);
  // The bet panel is bound before the card panel because the card panel reads the current bet
  // index while drawing its stamps and chest. The play label needs both panels, and the arrows
  // need the room that init stores, so those two come last.
  if (auto* bets = ticketBetPanel.get()) bets->init(location);
  if (auto* cards = cardSelectPanel.get()) cards->init(location, true);
  entry::initStampBadge(stampProgressButton, location, true);
  init(location);
  onTicketBetChanged();
  bindUI();
}

void CardSelect::start() {
  // Subscribing waits for start, and the play label and arrows are brought up to date by ready,
  // not by an event.
  subscribeToEvents(true);
  float factor = wideFactor();
  // The distance grows only on screens clearly longer than 16:9. At 2400 by 1080 the ratio is 2.22
  // and the factor 1.25, so the distance is a quarter larger; at 1920 by 1080 the factor is 1 and
  // it stays as it is.
  _requiredDistance = REQUIRED_DISTANCE * (factor > 1.12f ? factor : 1.0f);
}

void CardSelect::onDestroy() { subscribeToEvents(false); }

float CardSelect::wideFactor() const {
  engine::Vector2 screen = engine::ui::Canvas::screenSize();
  // The longer side is divided by the shorter, so portrait and landscape give the same factor. A
  // screen without a size yields 1 and avoids a division by zero.
  float longSide = std::max(screen.x, screen.y), shortSide = std::min(screen.x, screen.y);
  if (shortSide <= 0) return 1.0f;
  return (longSide / shortSide) / (16.0f / 9.0f);
}

void CardSelect::init(RoomPtr location) {
  if (auto* vip = data::VipManager::instance()) vip->checkTierReset();
  _currentLocation = std::move(location);
  bindFrameUI();
  // Past this point comes the entrance, which plays once per opening. A later call only binds the
  // new room to the frame, until reset clears the flag.
  if (_initialized) return;
  // Blocks close and onPlayClick until the background has finished growing.
  _animating = true;
  if (auto* group = Popup::canvasGroup()) widgets::setAlpha(group, 1.0f);
  engine::Handle<CardSelect> self(this);
  animateBackground(true, 0.0f, [self] {
    CardSelect* popup = self.get();
    if (!popup) return;
    popup->_animating = false;
    // The lobby is hidden only now, when the room has grown over it; hiding it at the start would
    // leave nothing behind the growing picture.
    if (auto* lobby = system::MainLobby::instance()) lobby->show(false, true, 0, nullptr);
    if (auto* curtain = system::Curtain::instance()) curtain->show(false);
  });
  animateContent(true, 0.1f);
  _initialized = true;
  if (Ftux::shouldShow(Ftux::MessageFlags::CARD_SELECT_WELCOME)) {
    // The tutorial waits half a second for the content to settle, and the handle covers the case
    // that the popup is gone by then.
    Utils::leanSetTimeout(0.5f, [self] {
      if (self) self->showHelp();
    });
  }
}

void CardSelect::bindFrameUI() {
  const data::LocationContext* room = _currentLocation.get();
  if (!room) return;
  // Room colours are used fully opaque, whatever the room's data says about transparency.
  auto color = [](const data::ColorContext& c) { return engine::Color{c.r, c.g, c.b, 1.0f}; };
  entry::setShown(_vipGlowImage, room->isVip());
  if (room->isVip()) entry::setColor(_vipGlowImage, color(room->vipGlowColor()));
  if (titleText) {
    entry::setShown(titleText, true);
    entry::setText(titleText, room->name());
    entry::setText(titleShadow, room->name());
  }
  if (auto* f = frame.get()) {
    // The frame's gradient: the room's frame colour at the top, its bottom colour below.
    entry::setColor(frame, color(room->frameColor()));
    if (auto* bottom = f->find("Bottom")) widgets::setColor(bottom, color(room->frameBottomColor()));
  }
  if (auto* backdrop = _backdropImage.get()) {
    auto* image = backdrop->getComponent<engine::ui::Image>();
    // The backdrop's opacity belongs to the entrance and exit fades, so it is read before the art
    // is changed and put back afterwards.
    float alpha = image ? image->color().a : 1.0f;
    entry::showRoomArt(backdrop, *room);
    widgets::setColor(backdrop, engine::Color{1, 1, 1, alpha});
  }
  entry::setShown(titleImage, false);
  entry::setShown(titleShadow, static_cast<bool>(titleText));
  entry::initStampBadge(stampProgress, _currentLocation, false);
  if (!room->currentBannerText().empty()) {
    entry::setText(bannerText, room->currentBannerText());
    entry::setShown(banner, true);
  } else {
    entry::setShown(banner, false);
  }
  // Locations are numbered from 1 while the stamp contexts are looked up from 0, so location 1
  // uses context 0.
  bool done = data::UserInfo::instance().stamps.getOrCreateContextByLocationIndex(
                  static_cast<int>(room->location()) - 1).done();
  if (done) entry::setColor(_pawStamp, color(room->frameColor()));
  entry::setShown(_pawStamp, done);
}

// The price is the bet per card times the number of cards: a bet of 25 with 4 cards shows 100. It
// turns red when the balance is lower than that; a balance of exactly 100 stays white. If either
// panel is missing the price is 0.
std::string CardSelect::playLabel() const {
  int cost = 0;
  if (auto* bets = ticketBetPanel.get())
    if (auto* cards = cardSelectPanel.get()) cost = bets->currentTicketAmount() * cards->currentCards();
  bool short_ = data::UserInfo::instance().Tickets() < cost;
  return std::string("Play - <color=") + (short_ ? "#FF0000" : "#FFFFFF") + ">" + ui::Utils::groupThousands(cost) +
         "</color>";
}

void CardSelect::onTicketBetChanged() {
  if (!active()) return;
  entry::setText(playText, playLabel());
}

void CardSelect::bindUI() {
  // Without a room the index is -1, so the search to the left finds nothing and the one to the
  // right starts at position 0.
  int index = _currentLocation ? _currentLocation->currentDisplayIndex() : -1;
  entry::setShown(leftArrow, getNextUnlockedIndex(index, -1) != -1);
  entry::setShown(rightArrow, getNextUnlockedIndex(index, +1) != -1);
}

// ---- Entrance and exit ---------------------------------------------------------------------

void CardSelect::animateBackground(bool show, float delay, std::function<void()> onComplete) {
  // Runs the zoom between tile size and open size in either direction. Growing starts after the
  // given delay and shrinking 0.1 s later, which gives the frame a head start in fading back in
  // before the room becomes a tile again.
  if (_currentLocation) entry::showRoomArt(backgroundImage.get(), *_currentLocation);
  if (auto* backdrop = _backdropImage.get()) {
    if (_currentLocation) entry::showRoomArt(backdrop, *_currentLocation);
    widgets::setColor(backdrop, engine::Color{1, 1, 1, show ? 0.0f : 1.0f});
    // The screen-wide backdrop fades with the zoom: in as the room grows, out as it shrinks.
    engine::Handle<engine::GameObject> handle(backdrop);
    engine::Tween::value(gameObject(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, 0.25f, [handle](float v) {
      if (auto* o = handle.get()) widgets::setColor(o, engine::Color{1, 1, 1, v});
    })
        .setDelay(show ? delay : delay + 0.1f);
  }
  float d = show ? delay : delay + 0.1f;
  engine::GameObject* self = gameObject();
  if (auto* bg = background.get()) {
    engine::Handle<engine::GameObject> handle(bg);
    engine::Vector2 from = show ? TILE_SIZE : OPEN_SIZE, to = show ? OPEN_SIZE : TILE_SIZE;
    engine::Tween::value(self, from, to, 0.25f, [handle](engine::Vector2 v) {
      if (auto* o = handle.get()) o->rectTransform().setSizeDelta(v);
    })
        .setEase(engine::Ease::InOutQuad)
        .setDelay(d);
  }
  scaleTo(frame, show ? 1.0f : 0.33f, 0.25f, d, engine::Ease::InOutQuad);
  engine::Handle<CardSelect> popup(this);
  // The badge on the frame belongs to the tile look, so it returns for a normal exit. After play
  // it stays hidden.
  if (!show && !_playing) entry::setShown(stampProgress, true);
  engine::Handle<engine::GameObject> frameBadge = stampProgress;
  fade(self, frameCanvasGroup, show ? 1.0f : 0.0f, show ? 0.0f : 1.0f, 0.2f, show ? delay + 0.1f : delay,
       engine::Ease::InSine, show ? std::function<void()>([frameBadge] { entry::setShown(frameBadge, false); })
                                  : std::function<void()>());
  // The callback hangs on a separate timer, not on one of the tweens, because an exit after play
  // lasts longer than the zoom itself.
  if (onComplete)
    engine::Tween::delayedCall(self, _playing ? PLAY_EXIT_SECONDS : ENTRANCE_SECONDS, std::move(onComplete));
  if (_playing) {
    entry::setShown(banner, false);
    // Starts at 4.1 s, just after the 4 seconds in which showFrameBlur darkens the frame, and ends
    // at 4.35 s, before the popup is closed.
    fade(self, frameCanvasGroup, 1.0f, 0.0f, 0.25f, 4.1f, engine::Ease::Linear);
    fade(self, canvasGroup, 1.0f, 0.0f, 0.25f, 4.1f, engine::Ease::Linear);
  }
}

void CardSelect::animateContent(bool show, float delay) {
  engine::GameObject* self = gameObject();
  fade(self, arrowCanvasGroup, show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, show ? 0.5f : 0.25f, delay,
       engine::Ease::InOutQuad);
  fade(self, _boosterCanvasGroup, show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, show ? 0.5f : 0.25f, delay,
       engine::Ease::InOutQuad);
  // The parts grow in one after the other from the zero scale that reset gave them. With the delay
  // of 0.1 used by init, the cards start at 0.1 s, the bet panel at 0.2, the play button at 0.3,
  // and the close and stamp buttons at 0.4.
  if (show) {
    if (auto* cards = cardSelectPanel.get())
      engine::Tween::scale(cards->gameObject(), 1.0f, 0.25f).setEase(engine::Ease::OutBack).setDelay(delay);
    if (auto* bets = ticketBetPanel.get()) {
      bets->gameObject()->setActive(true);
      engine::Tween::scale(bets->gameObject(), 1.0f, 0.25f).setEase(engine::Ease::OutBack).setDelay(delay + 0.1f);
    }
    scaleTo(playButton, 1.0f, 0.25f, delay + 0.2f, engine::Ease::OutBack);
    scaleTo(closeButton, 1.0f, 0.25f, delay + 0.3f, engine::Ease::OutBack);
    scaleTo(stampProgressButton, 1.0f, 0.25f, delay + 0.3f, engine::Ease::OutBack);
    engine::Handle<CardSelect> popup(this);
    Utils::leanSetTimeout(delay + 0.3f, [popup] {
      // The resource check runs even if the popup has been closed in the meantime; only the help
      // button depends on it.
      data::UserInfo::instance().checkLowResources();
      if (popup) entry::setShown(popup->_helpButton, true);
    });
  } else {
    fade(self, contentCanvasGroup, 1.0f, 0.0f, 0.25f, delay, engine::Ease::InOutQuad);
    entry::setShown(_helpButton, false);
  }
}

void CardSelect::close() {
  // A close during the entrance or a second close during the exit is ignored, so two zooms never
  // run against each other.
  if (_animating) return;
  // The lobby comes back at once under the shrinking room. The curtain is left as it is: it
  // stands closed between rounds here, and showing it would hide the lobby and the waiting room.
  if (auto* lobby = system::MainLobby::instance()) lobby->show(true, true, 0, nullptr);
  SoundManager::playSound(SoundManager::Sound::WOOSH_REVERSE);
  _animating = true;
  // The exit leaves the popup over the screens behind it for a while (5.85 s after play, over
  // the starting round): it must not catch their taps.
  if (auto* group = Popup::canvasGroup()) widgets::setInteractable(group, false);
  entry::setShown(nextBackgroundImage, false);
  animateContent(false, 0.0f);
  engine::Handle<CardSelect> self(this);
  // The popup is really closed only in this callback. Its length depends on _playing, which is why
  // onPlayClick sets that flag before calling close.
  animateBackground(false, 0.0f, [self] {
    CardSelect* popup = self.get();
    if (!popup) return;
    popup->_animating = false;
    // Stamp packages of the room are let go a moment later unless the room opens again.
    std::weak_ptr<data::LocationContext> room = popup->_currentLocation;
    // The timer holds the room weakly, so it does not keep it alive. Nothing is unloaded unless
    // the game is in the main lobby at that moment, which spares the packages when a round has
    // started. The name lets open and the closing stamps popup cancel the call.
    Utils::leanSetTimeout(1.0f, [room] {
      auto r = room.lock();
      MainGame* game = MainGame::instance();
      if (!r || !game || game->state() != MainGame::GameState::MAIN_LOBBY) return;
      content::AssetBundleManager::Unload(r->stampsBundleName(), true);
      content::AssetBundleManager::Unload(r->postcardBundleName(), true);
    }).setName(STAMP_UNLOAD_CALL);
    popup->Popup::close();
  });
}

// Puts the popup back to the state the entrance starts from: the whole group transparent, its
// inner groups opaque, the blurs and arrows' neighbours out of sight and the growing parts at
// scale zero. Clearing _initialized is what makes the next init play the entrance again.
void CardSelect::reset() {
  _playing = false;
  _initialized = false;
  _dragStarted = false;
  _dragging = false;
  if (auto* group = Popup::canvasGroup()) widgets::setAlpha(group, 0.0f);
  for (auto* g : {canvasGroup.get(), contentCanvasGroup.get(), frameCanvasGroup.get()})
    if (g) widgets::setAlpha(g, 1.0f);
  for (auto* g : {_frameBlurCanvasGroup.get(), _boosterCanvasGroup.get(), _blurCanvasGroup.get()})
    if (g) widgets::setAlpha(g, 0.0f);
  entry::setColor(_frameBlurImage, engine::Color::white());
  if (auto* cards = cardSelectPanel.get()) cards->gameObject()->rectTransform().setLocalScale({0, 0, 0});
  if (auto* bets = ticketBetPanel.get()) bets->gameObject()->rectTransform().setLocalScale({0, 0, 0});
  setScale(closeButton, 0);
  setScale(playButton, 0);
  setScale(stampProgressButton, 0);
  entry::setShown(nextBackgroundImage, true);
  entry::setShown(stampProgress, true);
  if (auto* bets = ticketBetPanel.get()) bets->reset();
  Popup::reset();
}

// ---- Play ----------------------------------------------------------------------------------

void CardSelect::onPlayClick() {
  // The _animating test also guarantees that the close call below is not turned away, which would
  // leave _playing set with the popup still open.
  if (_animating || _playing || !_currentLocation) return;
  MainGame* game = MainGame::instance();
  // A round already on its way (a second tap, a tap during the hand-over) starts nothing.
  if (game && game->state() != MainGame::GameState::MAIN_LOBBY) return;
  // A finished leaderboard is shown first; the round waits for the next press.
  if (auto* leaderboards = social::LeaderboardManager::instance(); leaderboards && leaderboards->isCompleteAndCanShow()) {
    social::LeaderboardPopup::open(nullptr, true);
    return;
  }
  TicketBetPanel* bets = ticketBetPanel.get();
  CardSelectPanel* cards = cardSelectPanel.get();
  if (!bets || !cards) return;
  int cost = bets->currentTicketAmount() * cards->currentCards();
  // Checked before anything changes, so a player short of tickets keeps the popup open and usable
  // behind the shop popup. A balance equal to the cost is enough.
  if (data::UserInfo::instance().Tickets() < cost) {
    SoundManager::playSound(SoundManager::Sound::ERROR);
    shop::NoTicketsPopup::open();
    return;
  }
  SoundManager::playSound(SoundManager::Sound::ACHIEVEMENT);
  // Set before close, because the exit animation reads it to choose the longer timing and to keep
  // the frame badge hidden.
  _playing = true;
  if (game) game->startBingoGame(_currentLocation, cards->currentCards(), bets->currentTicketAmount(), bets->isMaxBet());
  entry::setShown(stampProgress, false);
  close();
  showFrameBlur(true, nullptr);
}

// ---- Other popups over this one ------------------------------------------------------------

void CardSelect::subscribeToEvents(bool subscribe) {
  // Repeated calls with the same value do nothing, so a handler is not added twice.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& profile = data::UserInfo::instance();
  PopupManager* popups = PopupManager::instance();
  TicketBetPanel* bets = ticketBetPanel.get();
  CardSelectPanel* cards = cardSelectPanel.get();
  if (!subscribe) {
    // The handlers capture this directly, so they have to be removed before the popup is
    // destroyed; otherwise the next event would call into a dead object.
    profile.UserInfoUpdatedEvent.remove(this);
    if (bets) bets->BetChangedEvent.remove(this);
    if (cards) cards->CardAmountChangedEvent.remove(this);
    if (popups) {
      popups->PopupOpenedEvent.remove(this);
      popups->PopupClosedEvent.remove(this);
    }
    return;
  }
  profile.UserInfoUpdatedEvent.add(this, [this](data::UserInfo::UserInfoData data) {
    // Other profile changes do not affect the label, whose colour depends on the ticket balance.
    if (data == data::UserInfo::UserInfoData::TICKETS || data == data::UserInfo::UserInfoData::ALL)
      onTicketBetChanged();
  });
  if (bets) bets->BetChangedEvent.add(this, [this] { onTicketBetChanged(); });
  if (cards) cards->CardAmountChangedEvent.add(this, [this] { onTicketBetChanged(); });
  if (popups) {
    popups->PopupOpenedEvent.add(this, [this](int id) { onPopupOpened(id); });
    popups->PopupClosedEvent.add(this, [this](int id) { onPopupClosed(id); });
  }
}

namespace {
// These popups leave the room visible behind them. The card-select popup is on the list itself, so
// its own opening and closing do not blur it.
bool leavesUnblurred(int id) {
  using Id = PopupManager::PopupId;
  for (Id quiet : {Id::CARD_SELECT, Id::FTUX, Id::LOADING_AD, Id::POPUP_LOAD, Id::WAITING_ROOM, Id::INFO_NOTIF,
                   Id::ITEM_INFO})
    if (id == static_cast<int>(quiet)) return true;
  return false;
}
}  // namespace

void CardSelect::onPopupOpened(int popupId) {
  if (!active() || leavesUnblurred(popupId)) return;
  engine::Handle<CardSelect> self(this);
  // The content is hidden only when the blur fully covers it, so its disappearance is not seen. If
  // showBlur has no room or blur image it returns without the callback, and the content stays
  // visible.
  showBlur(true, [self] {
    if (self) self->showContent(false, true);
  });
}

void CardSelect::onPopupClosed(int popupId) {
  if (!active() || leavesUnblurred(popupId)) return;
  // After the stamps popup the content returns at once, without asking what else is open or
  // queued, and a pending unload of the room's stamp packages is called off.
  if (popupId == static_cast<int>(PopupManager::PopupId::STAMPS)) {
    showContent(true, true);
    showBlur(false, nullptr);
    engine::Tween::cancelByName(STAMP_UNLOAD_CALL);
    return;
  }
  PopupManager* popups = PopupManager::instance();
  if (!popups) return;
  int open = 0;
  for (auto* p : popups->openPopups())
    if (p && p != this) ++open;
  // The blur stays while another popup is open or waiting in the queue, which avoids a flash of
  // the room between two popups.
  if (open == 0 && popups->queue().empty()) {
    // The content comes back before the blur starts to fade, so it shows through as the blur
    // clears.
    showContent(true, true);
    showBlur(false, nullptr);
  }
}

void CardSelect::showBlur(bool shouldShow, std::function<void()> onComplete) {
  engine::GameObject* self = gameObject();
  if (shouldShow) {
    if (!_currentLocation || !_blurImage) return;
    entry::showRoomArt(_blurImage.get(), *_currentLocation);
    entry::setColor(_blurImage, engine::Color{0.55f, 0.55f, 0.6f, 1.0f});
    // Starting from the current opacity keeps the picture from jumping when a fade is reversed
    // halfway.
    float from = widgets::alpha(_blurCanvasGroup.get());
    fade(self, _blurCanvasGroup, from, 1.0f, 0.25f, 0.0f, engine::Ease::OutQuad, std::move(onComplete));
    return;
  }
  float from = _blurCanvasGroup ? widgets::alpha(_blurCanvasGroup.get()) : 0.0f;
  fade(self, _blurCanvasGroup, from, 0.0f, 0.25f, 0.0f, engine::Ease::InQuad, std::move(onComplete));
}

void CardSelect::showFrameBlur(bool shouldShow, std::function<void()> onComplete) {
  engine::GameObject* self = gameObject();
  if (!shouldShow) {
    float from = widgets::alpha(_frameBlurCanvasGroup.get());
    fade(self, _frameBlurCanvasGroup, from, 0.0f, 0.25f, 0.0f, engine::Ease::InQuad, std::move(onComplete));
    return;
  }
  if (!_currentLocation || !_frameBlurImage) return;
  entry::showRoomArt(_frameBlurImage.get(), *_currentLocation);
  engine::Handle<engine::GameObject> image = _frameBlurImage;
  // Darkens the frame picture from full brightness to a quarter over 4 seconds: at the half-way
  // value 0.5 each channel is 1 - 0.375 = 0.625, at the end 0.25. The opacity rises over the same
  // time.
  engine::Tween::value(self, 0.0f, 1.0f, 4.0f, [image](float v) {
    if (auto* o = image.get()) widgets::setColor(o, engine::Color{1 - 0.75f * v, 1 - 0.75f * v, 1 - 0.75f * v, 1});
  });
  float from = widgets::alpha(_frameBlurCanvasGroup.get());
  fade(self, _frameBlurCanvasGroup, from, 1.0f, 4.0f, 0.0f, engine::Ease::OutQuad, std::move(onComplete));
}

void CardSelect::showContent(bool shouldShow, bool instant) {
  // A fade still running would keep writing its own opacity over the new one, so it is stopped
  // first, also for an instant change.
  engine::Tween::cancel(_showTweenId);
  float target = shouldShow ? 1.0f : 0.0f;
  engine::GameObject* group = contentCanvasGroup.get();
  if (!group) return;
  if (instant) {
    widgets::setAlpha(group, target);
    return;
  }
  engine::Handle<engine::GameObject> handle(group);
  _showTweenId = engine::Tween::value(gameObject(), widgets::alpha(group), target, 0.25f, [handle](float v) {
                   if (auto* o = handle.get()) widgets::setAlpha(o, v);
                 })
                     .setEase(engine::Ease::InOutQuad)
                     .id();
}

// ---- Tutorial ------------------------------------------------------------------------------

void CardSelect::showHelp() {
  bool twoCards = analytics::ExperimentManager::GetExperimentValue("FTUX_TWO_CARDS_ON");
  int n = twoCards ? 2 : 1;
  engine::Handle<CardSelect> self(this);
  auto message = [](std::string text, Ftux::Position position, const engine::Handle<engine::GameObject>& anchor,
                    std::function<void()> done) {
    Ftux::FtuxMessage m;
    m.message = std::move(text);
    m.position = position;
    // Set on all four messages, since they share this helper.
    m.bypassSkip = true;
    m.arrowPos = anchor;
    m.onComplete = std::move(done);
    return m;
  };
  // Only the two-card introduction points at the count: a single card needs no choosing.
  Ftux::queueMessage(message("Choose how many cards to play! Let's start with " + std::to_string(n) + ".",
                             Ftux::Position::TOP, twoCards ? _step0Ftux : engine::Handle<engine::GameObject>{},
                             [self, n] {
                               if (self)
                                 if (auto* cards = self->cardSelectPanel.get()) cards->setCardCount(n);
                             }),
                     false);
  Ftux::queueMessage(message("Each card you buy has a colored stamp. <color=yellow>Daub the square to win the "
                             "stamp!</color>",
                             Ftux::Position::BOTTOM, _step1Ftux, nullptr),
                     false);
  Ftux::queueMessage(message("Boost your cards to get more <color=yellow>stamps</color> and a <color=yellow>chest!</color>",
                             Ftux::Position::TOP, _step2Ftux,
                             [] { Ftux::markComplete(Ftux::MessageFlags::CARD_SELECT_WELCOME); }),
                     false);
  Ftux::queueMessage(message("When ready, press play!", Ftux::Position::TOP, _step3Ftux, nullptr), false);
}

namespace {
// The initialiser runs during static initialisation and exists for its side effects: it registers
// the builder for this popup id and fills the hook through which other code opens the popup
// without including this class.
const bool kRegistered = [] {
  PopupManager::registerPopup(PopupManager::PopupId::CARD_SELECT, &CardSelect::build);
  system::FeatureHooks::instance().openCardSelect = [](CardSelect::RoomPtr room, std::function<void()> refresh) {
    CardSelect::open(std::move(room), std::move(refresh));
  };
  return true;
}();
}

}  // namespace com::ostrevan::round
