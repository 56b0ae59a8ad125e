/*
 * Runs the lobby scene's state machine and the session services that hang on it. Each switch ends
 * the old state, starts the new one, announces the pair and asks for a connection check. A round
 * moves from the lobby through the waiting room into play, and leaving play tears down the round
 * object and its sound set shortly afterwards. Deferred and server callbacks hold a handle to the
 * component instead of a bare pointer, because they can fire after it is gone. Waking must come
 * before starting: it loads the saved records that later calls read, while starting enters the
 * lobby and finishes the login.
 */
#include "game/shell/main_game.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "game/round/games_generated_save_context.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/login.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "game/data/location_sound_context.h"
#include "game/shell/uuid_manager.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::ui::Utils;
using engine::DateTime;
using engine::TimeSpan;

namespace {
// Set on waking and cleared on destruction, so callers get null outside that span and have to test
// for it.
MainGame* g_instance = nullptr;
constexpr const char* kPushSettingsKey = "PushNotificationSettings";

platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
// Entries may be unset, so each call in this file tests the entry first; an unset one skips that
// step.
FeatureHooks& hooks() { return FeatureHooks::instance(); }
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// generated-save class. Destroying a unique_ptr needs the complete type, so defaulting them in the
// header would break files that include only that header.
MainGame::MainGame() = default;
MainGame::~MainGame() = default;

MainGame* MainGame::instance() { return g_instance; }

void MainGame::awake() {
  g_instance = this;
  Utils::setDefaultOwner(this);
  // Popups and rounds are created as roots of the lobby's scene, so they go when it goes.
  if (engine::Scene* scene = gameObject()->scene()) engine::SceneManager::setActiveScene(scene);
  // A first start sounds: effects, voice and the countdown on, music at three quarters; a
  // saved "Settings" then overwrites these.
  _playerSettingsContext._sfx = true;
  _playerSettingsContext._voice = true;
  _playerSettingsContext._countSound = true;
  _playerSettingsContext._musicMuted = false;
  _playerSettingsContext._musicVolume = 0.75f;
  _playerSettingsContext.load();
  // Created before any other component can ask for generated saves; the getter and setter further
  // down dereference this pointer without a test.
  _gamesGeneratedSaveContext = std::make_unique<com::ostrevan::round::GamesGeneratedSaveContext>();
  _gamesGeneratedSaveContext->load();
  // Start of the 24-hour span that needsReset() measures.
  _sessionStartDateTime = DateTime::utcNow();
  if (prefs().hasKey(kPushSettingsKey)) {
    // An unreadable record keeps the defaults; the saved text stays for a later version to read.
    std::string error = platform::json::readInto(_pushNotificationsContext, prefs().getString(kPushSettingsKey));
    if (!error.empty()) {
      engine::Log::warning("PushNotificationSettings could not be read ({}); using the defaults.", error);
      // Replaces whatever the failed read left in the record, so no half-read mix of fields stays
      // in use.
      _pushNotificationsContext = PushNotificationsContext("", false, false);
    }
  }
}

void MainGame::start() {
  if (Login* login = Login::instance()) login->hide();
  if (hooks().createPurchaseManager) hooks().createPurchaseManager();
  // Null until this point, which is why the pause and quit handlers test it: they can be called
  // before the component has started.
  _userInfo = &UserInfo::instance();
  subscribeToEvents(true);
  engine::Handle<MainGame> self(this);
  _backKeyListener = engine::input::EventSystem::addBackKeyListener([self] {
    if (self) self->onBackKey();
  });
  // The state is NONE until now, so this first switch records NONE as the last state, and the
  // lobby skips its after-round work.
  switchState(GameState::MAIN_LOBBY);
  _userInfo->finalizeLogin();
  PostLoginManager::instance().init();
  checkInternetStatus(nullptr, true);
  engine::Log::info("Crash report metadata: leaderboard_group_id = {}, using_staging_server = false",
                    _userInfo->Device());
}

void MainGame::onDestroy() {
  subscribeToEvents(false);
  // Zero means no listener was registered, as when the object is destroyed before it started.
  if (_backKeyListener) engine::input::EventSystem::removeBackKeyListener(_backKeyListener);
  // Clears the pointer only if it still refers to this object, so a newer instance that has
  // already woken stays reachable.
  if (g_instance == this) g_instance = nullptr;
}

void MainGame::subscribeToEvents(bool subscribe) {
  // Makes repeated calls harmless: a second subscribe would otherwise add a second listener, and
  // opening one event popup would then ask for two checks.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  PopupManager* popups = PopupManager::instance();
  if (subscribe) {
    if (popups)
      popups->PopupOpenedEvent.add(this, [this](int popupId) {
        if (popupId == static_cast<int>(PopupManager::PopupId::EVENT)) checkInternetStatus(nullptr, false);
      });
  } else if (popups) {
    popups->PopupOpenedEvent.remove(this);
  }
}

// ---- State machine -------------------------------------------------------------------------

void MainGame::switchState(GameState stateToStart) {
  if (stateToStart == _state) return;
  // The order matters to the handlers. Going from IN_GAME to MAIN_LOBBY, the round is ended first,
  // then the last state becomes IN_GAME and the state MAIN_LOBBY, and only then does the lobby
  // handler run, which reads the last state to see that a round was just played. Listeners are
  // told after both handlers are done. Switching to the current state returns early and announces
  // nothing.
  handleStateEnd(_state);
  _lastState = _state;
  _state = stateToStart;
  handleStateStart(_state);
  StateChangedEvent.invoke(_lastState, _state);
  checkInternetStatus(nullptr, false);
}

void MainGame::handleStateStart(GameState state) {
  switch (state) {
    case GameState::MAIN_LOBBY:
      handleMainLobbyState();
      break;
    case GameState::WAITING_ROOM:
    case GameState::IN_GAME:
      if (hooks().resetExpiredProgress) hooks().resetExpiredProgress();
      break;
    default:
      break;
  }
}

void MainGame::handleStateEnd(GameState state) {
  switch (state) {
    case GameState::MAIN_LOBBY:
      if (MainLobby* lobby = MainLobby::instance()) lobby->activate(false);
      break;
    case GameState::IN_GAME:
      handleEndOfRound();
      break;
    default:
      break;
  }
}

void MainGame::handleMainLobbyState() {
  if (hooks().resetExpiredProgress) hooks().resetExpiredProgress();
  if (auto* vip = com::ostrevan::data::VipManager::instance()) vip->checkTierReset();
  if (_lastState == GameState::IN_GAME || _lastState == GameState::ROUND_RESULTS) {
    // A restart demanded during a round waits for this return to the lobby. Session age isn't
    // tested here; a session past 24 hours restarts when the application resumes in the lobby.
    if (_needsForceRestart) {
      restart();
    } else {
      if (hooks().refreshMailbox) hooks().refreshMailbox();
      engine::Handle<MainGame> self(this);
      // The one-second delay is bound to this game object, and the handle is tested again when it
      // fires.
      engine::Tween::delayedCall(gameObject(), 1.0f, [self] {
        if (self) self->offerUnlockBubbles();
      });
    }
  }
  if (MainLobby* lobby = MainLobby::instance()) lobby->activate(true);
}

void MainGame::offerUnlockBubbles() {
  MainLobby* lobby = MainLobby::instance();
  auto noPopupOpen = [] {
    PopupManager* pm = PopupManager::instance();
    // A missing popup manager counts as no popup open.
    return !pm || pm->openPopups().empty();
  };
  auto queue = [&](Ftux::MessageFlags flag, engine::GameObject* anchor, engine::Vector2 highlight,
                   engine::Vector2 bubble, const char* text) {
    auto message = std::make_shared<InfoNotifMessage>();
    message->message = text;
    message->messageBoxSize = bubble;
    message->posOffset = {0.0f, 170.0f};
    message->transform = engine::Handle<engine::GameObject>(anchor);
    message->scaleDelta = 1.0f;
    message->containerXOffsetPos = 456.1f;
    message->arrowOnTop = false;
    message->showArrow = true;
    message->squares.push_back({engine::Handle<engine::GameObject>(anchor), {0.0f, 20.0f}, highlight});
    // The flag is captured by value because the message outlives this function. The bubble is
    // marked as seen when it closes, not when it is queued, so one that was never closed can be
    // offered again.
    message->onClose = [flag] { Ftux::markComplete(flag); };
    InfoNotifPopup::queueMessage(message, false);
  };
  engine::GameObject* userButton = lobby ? lobby->userDisplayButton() : nullptr;
  if (noPopupOpen() && hooks().hasNewUnlockedAvatar && hooks().hasNewUnlockedAvatar() &&
      Ftux::shouldShow(Ftux::MessageFlags::FIRST_UNLOCKED_AVATAR))
    queue(Ftux::MessageFlags::FIRST_UNLOCKED_AVATAR, userButton, {439.2f, 315.1f}, {1132.8f, 281.3f},
          "You unlocked a new <color=yellow>avatar</color>!");
  if (noPopupOpen() && hooks().hasNewUnlockedDaub && hooks().hasNewUnlockedDaub() &&
      Ftux::shouldShow(Ftux::MessageFlags::FIRST_UNLOCKED_DAUB))
    queue(Ftux::MessageFlags::FIRST_UNLOCKED_DAUB, userButton, {439.2f, 315.1f}, {1132.8f, 281.3f},
          "You unlocked a new <color=yellow>daubber</color>!");
  int level = _userInfo ? _userInfo->level : 0;
  // Allows one of the two level bubbles per visit. A level 5 player who has seen neither meets
  // both level tests, gets the leaderboards bubble now, and is offered the teams bubble after a
  // later round.
  bool leaderboardQueued = false;
  if (noPopupOpen() && level >= 3 && Ftux::shouldShow(Ftux::MessageFlags::UNLOCKED_LEADERBOARDS)) {
    queue(Ftux::MessageFlags::UNLOCKED_LEADERBOARDS, lobby ? lobby->leaderboardButton() : nullptr,
          {359.14f, 315.1f}, {1132.8f, 324.7f},
          "You unlocked <color=yellow>Leaderboards</color>!\nCheck it out for more chances to win prizes!");
    leaderboardQueued = true;
  }
  if (!leaderboardQueued && noPopupOpen() && level >= 5 &&
      Ftux::shouldShow(Ftux::MessageFlags::UNLOCKED_TEAMS_BUDDIES))
    queue(Ftux::MessageFlags::UNLOCKED_TEAMS_BUDDIES, lobby ? lobby->teamButton() : nullptr, {359.14f, 315.1f},
          {1132.8f, 324.7f},
          "You unlocked <color=yellow>Teams & Buddies</color>! Check it out to get a buddy or select a team to "
          "increase your chance at winning prizes!");
}

void MainGame::handleEndOfRound() {
  MainLobby* lobby = MainLobby::instance();
  if (lobby && lobby->lobbyState() == MainLobby::LobbyState::VIP) {
    if (hooks().showVipRoundBackground) hooks().showVipRoundBackground(true);
    if (hooks().hideVipTransition) hooks().hideVipTransition();
  }
  engine::GameObject* round = hooks().roundControllerObject ? hooks().roundControllerObject() : nullptr;
  if (!round) return;
  // The round is switched off at once but destroyed 0.1 seconds later, followed by its sound set.
  // The round handle covers the object being destroyed by something else in the meantime, and the
  // round is destroyed even if this component has gone.
  if (hooks().deactivateRound) hooks().deactivateRound();
  engine::Handle<engine::GameObject> roundHandle(round);
  engine::Handle<MainGame> self(this);
  engine::Tween::delayedCall(gameObject(), 0.1f, [self, roundHandle] {
    if (engine::GameObject* r = roundHandle.get()) engine::destroy(r);
    MainGame* game = self.get();
    if (!game) return;
    if (game->_currentLocation)
      com::ostrevan::content::AssetBundleManager::Unload(game->_currentLocation->audioBundleName(), true);
    game->_currentSoundContext.reset();
  });
}

// ---- Rounds --------------------------------------------------------------------------------

void MainGame::startBingoGame(std::shared_ptr<LocationContext> location, int cards, int betPerCard, bool maxBet) {
  if (!location) return;
  switchState(GameState::WAITING_ROOM);
  _currentLocation = location;
  setSoundContext(location);
  engine::Handle<MainGame> self(this);
  auto onReady = [self, location, cards, betPerCard, maxBet] {
    MainGame* game = self.get();
    if (!game) return;
    // The round starts 0.75 seconds after the waiting room reports ready. Both callbacks look the
    // component up again, since it can be destroyed during either wait. The state changes before
    // the round is set up, so IN_GAME listeners run before initRound.
    Utils::leanSetTimeout(0.75f, [self, location, cards, betPerCard, maxBet] {
      MainGame* g = self.get();
      if (!g) return;
      g->switchState(GameState::IN_GAME);
      if (hooks().initRound) hooks().initRound(*location, cards, betPerCard, maxBet);
    });
  };
  if (hooks().openWaitingRoom) hooks().openWaitingRoom(onReady);
  prefs().setInt("lastLocation", static_cast<int>(location->location()));
}

void MainGame::setSoundContext(std::shared_ptr<LocationContext> location, bool fallbackTried) {
  auto* downloads = com::ostrevan::content::DownloadManager::instance();
  // Finds a room by its number in the download manager's list; returns null when there is no
  // manager or no match.
  auto findRoom = [downloads](int number) -> std::shared_ptr<LocationContext> {
    if (!downloads) return nullptr;
    for (const auto& room : downloads->locations())
      if (room && static_cast<int>(room->location()) == number) return room;
    return nullptr;
  };
  std::shared_ptr<LocationContext> room = location;
  // A downloaded room can borrow another room's sounds. The alternate is tried first, then the
  // alternate's fallback; if neither is in the list, the room keeps its own bundle. The location
  // passed in must not be null.
  if (room->isDownloadedLevel() && room->alternateSoundContext() != room->location()) {
    auto alternate = findRoom(static_cast<int>(room->alternateSoundContext()));
    if (!alternate) alternate = findRoom(static_cast<int>(room->alternateSoundContextFallback()));
    if (alternate) room = alternate;
  }
  auto sound = com::ostrevan::content::AssetBundleManager::loadSoundContext(room->audioBundleName(),
                                                                            room->isDownloadedLevel());
  if (!sound) {
    // Room 1's set is the one every build ships. Tried once: without it the round plays
    // without a room sound set.
    if (fallbackTried) {
      engine::Log::warning("No room sound set could be loaded; playing without one.");
      _currentSoundContext.reset();
      return;
    }
    auto first = findRoom(1);
    if (!first) {
      _currentSoundContext.reset();
      return;
    }
    // Passing true limits this to one further attempt: if room 1 fails to load as well, the call
    // ends in the branch above instead of recursing again.
    setSoundContext(first, true);
    return;
  }
  _currentSoundContext = std::move(sound);
}

// ---- Connection check ----------------------------------------------------------------------

void MainGame::checkInternetStatus(std::function<void(InternetStatus)> onComplete, bool force) {
  Utils::log("Checking internet status..");
  DateTime now = DateTime::utcNow();
  TimeSpan since{now.ticks - _lastInternetCheckDateTime.ticks};
  // Zero ticks means the server has not answered yet, so nothing can be reused. The absolute value
  // covers a device clock that was set back: 40 seconds after an answer gives about 0.67 minutes
  // and reuses the status, while a clock moved back two hours gives 120 and asks again. Reuse
  // calls onComplete immediately and raises no event.
  if (!force && _lastInternetCheckDateTime.ticks != 0 &&
      std::abs(since.totalMinutes()) < static_cast<double>(MAX_INTERNET_CHECK_MINUTES)) {
    if (onComplete) onComplete(_internetStatus);
    return;
  }
  // Taken when the request is sent, so the event reports the status from before the request, even
  // if another check answers in between.
  InternetStatus before = _internetStatus;
  engine::Handle<MainGame> self(this);
  com::ostrevan::server::OstrevanWebServices::instance().checkConnection(
      [self, before, onComplete](const com::ostrevan::server::MessageResponse&, DateTime serverTime) {
        MainGame* game = self.get();
        if (!game) return;
        DateTime deviceNow = DateTime::utcNow();
        game->_lastInternetCheckDateTime = deviceNow;
        // Both times are compared in UTC, so the time zone has no effect. Server 20:00 against
        // device 07:00 on the same day is 13 hours, over the limit of 12, and gives
        // CONNECTED_TIME_WIZARD; a difference of exactly 12 still counts as normal.
        double hours = std::abs(TimeSpan{serverTime.toUniversalTime().ticks - deviceNow.ticks}.totalHours());
        game->_internetStatus = hours > SERVER_TIME_MAX_DIFF_HOURS ? InternetStatus::CONNECTED_TIME_WIZARD
                                                                   : InternetStatus::CONNECTED_NORMAL;
        if (onComplete) onComplete(game->_internetStatus);
        // Tested again because onComplete may have destroyed this component.
        if (self) self->InternetStatusChangedEvent.invoke(before, self->_internetStatus);
      },
      [self, before, onComplete](const std::string&, const std::string&, com::ostrevan::server::MessageResponse::ErrorID) {
        MainGame* game = self.get();
        if (!game) return;
        // The time of the last answer is left alone, so a failure does not start a new reuse
        // minute.
        game->_internetStatus = InternetStatus::NO_INTERNET;
        if (onComplete) onComplete(game->_internetStatus);
        if (self) self->InternetStatusChangedEvent.invoke(before, self->_internetStatus);
      });
}

// ---- Restart -------------------------------------------------------------------------------

bool MainGame::needsReset() const {
  // Keeps a running restart from being asked for twice. The session age comes from the device
  // clock, so changing that clock changes the result.
  if (_restarting) return false;
  TimeSpan session{DateTime::utcNow().ticks - _sessionStartDateTime.ticks};
  return session.totalHours() >= RESET_SESSION_HOURS || _needsForceRestart;
}

void MainGame::resetGame() { restart(); }

void MainGame::restart() {
  if (_restarting) return;
  // Set once and not cleared in this class, so later calls do nothing for the rest of this
  // object's life.
  _restarting = true;
  _needsForceRestart = false;
  // Additive loading keeps the present scenes, including this component's, loaded while "Reset"
  // comes in.
  _loadSceneOp = engine::SceneManager::loadSceneAsync("Reset", engine::LoadSceneMode::Additive);
}

// ---- Saved records -------------------------------------------------------------------------

void MainGame::savePushNotificationSettings() {
  prefs().setString(kPushSettingsKey, platform::json::write(_pushNotificationsContext));
}

void MainGame::setGameGeneratedSaveData(int cards, int bet,
                                        std::optional<com::ostrevan::round::GameGeneratedSaveContext> save) {
  _gamesGeneratedSaveContext->setData(cards, bet, std::move(save));
  _gamesGeneratedSaveContext->save();
}

std::optional<com::ostrevan::round::GameGeneratedSaveContext> MainGame::getGameGeneratedSaveData(int cards,
                                                                                                  int bet) const {
  return _gamesGeneratedSaveContext->getData(cards, bet);
}

// ---- Application events --------------------------------------------------------------------

void MainGame::onBackKey() {
  // The back key quits from the lobby; elsewhere the screens on top take it.
  if (_state == GameState::MAIN_LOBBY) engine::Engine::requestQuit();
}

void MainGame::onApplicationPause(bool paused) {
  if (!_userInfo || !_userInfo->loggedIn()) return;
  if (paused) {
    _userInfo->save(false);
    return;
  }
  // On resume, a due restart happens only in the lobby. Coming back in the middle of a round after
  // 25 hours takes the other branch, which refreshes the mailbox and forces a check once the
  // post-login steps are complete.
  if (_state == GameState::MAIN_LOBBY && needsReset()) {
    restart();
  } else if (PostLoginManager::instance().complete()) {
    if (hooks().refreshMailbox) hooks().refreshMailbox();
    checkInternetStatus(nullptr, true);
  }
}

void MainGame::onApplicationFocus(bool focused) {
  if (hooks().logAppFocus) hooks().logAppFocus(focused);
}

void MainGame::onApplicationQuit() {
  if (_userInfo) _userInfo->save(true);
}

void IOSReviewRequest::RequestReview() {
  engine::Log::info("Native iOS review request wasn't performed due to incompatible platform.");
}

}  // namespace com::ostrevan::system
