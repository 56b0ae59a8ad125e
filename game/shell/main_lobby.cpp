/*
 * Runs the lobby screen: picks the rooms for the normal or the VIP half, keeps tiles for them, and
 * moves the tiles and the bottom bar in and out. Callbacks subscribed in start and dropped in
 * onDestroy lead to init for a rebuild or to show for the movement. init filters the rooms, lays
 * out the grid, then reuses tiles by position and makes those it lacks. switchLobbyState changes
 * the half first, then hides, rebuilds and shows again. tryOpenLocation builds on that switch and
 * ends in a tap on the room's tile.
 */
#include "game/shell/main_lobby.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "game/analytics/event_logger.h"
#include "game/analytics/experiment_manager.h"
#include "game/content/cache_manager.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/events/event_manager.h"
#include "game/shell/curtain.h"
#include "game/shell/error.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/lobby_banner.h"
#include "game/shell/lobby_switch_button.h"
#include "game/shell/location_display_item.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/scroll_rect_snap.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::Utils;
using Id = PopupManager::PopupId;
using State = MainGame::GameState;
using engine::GameObject;

namespace {

MainLobby* g_instance = nullptr;

constexpr engine::Color kNormalBarTint{0.1686f, 0.0f, 0.0f, 0.6156f};
constexpr engine::Color kVipBarTint{0.101f, 0.0f, 0.2452f, 0.6156f};
constexpr int kTutorialRoom = 15;

// Gives allRooms something to return by reference when there is no catalogue; the function-local
// static outlives every caller.
const MainLobby::RoomList& noRooms() {
  static const MainLobby::RoomList empty;
  return empty;
}

/// Rooms from the manifest that the lobby cannot draw sensibly are left out, with a log.
bool drawable(const LocationContext& room) {
  auto tier = static_cast<int>(room.unlockVipTier());
  // The comma operator runs the log call and then yields false, so the result does not depend on
  // what logError returns. The checks below use the same form.
  if (room.name().empty()) return Utils::logError("Lobby: a room without a name is left out"), false;
  if (room.unlockLevel() < 0) return Utils::logError("Lobby: a room with a negative unlock level is left out"), false;
  if (tier < static_cast<int>(data::VIPTier::BRONZE) || tier > static_cast<int>(data::VIPTier::BLACK_PLUS))
    return Utils::logError("Lobby: a room with an unknown VIP tier is left out"), false;
  return true;
}

}  // namespace

MainLobby* MainLobby::instance() { return g_instance; }

MainLobby::MainLobby() = default;
MainLobby::~MainLobby() = default;

void MainLobby::awake() { g_instance = this; }

void MainLobby::start() {
  subscribeToEvents(true);
  if (_lobbyBanner) _lobbyBanner->init(LobbyBanner::savedBannerContext());
  engine::Handle<MainLobby> self(this);
  // The first show waits one second, and _initialized stays false until then, so
  // onGameStateChanged ignores state changes that come earlier.
  Utils::leanSetTimeout(1.0f, [self] {
    if (!self) return;
    self->_initialized = true;
    self->show(true, false);
    // A popup may have opened before this timer fired. Its opening is replayed here, after
    // show(true), so that a popup that hides the lobby still does so.
    if (PopupManager* pm = PopupManager::instance()) {
      auto open = pm->openPopups();
      if (!open.empty() && open.front()) self->onPopupOpened(open.front()->context().popupId());
    }
  });
}

void MainLobby::onDestroy() {
  subscribeToEvents(false);
  // Cleared only while it still names this lobby, so a newer lobby whose awake has already run
  // keeps its place.
  if (g_instance == this) g_instance = nullptr;
}

void MainLobby::subscribeToEvents(bool subscribe) {
  // Makes repeated calls harmless: a second subscribe would otherwise add every callback twice,
  // and each rebuild or popup reaction would then run twice.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  PopupManager* pm = PopupManager::instance();
  MainGame* game = MainGame::instance();
  if (subscribe) {
    engine::Handle<MainLobby> self(this);
    if (pm) {
      // The callbacks hold a handle and test it before use, because an event can be raised once
      // the lobby is gone. Passing this as the key is what lets the remove calls below find them
      // again.
      pm->PopupOpenedEvent.add(this, [self](int id) {
        if (self) self->onPopupOpened(id);
      });
      pm->PopupClosedEvent.add(this, [self](int id) {
        if (self) self->onPopupClosed(id);
      });
    }
    if (game)
      game->StateChangedEvent.add(this, [self](State from, State to) {
        if (self) self->onGameStateChanged(static_cast<int>(from), static_cast<int>(to));
      });
    if (auto* catalogue = com::ostrevan::content::DownloadManager::instance())
      catalogue->LocationsUpdatedEvent.add(this, [self] {
        if (!self) return;
        self->init(self->allRooms(), true, true);
        // A new manifest may bring a new banner record.
        if (self->_lobbyBanner) self->_lobbyBanner->init(LobbyBanner::savedBannerContext());
      });
    // Newly active event content rebuilds the tiles only while the lobby is the current game
    // state. goToLastLocation is false here, so the row returns to its first tile.
    com::ostrevan::events::EventManager::instance().EventContentBecameActiveEvent.add(
        this, [self](com::ostrevan::events::EventContext&) {
          MainGame* g = MainGame::instance();
          if (self && g && g->state() == State::MAIN_LOBBY) self->init(self->allRooms(), true, false);
        });
  } else {
    // hasInstance is asked first so that teardown does not call instance() on a manager that is
    // not there.
    if (com::ostrevan::events::EventManager::hasInstance())
      com::ostrevan::events::EventManager::instance().EventContentBecameActiveEvent.remove(this);
    if (auto* catalogue = com::ostrevan::content::DownloadManager::instance())
      catalogue->LocationsUpdatedEvent.remove(this);
    if (pm) {
      pm->PopupOpenedEvent.remove(this);
      pm->PopupClosedEvent.remove(this);
    }
    if (game) game->StateChangedEvent.remove(this);
  }
}

// ---- Which rooms a half shows ----------------------------------------------------------------

MainLobby::RoomList MainLobby::filterLocations(const RoomList& rooms, LobbyState half, bool experimentActive,
                                               bool room15TurnedIn) {
  // Null entries are dropped and list order is kept. With the experiment off and room 15 turned
  // in, the normal half drops room 15, keeps the other rooms that are not VIP, and still takes 18
  // and 19 even though they are VIP; a VIP room 20 would be left to the VIP half.
  RoomList out;
  for (const auto& room : rooms) {
    if (!room) continue;
    int number = static_cast<int>(room->location());
    bool keep;
    if (half == LobbyState::VIP) {
      keep = room->isVip();
    } else if (experimentActive) {
      keep = room15TurnedIn ? !room->isVip() && number != kTutorialRoom : true;
    } else {
      bool vipShownHere = number == VIP_IN_NORMAL_A || number == VIP_IN_NORMAL_B;
      keep = (!room->isVip() && !(room15TurnedIn && number == kTutorialRoom)) || vipShownHere;
    }
    if (keep) out.push_back(room);
  }
  return out;
}

// The range test comes before the cast, so an id outside 0 to 56 never hides the lobby. Inside the
// range hiding is the default: a new popup that should sit on top of the lobby has to be added to
// the case list, and an id above 56 needs the bound raised as well.
bool MainLobby::hidesLobby(int id) {
  if (id < 0 || id > 56) return false;
  switch (static_cast<Id>(id)) {
    case Id::CARD_SELECT: case Id::COLLECTION_NOTIF: case Id::FTUX: case Id::LEVELUP: case Id::LOADING_AD:
    case Id::NO_POWERUPS: case Id::NO_TICKETS: case Id::POPUP_LOAD: case Id::WAITING_ROOM: case Id::TICKET_REWARD:
    case Id::CHEST_SPIN: case Id::INFO_NOTIF: case Id::BINGO_PLAYER_PROFILE: case Id::MINI_SHOP: case Id::ITEM_INFO:
    case Id::KEYS_HELP:
      return false;
    default:
      return true;
  }
}

std::string MainLobby::tileName(const LocationContext& room) {
  std::string name;
  // Read as unsigned char because std::isalnum is undefined for negative values, which bytes above
  // 127 would be where char is signed. "Bingo Academy" loses its space and gives
  // "Tile_BingoAcademy".
  for (unsigned char c : room.name())
    if (std::isalnum(c)) name.push_back(static_cast<char>(c));
  if (name.empty()) name = "Room" + std::to_string(static_cast<int>(room.location()));
  return "Tile_" + name;
}

bool MainLobby::shouldShowLobbySwitch() const {
  auto* catalogue = com::ostrevan::content::DownloadManager::instance();
  return catalogue && catalogue->hasVipRooms() && UserInfo::instance().VipTier() > data::VIPTier::BRONZE;
}

const MainLobby::RoomList& MainLobby::allRooms() const {
  auto* catalogue = com::ostrevan::content::DownloadManager::instance();
  return catalogue ? catalogue->locations() : noRooms();
}

bool MainLobby::room15TurnedIn() const {
  // The stamp contexts are indexed from zero while room numbers start at one, so room 15 is looked
  // up at index 14.
  return UserInfo::instance().Stamps().getOrCreateContextByLocationIndex(kTutorialRoom - 1).done();
}

// ---- Rebuilding ------------------------------------------------------------------------------

void MainLobby::init(const RoomList& rooms, bool force, bool goToLastLocation) {
  // Event locations are refreshed before any tile is initialised, so the tiles are built after the
  // update and not ahead of it.
  com::ostrevan::events::EventManager::instance().updateEventLocations();
  RoomList usable;
  for (const auto& room : rooms)
    if (room && drawable(*room)) usable.push_back(room);
  bool turnedIn = room15TurnedIn();
  bool experiment = com::ostrevan::analytics::ExperimentManager::GetExperimentValue(SHOW_VIP_IN_NORMAL_LOBBY);
  // The filter works on the drawable rooms only, and its result sets the order: entry i of
  // _activeLocations belongs to tile i and to display index i.
  _activeLocations = filterLocations(usable, _lobbyState, experiment, turnedIn);
  widgets::setColor(_bottomBarDarknessImage.get(), _lobbyState == LobbyState::VIP ? kVipBarTint : kNormalBarTint);
  if (auto* bg = _background.get())
    if (auto* image = bg->getComponent<engine::ui::Image>())
      image->setSprite(_lobbyState == LobbyState::VIP ? "lobby_background_vip" : "lobby_background");

  // Asked again on each rebuild until a picture has arrived, since a failed or missing texture
  // leaves _particlesInitialized false.
  if (!_particlesInitialized) requestParticleTexture();

  // Every room in the list is reset first, including those filtered out, so a room that drops out
  // of this half does not keep an old index. ReBindEventIcons takes a negative index to mean not
  // shown.
  for (const auto& room : rooms)
    if (room) room->setCurrentDisplayIndex(-1);
  // Places the tiles that already exist for the new count. Tiles made further down are not in the
  // list yet and place themselves in createLocationDisplayItem.
  layOutGrid(static_cast<int>(_activeLocations.size()));
  auto& prefs = platform::PreferenceStore::instance();
  for (std::size_t i = 0; i < _activeLocations.size(); ++i) {
    auto& room = _activeLocations[i];
    room->setCurrentDisplayIndex(static_cast<int>(i));
    if (static_cast<int>(room->location()) == kTutorialRoom && turnedIn) {
      if (i < _displayItems.size() && _displayItems[i]) _displayItems[i]->gameObject()->setActive(false);
      if (prefs.getInt(LAST_LOCATION_KEY, 0) == kTutorialRoom) prefs.deleteKey(LAST_LOCATION_KEY);
      continue;
    }
    // Existing tiles are given the new room instead of being destroyed, so the tile list grows to
    // the largest count shown so far. The loop below switches off the tiles past the end.
    if (i < _displayItems.size() && _displayItems[i]) _displayItems[i]->init(room);
    else createLocationDisplayItem(room);
  }
  for (std::size_t i = _activeLocations.size(); i < _displayItems.size(); ++i)
    if (_displayItems[i]) _displayItems[i]->gameObject()->setActive(false);

  auto* snap = _scrollRectSnap.get();
  if (!snap) return;
  snap->init(static_cast<int>(_activeLocations.size()), force);
  int last = static_cast<int>(prefs.getInt(LAST_LOCATION_KEY, 0));
  MainGame* game = MainGame::instance();
  // Coming back from a round, the row jumps to its place at once; otherwise it scrolls there.
  bool instant = game && (game->lastState() == State::IN_GAME || game->lastState() == State::ROUND_RESULTS);
  // The last room may belong to the other half or have been filtered out. Scrolling to it is
  // allowed only if it is in this half's list; otherwise the row goes to index 0.
  bool shown = std::any_of(_activeLocations.begin(), _activeLocations.end(),
                           [last](const auto& room) { return static_cast<int>(room->location()) == last; });
  if (last != 0 && goToLastLocation && shown) snap->scrollToLocation(static_cast<data::Location>(last), instant);
  else snap->scrollToIndex(0, instant);
}

void MainLobby::requestParticleTexture() {
  if (GameObject* particles = _lobbyParticles.get()) particles->setActive(false);
  auto* cache = com::ostrevan::content::CacheManager::instance();
  if (!cache) return;
  engine::Handle<MainLobby> self(this);
  cache->getLobbyParticleTexture([self](com::ostrevan::content::TexturePtr texture) {
    // Several requests can be under way when init runs repeatedly. The first texture to arrive is
    // used and sets the flag, and later ones stop here.
    if (!self || !texture || self->_particlesInitialized) return;
    if (auto* system = self->_lobbyParticleSystem.get()) system->sprite = texture->spriteName;
    if (GameObject* particles = self->_lobbyParticles.get()) particles->setActive(true);
    self->_particlesInitialized = true;
  });
}

void MainLobby::layOutGrid(int count) {
  GameObject* grid = _locationGrid.get();
  GameObject* view = _roomsView.get();
  if (!grid || !view) return;
  // One tile per step; the content is as wide as the view plus the steps, so that the
  // normalized positions i / (n - 1) put tile i in the middle.
  float viewWidth = view->rectTransform().sizeDelta().x;
  // With 5 tiles there are 4 steps: the content is the view width plus 2080, and the tiles sit at
  // -1040, -520, 0, 520 and 1040. The max keeps an empty list at zero steps, where -1 would make
  // the content narrower than the view.
  float steps = static_cast<float>(std::max(0, count - 1));
  grid->rectTransform().setSizeDelta({viewWidth + steps * TILE_SPACING, grid->rectTransform().sizeDelta().y});
  for (int i = 0; i < count && i < static_cast<int>(_displayItems.size()); ++i)
    if (auto* item = _displayItems[static_cast<std::size_t>(i)].get())
      item->gameObject()->rectTransform().setAnchoredPosition({(static_cast<float>(i) - steps * 0.5f) * TILE_SPACING, 0});
}

LocationDisplayItem* MainLobby::createLocationDisplayItem(std::shared_ptr<LocationContext> room) {
  GameObject* grid = _locationGrid.get();
  if (!grid) return nullptr;
  LocationDisplayItem* item =
      locationDisplayItemPrefab ? locationDisplayItemPrefab(grid) : LocationDisplayItem::build(grid);
  if (!item) return nullptr;
  item->scrollRectContainer = _scrollRectSnap ? _scrollRectSnap->scrollRect() : nullptr;
  item->snapScript = _scrollRectSnap;
  // A tile made while the lobby is hidden waits at nothing for the lobby's grow-in.
  if (!_showing) item->gameObject()->rectTransform().setLocalScale({0, 0, 1});
  // Appended before the position is worked out, because the tile's index is taken from the new
  // size of the list. The steps come from _activeLocations, so that list has to be final before
  // this is called; init fills it first. The formula must match the one in layOutGrid.
  _displayItems.emplace_back(item);
  int count = static_cast<int>(_activeLocations.size());
  float steps = static_cast<float>(std::max(0, count - 1));
  int index = static_cast<int>(_displayItems.size()) - 1;
  item->gameObject()->rectTransform().setAnchoredPosition({(static_cast<float>(index) - steps * 0.5f) * TILE_SPACING, 0});
  item->init(std::move(room));
  return item;
}

// ---- Showing and hiding ----------------------------------------------------------------------

void MainLobby::show(bool shouldShow, bool instant, float time, std::function<void()> onComplete) {
  // A request for the state the lobby is already in returns here, before any tween is touched, and
  // onComplete is not run.
  if (shouldShow == _showing) return;
  // Stops a slide still in progress, so that the old and the new tween do not both move the bar.
  engine::Tween::cancelByName("LobbyBottomBar");
  _initialShowFinished = false;
  _showing = shouldShow;
  float target = shouldShow ? BOTTOM_BAR_SHOWING_Y_POS : BOTTOM_BAR_HIDING_Y_POS;
  bool switchShown = shouldShowLobbySwitch();
  if (instant) {
    for (auto& item : _displayItems)
      if (item) {
        // Tiles are not all shown at full size: horizonScale gives the size for the tile's place
        // in the row, and hiding takes it to zero.
        float s = shouldShow ? item->horizonScale() : 0.0f;
        item->gameObject()->rectTransform().setLocalScale({s, s, 1.0f});
      }
    if (GameObject* bar = bottomBarRect.get()) {
      auto p = bar->rectTransform().anchoredPosition();
      bar->rectTransform().setAnchoredPosition({p.x, target});
    }
    _initialShowFinished = true;
    if (_lobbyBanner) _lobbyBanner->show(shouldShow, true);
    if (switchShown && _lobbySwitchButton) _lobbySwitchButton->show(shouldShow, true);
    if (onComplete) onComplete();
    return;
  }
  float duration = time > 0.0f ? time : (shouldShow ? 0.45f : 0.35f);
  // The bar's slide reports completion for the whole movement. By default it takes 0.35 s to hide
  // while the tiles need 0.25 s, so the tiles have shrunk by the time onComplete runs; a shorter
  // time would break that. Without a bar the callback runs at once, so callers are not left
  // waiting.
  if (GameObject* bar = bottomBarRect.get()) {
    engine::Tween::moveY(bar, target, duration)
        .setEase(engine::Ease::OutQuad)
        .setName("LobbyBottomBar")
        .setOnComplete(std::move(onComplete));
  } else if (onComplete) {
    onComplete();
  }
  GameObject* content = _content.get();
  // Tiles under inactive content are not animated. A lobby wired without a content object counts
  // as visible.
  if (!content || content->activeInHierarchy()) {
    engine::Handle<MainLobby> self(this);
    for (std::size_t i = 0; i < _displayItems.size(); ++i) {
      LocationDisplayItem* item = _displayItems[i].get();
      if (!item) continue;
      std::string name = "disp" + std::to_string(i);
      // The tween's name comes from the tile's index, such as "disp0", so a grow and a shrink of
      // the same tile replace each other.
      engine::Tween::cancelByName(name);
      float horizon = item->horizonScale();
      float from = shouldShow ? 0.0f : horizon, to = shouldShow ? horizon : 0.0f;
      item->gameObject()->rectTransform().setLocalScale({from, from, 1.0f});
      engine::Tween::scale(item->gameObject(), to, 0.25f)
          .setEase(engine::Ease::InOutQuad)
          .setName(name)
          .setOnComplete([self] {
            if (self) self->_initialShowFinished = true;
          });
    }
  }
  // Without tiles no scale tween would ever end and set the flag, so it is set here.
  if (_displayItems.empty()) _initialShowFinished = true;
  if (_lobbyBanner) _lobbyBanner->show(shouldShow, false);
  if (switchShown && _lobbySwitchButton) _lobbySwitchButton->show(shouldShow, false);
}

void MainLobby::activate(bool shouldActivate) {
  _activated = shouldActivate;
  // Rebuilt before the content is switched on, so that the tiles from an earlier state do not
  // appear first.
  if (shouldActivate) init(allRooms(), false, true);
  if (GameObject* content = _content.get()) content->setActive(shouldActivate);
}

void MainLobby::onPopupOpened(int id) {
  if (hidesLobby(id)) show(false, false, 0.25f);
}

void MainLobby::onPopupClosed(int id) {
  // Popups that never hid the lobby have nothing to bring back. ROUND_EARNINGS does hide it, but
  // its closing does not show it again.
  if (!hidesLobby(id) || id == static_cast<int>(Id::ROUND_EARNINGS)) return;
  PopupManager* pm = PopupManager::instance();
  // The lobby stays down while another popup is open or queued, so it does not flash up between
  // two of them.
  if (pm && (!pm->openPopups().empty() || !pm->queue().empty())) return;
  show(true, false, 0.5f);
}

void MainLobby::onGameStateChanged(int oldState, int newState) {
  if (static_cast<State>(newState) != State::MAIN_LOBBY || !_initialized) return;
  auto old = static_cast<State>(oldState);
  if (old == State::IN_GAME || old == State::ROUND_RESULTS) {
    com::ostrevan::analytics::EventLogger::instance().logCurrencyCheckpoint();
    // show does nothing when the lobby already counts as showing. The instant hide resets the
    // flag, the tiles and the bar, which lets the second call play the full entrance after a
    // round.
    show(false, true);
    show(true, false);
  }
  showVipLobbyUnlocked(0.5f);
}

// ---- Switching halves ------------------------------------------------------------------------

void MainLobby::switchLobbyState(LobbyState newState, std::function<void()> onComplete) {
  if (newState == _lobbyState) return;
  // Set before anything else, because init reads it to choose the rooms, the bar tint and the
  // background.
  _lobbyState = newState;
  _animatingLobbyTransition = true;
  LobbyStateAnimStartEvent.invoke();
  SoundManager::playSound(SoundManager::Sound::WOOSH);
  if (SoundManager* sm = SoundManager::instance()) sm->switchLobbyMusic();
  engine::Handle<MainLobby> self(this);
  // Runs at the end of either direction. The end event and then onComplete are called while
  // animatingLobbyTransition still returns true; the flag drops last.
  auto finish = [self, onComplete] {
    if (!self) return;
    self->LobbyStateAnimEndEvent.invoke();
    if (onComplete) onComplete();
    self->_animatingLobbyTransition = false;
  };
  // Meant to run while the lobby is hidden: createLocationDisplayItem then starts new tiles at
  // zero scale, ready for the next show.
  auto rebuild = [self] {
    if (!self) return;
    self->init(self->allRooms(), true, false);
    if (auto* snap = self->_scrollRectSnap.get())
      if (auto* scroll = snap->scrollRect()) scroll->setHorizontalNormalizedPosition(0.0f);
  };
  Curtain* curtain = Curtain::instance();
  if (newState == LobbyState::VIP) {
    // The tiles are rebuilt once they have shrunk, and grow back once the curtain is open as
    // well: whichever of the two ends last goes on, so neither can cut the other short.
    auto waiting = std::make_shared<int>(2);
    // Called once by the hide and once by the curtain. The count is shared because the lambda is
    // copied into both: the first call takes it from 2 to 1 and returns, the second reaches 0 and
    // goes on.
    auto opened = [self, finish, waiting] {
      if (!self || --*waiting > 0) return;
      SoundManager::playSound(SoundManager::Sound::WOOSH_REVERSE);
      self->show(true, false);
      finish();
    };
    show(false, false, 0.0f, [rebuild, opened] {
      rebuild();
      opened();
    });
    if (curtain) curtain->openCurtain(opened);
    else opened();
  } else {
    show(false, false);
    // Going back to the normal half, the rebuild waits for the closed curtain, and the tiles grow
    // 0.25 s after it. If there is no curtain the same steps run straight away.
    auto shut = [self, rebuild, finish] {
      if (!self) return;
      rebuild();
      SoundManager::playSound(SoundManager::Sound::WOOSH_REVERSE);
      Utils::leanSetTimeout(
          0.25f,
          [self, finish] {
            if (!self) return;
            self->show(true, false);
            finish();
          },
          self->gameObject());
    };
    if (curtain) curtain->closeCurtain(shut);
    else shut();
  }
  // The rebuild may still be pending at this point. Listeners that need the new room list should
  // wait for LobbyStateAnimEndEvent, which follows it.
  LobbyStateChangedEvent.invoke(newState);
}

// ---- Sending the player to a room ------------------------------------------------------------

void MainLobby::setInteractable(bool interactable) {
  _interactable = interactable;
  widgets::setInteractable(_roomsView.get(), interactable);
  widgets::setInteractable(bottomBarRect.get(), interactable);
}

// Needs a room that is not null and a row already showing the right half, since the tile is looked
// up among the current ones.
void MainLobby::openGoStep(std::shared_ptr<LocationContext> room) {
  if (PopupManager* pm = PopupManager::instance()) pm->closePopup(Id::CARD_SELECT);
  engine::Handle<LocationDisplayItem> tile;
  // Tiles left over from a longer list are switched off but can still hold their old room, so only
  // active tiles are matched.
  for (auto& item : _displayItems)
    if (item && item->gameObject()->activeSelf() && item->locationContext() == room) tile = item;
  if (auto* snap = _scrollRectSnap.get()) snap->scrollToLocation(room->location(), false);
  engine::Handle<MainLobby> self(this);
  // The half second gives the scroll time to bring the tile to the middle before it is tapped. If
  // no tile matched, the handle is empty and only the input lock is released.
  Utils::leanSetTimeout(0.5f, [self, tile] {
    if (self) self->setInteractable(true);
    if (tile) tile->onClick();
  });
}

void MainLobby::tryOpenLocation(data::Location location, float startDelay) {
  // Locked until the player has been taken to the room, so taps cannot interfere with the scroll
  // or the switch. The early exits unlock at once, while the successful path leaves it to the
  // timer in openGoStep.
  setInteractable(false);
  auto room = data::LocationContextExtensions::getContext(location);
  if (!room) {
    setInteractable(true);
    return;
  }
  // The room's own VIP flag and the player's tier above BRONZE decide; a player with any tier
  // reaches a VIP room here and meets its tier lock on the tile.
  if (room->isVip() && UserInfo::instance().VipTier() <= data::VIPTier::BRONZE) {
    // The room's name is escaped because the message is rich text, where a name containing markup
    // characters would be read as tags.
    Error::showMessage(
        "VIPs Only", engine::ui::RichText::escape(room->name()) + " is a VIP location! Increase your VIP level to play it!", "VIP Info",
        "Main Menu",
        [](Error*) {
          if (PopupManager* pm = PopupManager::instance()) pm->openPopup(Id::VIP);
        },
        nullptr, true, 1.0f);
    setInteractable(true);
    return;
  }
  engine::Handle<MainLobby> self(this);
  auto go = [self, room] {
    if (self) self->openGoStep(room);
  };
  // The room's VIP flag picks the half, so rooms 18 and 19, if VIP, are opened in the VIP half
  // even when the normal one shows them. openGoStep is passed as the switch's onComplete and so
  // runs on rebuilt tiles. startDelay applies only to a switch; in the right half the step starts
  // at once.
  if (!room->isVip() && _lobbyState == LobbyState::VIP) {
    Utils::leanSetTimeout(startDelay, [self, go] {
      if (self) self->switchLobbyState(LobbyState::NORMAL, go);
    });
  } else if (room->isVip() && _lobbyState == LobbyState::NORMAL) {
    Utils::leanSetTimeout(startDelay, [self, go] {
      if (self) self->switchLobbyState(LobbyState::VIP, go);
    });
  } else {
    go();
  }
}

void MainLobby::showVipLobbyUnlocked(float delay) {
  using Flag = UserInfo::UserFlags;
  auto& user = UserInfo::instance();
  if (!shouldShowLobbySwitch() || user.hasUserFlag(Flag::SHOW_VIP_LOBBY_BUTTON_NOTIF)) return;
  // Stored before the timer starts, so a second call during the delay finds the flag and does not
  // queue the message again.
  user.addUserFlag(Flag::SHOW_VIP_LOBBY_BUTTON_NOTIF);
  engine::Handle<MainLobby> self(this);
  Utils::leanSetTimeout(
      delay,
      [self] {
        if (!self) return;
        engine::GameObject* button = self->_lobbySwitchButton ? self->_lobbySwitchButton->rect() : nullptr;
        auto message = std::make_shared<InfoNotifMessage>();
        message->message =
            "NICE! <sprite name=\"Happy\"> You unlocked the <font=\"Dimbo Regular SDF\" material=\"Dimbo Gold "
            "Gradient\">VIP LOBBY </font>!\n<color=yellow>You can switch back and forth to it using this button!";
        message->squares.push_back({engine::Handle<engine::GameObject>(button), {-110.0f, -102.0f}, {265.0f, 265.0f}});
        message->messageBoxSize = {1272.0f, 372.0f};
        message->showArrow = true;
        message->arrowOnTop = true;
        message->transform = engine::Handle<engine::GameObject>(button);
        message->posOffset = {-105.0f, -230.0f};
        message->scaleDelta = 1.0f;
        message->containerXOffsetPos = -528.7f;
        InfoNotifPopup::queueMessage(message, false);
      },
      gameObject());
}

void MainLobby::ReBindEventIcons() {
  for (auto& item : _displayItems)
    if (item && item->locationContext() && item->locationContext()->currentDisplayIndex() >= 0)
      item->RebindAllEventIcons();
}

}  // namespace com::ostrevan::system
