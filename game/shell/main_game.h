#pragma once
// The lobby scene's central component: which screen the game is on (lobby, waiting room,
// round, round results), the switches between them and their announcement, the state of the
// connection to the game server (with the device clock's test against the server's), the
// restart of the session through the scene "Reset", the start of a round, the saves on pause
// and quit, and a few small saved records that many features read.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/data/player_settings_context.h"

namespace com::ostrevan::data {
class UserInfo;
class LocationContext;
class LocationSoundContext;
}  // namespace com::ostrevan::data
namespace com::ostrevan::round {
class GamesGeneratedSaveContext;
class GameGeneratedSaveContext;
}  // namespace com::ostrevan::round


namespace com::ostrevan::system {

/// The push-notification settings, saved under "PushNotificationSettings" and sent to the
/// server inside the account update.
class PushNotificationsContext {
 public:
  PushNotificationsContext() = default;
  PushNotificationsContext(std::string token_, bool opt_out_, bool extra_)
      : token(std::move(token_)), opt_out(opt_out_), extra(extra_) {}

  std::string token;
  bool opt_out = false;
  bool extra = false;

  template <class V>
  void fields(V& v) {
    v("token", token);
    v("opt_out", opt_out);
    v("extra", extra);
  }
};

class MainGame : public engine::Component {
 public:
  enum class GameState : int { NONE = 0, MAIN_LOBBY = 1, WAITING_ROOM = 2, IN_GAME = 3, ROUND_RESULTS = 4 };
  enum class InternetStatus : int { NOT_CHECKED = -1, NO_INTERNET = 0, CONNECTED_NORMAL = 1, CONNECTED_TIME_WIZARD = 2 };

  /// Hours of lobby session before a restart.
  static constexpr int RESET_SESSION_HOURS = 24;
  /// Minutes after an answered check during which an unforced check reuses its answer.
  static constexpr int MAX_INTERNET_CHECK_MINUTES = 1;
  /// A device clock further than this from the server's marks the connection as time wizard.
  static constexpr int SERVER_TIME_MAX_DIFF_HOURS = 12;

  MainGame();
  ~MainGame() override;

  static MainGame* instance();

  using OnStateChanged = std::function<void(GameState oldState, GameState newState)>;
  using OnInternetStatusChanged = std::function<void(InternetStatus oldStatus, InternetStatus newStatus)>;
  /// Once per switch, after the new state has started.
  engine::Event<GameState, GameState> StateChangedEvent;
  /// After every check that the server answered or that failed.
  engine::Event<InternetStatus, InternetStatus> InternetStatusChangedEvent;

  GameState state() const { return _state; }
  GameState lastState() const { return _lastState; }
  InternetStatus internetStatus() const { return _internetStatus; }
  com::ostrevan::data::UserInfo* userInfo() const { return _userInfo; }
  const std::shared_ptr<com::ostrevan::data::LocationContext>& currentLocation() const { return _currentLocation; }
  com::ostrevan::data::LocationSoundContext* currentSoundContext() const { return _currentSoundContext.get(); }

  void switchState(GameState stateToStart);
  /// `onComplete` receives the resulting status. An unforced check within a minute of the
  /// last answered one reuses its answer.
  void checkInternetStatus(std::function<void(InternetStatus)> onComplete = nullptr, bool force = false);
  void startBingoGame(std::shared_ptr<com::ostrevan::data::LocationContext> location, int cards, int betPerCard,
                      bool maxBet);
  /// Restart now (the new-content dialog of the live events, the cheat popup).
  void resetGame();

  /// False while a restart runs; else true after 24 hours of session or a server demand.
  bool needsReset() const;
  bool needsForceRestart() const { return _needsForceRestart; }
  void setNeedsForceRestart(bool v) { _needsForceRestart = v; }
  bool restarting() const { return _restarting; }

  /// The player's sound switches, music volume and frame rate, loaded when this wakes.
  com::ostrevan::data::PlayerSettingsContext& playerSettingsContext() { return _playerSettingsContext; }
  PushNotificationsContext& pushNotificationsContext() { return _pushNotificationsContext; }
  void savePushNotificationSettings();

  /// The round's pre-generated record of a (cards, bet) pairing; stored and saved at once.
  void setGameGeneratedSaveData(int cards, int bet, std::optional<com::ostrevan::round::GameGeneratedSaveContext> save);
  std::optional<com::ostrevan::round::GameGeneratedSaveContext> getGameGeneratedSaveData(int cards, int bet) const;

  /// When the lobby session began (UTC).
  engine::DateTime sessionStartDateTime() const { return _sessionStartDateTime; }


 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;

 private:
  void subscribeToEvents(bool subscribe);
  void handleStateStart(GameState state);
  void handleStateEnd(GameState state);
  void handleMainLobbyState();
  void handleEndOfRound();
  void offerUnlockBubbles();
  void setSoundContext(std::shared_ptr<com::ostrevan::data::LocationContext> location, bool fallbackTried = false);
  void restart();
  void onBackKey();

  com::ostrevan::data::UserInfo* _userInfo = nullptr;
  GameState _state = GameState::NONE;
  GameState _lastState = GameState::NONE;
  InternetStatus _internetStatus = InternetStatus::NOT_CHECKED;
  engine::DateTime _sessionStartDateTime;
  engine::DateTime _lastInternetCheckDateTime;
  std::shared_ptr<engine::AsyncOperation> _loadSceneOp;
  bool _restarting = false;
  bool _needsForceRestart = false;
  bool _subscribedToEvents = false;
  std::shared_ptr<com::ostrevan::data::LocationContext> _currentLocation;
  std::shared_ptr<com::ostrevan::data::LocationSoundContext> _currentSoundContext;
  PushNotificationsContext _pushNotificationsContext{"", false, false};
  com::ostrevan::data::PlayerSettingsContext _playerSettingsContext;
  std::unique_ptr<com::ostrevan::round::GamesGeneratedSaveContext> _gamesGeneratedSaveContext;
  int _backKeyListener = 0;
};

/// The review request of another platform; here it only says so in the log.
class IOSReviewRequest {
 public:
  static void RequestReview();
};

}  // namespace com::ostrevan::system
