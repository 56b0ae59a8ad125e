#pragma once
// The restart scene's component. Loaded on top of the lobby when the session restarts, it covers
// the screen, tears down the lobby and every long-lived manager, counts ten seconds down on
// screen, and then lets a freshly loaded "Loading" scene activate, which logs the player in again.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/scene.h"

namespace com::ostrevan::system {

class GameReset : public engine::Component {
 public:
  static constexpr float RESTART_SECONDS = 10.0f;

  static GameReset* instance();

  void init(float restartSeconds);
  void show(bool shouldShow, std::function<void()> onComplete = nullptr);
  /// Once a frame while the countdown runs.
  void onTimerUpdate();
  /// Unloads the lobby and drops every manager of the session.
  void cleanUp();

  const std::string& timerString() const { return _timerString; }
  bool cleanedUp() const { return _cleanedUp; }

  engine::Handle<engine::GameObject> _loadingIndicator;
  engine::Handle<engine::GameObject> _backgroundImage;  // the cover; its fill is the transition
  engine::Handle<engine::GameObject> _bottomBarRect;
  engine::Handle<engine::GameObject> _loadingCanvasGroup;
  engine::Handle<engine::GameObject> _timerText;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Coroutine loadLoading();

  std::shared_ptr<engine::AsyncOperation> _loadSceneOp;
  engine::DateTime _restartDateTime;
  int _lastUpdateSecond = -1;
  bool _updating = false;
  bool _cleanedUp = false;
  std::string _timerString;
};

}  // namespace com::ostrevan::system
