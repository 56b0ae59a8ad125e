#pragma once
// The start-up scene's component. It prepares the process-wide settings, waits for the device
// identifier, restores the player's profile, asks the game server for the version verdict and
// the content manifest, fetches the live events, and meanwhile loads "Lobby" in the background
// with its activation held; when every step has answered it lets "Lobby" activate. A loading bar
// of five bingo balls and a percentage text show the progress.
//
// `LoadingBingoBall` is one ball of that bar.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "game/server/version_check_message_response.h"

namespace com::ostrevan::system {

class LoadingBingoBall : public engine::Component {
 public:
  /// Lights the ball once; later calls do nothing.
  void show();
  bool showing() const { return _showing; }

  /// The object carrying the ball's image.
  engine::Handle<engine::GameObject> _ballImage;
  engine::Color _litColor{1, 1, 1, 1};
  engine::Handle<engine::GameObject> _numberText;

 private:
  bool _showing = false;
};

class Login : public engine::Component {
 public:
  enum class LoadingState : int { USER = 0, FACEBOOK = 1, VERSION = 2, EVENTS = 3, SCENE = 4, MAX = 5 };
  using VersionCheckAction = com::ostrevan::server::VersionCheckAction;
  using JsonVersionCheckAction = com::ostrevan::server::JsonVersionCheckAction;

  /// How often the wait for the device identifier retries before it gives up.
  static constexpr int MAX_UUID_RETRIES = 5;

  static Login* instance();
  /// The server's verdict on this version; UP_TO_DATE until the check answers, readable after
  /// the Login object is gone.
  static VersionCheckAction versionAction();
  /// True once a version check answered in this start-up; a failed check leaves the verdict
  /// unknown, and nothing may be granted on it.
  static bool versionChecked();

  /// Sets the state and runs its step.
  void switchState(LoadingState state);
  /// Fades the loading screen out and destroys it (called once when the lobby starts).
  void hide();
  /// Destroys the Login object when it no longer shows.
  void close();

  LoadingState state() const { return _state; }
  float currentLoadingPercentage() const { return _currentLoadingPercentage; }
  float targetLoadingPercentage() const { return _targetLoadingPercentage; }
  bool isShowing() const { return _isShowing; }
  int uuidRetries() const { return _uuidRetries; }
  /// What the percentage text shows ("{0}%").
  const std::string& percentageString() const { return _percentageString; }
  const std::shared_ptr<engine::AsyncOperation>& loadSceneOp() const { return _loadSceneOp; }

  // Layout wiring, done by the loading scene's builder.
  engine::Handle<engine::Component> _canvas;
  engine::Handle<engine::GameObject> _canvasGroup;               // the whole screen's canvas group
  engine::Handle<engine::GameObject> _mainContainerCanvasGroup;  // the content's canvas group
  engine::Handle<engine::GameObject> _percentageText;
  engine::Handle<engine::GameObject> _versionText;
  std::vector<engine::Handle<LoadingBingoBall>> _loadingBalls;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void handleStateChange();
  void processNext();
  void waitForUUID();
  void onUUIDMissing();
  void onVersionChecked(const com::ostrevan::server::VersionCheckMessageResponse& response);
  void finishVersionStep();
  engine::Coroutine loadLobby();

  LoadingState _state = LoadingState::USER;
  std::shared_ptr<engine::AsyncOperation> _loadSceneOp;
  float _currentLoadingPercentage = 0.0f;
  float _targetLoadingPercentage = 0.0f;
  bool _isShowing = true;
  int _uuidRetries = 0;
  std::string _percentageString = "0%";
};

}  // namespace com::ostrevan::system
