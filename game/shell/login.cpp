/*
 * Takes the player from start-up to the lobby through a chain of loading states: user data, a
 * pass-through Facebook step, version check, live events, then the scene. `switchState` enters a
 * state and starts its work, and the callback of that work calls `processNext` to move on.
 * Meanwhile the lobby scene loads beside the chain and is held back until the events step is done.
 * `update` eases the bar towards the target of the current state, and `hide` fades the screen out
 * and destroys it.
 */
#include "game/shell/login.h"

#include <algorithm>
#include <cmath>
#include <locale>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "game/content/download_context.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "game/server/event_message_response.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/uuid_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using com::ostrevan::ui::Utils;

namespace {
std::string applicationVersionText() { return BINGO_VERSION_TEXT; }

Login* g_instance = nullptr;
// Kept outside the component, so the result can still be read after `close` has destroyed the
// login object; `awake` resets it for a new start.
Login::VersionCheckAction g_versionAction = Login::VersionCheckAction::UP_TO_DATE;
bool g_versionChecked = false;

float barTarget(Login::LoadingState state) {
  switch (state) {
    case Login::LoadingState::USER: return 0.4f;
    case Login::LoadingState::FACEBOOK: return 0.5f;
    case Login::LoadingState::VERSION: return 0.6f;
    case Login::LoadingState::EVENTS: return 0.8f;
    default: return 0.8f;
  }
}
}  // namespace

// ---- LoadingBingoBall --------------------------------------------------------------------

void LoadingBingoBall::show() {
  // `update` calls this every frame for the current ball; without the guard the number's pop would
  // start over each time.
  if (_showing) return;
  _showing = true;
  if (auto* image = _ballImage.get()) widgets::setColor(image, _litColor);
  if (auto* number = _numberText.get()) {
    number->setActive(true);
    number->rectTransform().setLocalScale({1.5f, 1.5f, 1.0f});
    engine::Tween::scale(number, 1.0f, 1.0f).setEase(engine::Ease::OutElastic);
  }
}

// ---- Login -------------------------------------------------------------------------------

Login* Login::instance() { return g_instance; }
Login::VersionCheckAction Login::versionAction() { return g_versionAction; }
bool Login::versionChecked() { return g_versionChecked; }

void Login::awake() {
  g_instance = this;
  g_versionAction = VersionCheckAction::UP_TO_DATE;
  g_versionChecked = false;
  // The object must outlive its scene: `hide` unloads "Loading" and then still runs the fade on
  // this object.
  engine::dontDestroyOnLoad(gameObject());
  engine::input::EventSystem::setMultiTouchEnabled(false);
  engine::Tween::init(1000);
  if (auto* text = _versionText.get()) widgets::setText(text, "v" + applicationVersionText());
}

void Login::start() {
  // Numbers and dates read and print the same on every device.
  std::locale::global(std::locale::classic());
  if (auto* container = _mainContainerCanvasGroup.get()) {
    // A loaded "Reset" scene marks a restart. It is unloaded here, and the fade-in then waits half
    // a second.
    bool restarting = engine::SceneManager::getSceneByName("Reset") != nullptr;
    if (restarting) engine::SceneManager::unloadSceneAsync("Reset");
    widgets::setAlpha(container, 0.0f);
    engine::Tween::alphaCanvas(container, 1.0f, 0.5f).setDelay(restarting ? 0.5f : 0.0f);
  } else if (engine::SceneManager::getSceneByName("Reset")) {
    engine::SceneManager::unloadSceneAsync("Reset");
  }
  // Before the first state, because entering USER checks at once whether the identifier is ready,
  // and a miss costs a second.
  if (UUIDManager* uuid = UUIDManager::instance()) uuid->init();
  switchState(LoadingState::USER);
}

void Login::onDestroy() {
  // A newer login may already have taken the pointer in its `awake`; that one must stay.
  if (g_instance == this) g_instance = nullptr;
}

void Login::switchState(LoadingState state) {
  _state = state;
  handleStateChange();
}

void Login::handleStateChange() {
  // SCENE is left out because `update` derives its target from the progress of the scene load.
  if (_state != LoadingState::SCENE) _targetLoadingPercentage = barTarget(_state);
  engine::Handle<Login> self(this);
  switch (_state) {
    case LoadingState::USER:
      // USER starts the scene load too, so it must be entered once per login. That is why a retry
      // after a missing identifier calls `waitForUUID` directly and does not switch to this state
      // again.
      startCoroutine(loadLobby());
      waitForUUID();
      break;
    case LoadingState::FACEBOOK:
      // Moves on within the same call, so this state's bar target is replaced by that of VERSION
      // before a frame can use it.
      processNext();
      break;
    case LoadingState::VERSION:
      com::ostrevan::server::OstrevanWebServices::instance().checkVersion(
          [self](const com::ostrevan::server::VersionCheckMessageResponse& response) {
            if (self) self->onVersionChecked(response);
          },
          [self](const std::string&, const std::string&, com::ostrevan::server::MessageResponse::ErrorID) {
            // A failed check still finishes the step, so start-up goes on without a server answer;
            // `versionChecked` then stays false.
            if (self) self->finishVersionStep();
          });
      break;
    case LoadingState::EVENTS:
      com::ostrevan::server::OstrevanWebServices::instance().getEvents(
          [self](const com::ostrevan::server::EventMessageResponse& reply) {
            // Merged before moving on, so the live events are in place when the lobby scene is
            // released. A failed request passes null to the same hook.
            if (auto& merge = FeatureHooks::instance().mergeLiveEvents) merge(&reply);
            if (self) self->processNext();
          },
          [self](const std::string&, const std::string&, com::ostrevan::server::MessageResponse::ErrorID) {
            if (auto& merge = FeatureHooks::instance().mergeLiveEvents) merge(nullptr);
            if (self) self->processNext();
          });
      break;
    case LoadingState::SCENE:
    case LoadingState::MAX:
      break;
  }
}

void Login::processNext() {
  switch (_state) {
    case LoadingState::USER: switchState(LoadingState::FACEBOOK); break;
    case LoadingState::FACEBOOK: switchState(LoadingState::VERSION); break;
    case LoadingState::VERSION: switchState(LoadingState::EVENTS); break;
    case LoadingState::EVENTS:
      switchState(LoadingState::SCENE);
      // The operation is still null if the chain got here before `loadLobby` began loading;
      // `loadLobby` then sees the SCENE state and does not hold the scene back.
      if (_loadSceneOp) _loadSceneOp->setAllowSceneActivation(true);
      break;
    default:
      break;
  }
}

engine::Coroutine Login::loadLobby() {
  co_await engine::WaitForSeconds{0.1f};
  _loadSceneOp = engine::SceneManager::loadSceneAsync("Lobby", engine::LoadSceneMode::Additive);
  if (!_loadSceneOp) co_return;
  // Holds the finished scene until `processNext` releases it. The comparison relies on SCENE being
  // declared after EVENTS.
  if (static_cast<int>(_state) <= static_cast<int>(LoadingState::EVENTS)) _loadSceneOp->setAllowSceneActivation(false);
  co_await _loadSceneOp;
}

void Login::waitForUUID() {
  // The count goes up after each miss and is tested with "greater than", so one try more than the
  // limit is made: a limit of 5 would allow six misses, a second apart, before the error.
  if (_uuidRetries > MAX_UUID_RETRIES) {
    Utils::log("Fatal error finding UUID.");
    onUUIDMissing();
    return;
  }
  UUIDManager* uuid = UUIDManager::instance();
  // An identifier that was read but is empty counts as missing: the server sends nothing
  // without one, so the restore would never answer.
  if (uuid && uuid->initialized() && !uuid->device().empty()) {
    engine::Handle<Login> self(this);
    com::ostrevan::data::UserInfo::instance().restore([self] {
      if (self) self->processNext();
    });
    return;
  }
  ++_uuidRetries;
  Utils::log("UUID not initialized. Retrying in 1s.");
  engine::Handle<Login> self(this);
  engine::Tween::delayedCall(gameObject(), 1.0f, [self] {
    if (self) self->waitForUUID();
  });
}

void Login::onUUIDMissing() {
  // Instead of hanging on the loading bar, say so and let the player try again.
  engine::Handle<Login> self(this);
  Error::showMessage("UH OH!",
                     "\nWe couldn't identify your device.\n<color=yellow>Please check your device settings and try "
                     "again.</color>",
                     "Retry", "Cancel",
                     [self](Error*) {
                       Login* login = self.get();
                       if (!login) return;
                       // Without the reset, `waitForUUID` would find the limit still exceeded and
                       // bring the message straight back.
                       login->_uuidRetries = 0;
                       if (UUIDManager* uuid = UUIDManager::instance()) uuid->retry();
                       login->waitForUUID();
                     });
}

void Login::onVersionChecked(const com::ostrevan::server::VersionCheckMessageResponse& response) {
  g_versionAction = response.versionAction;
  g_versionChecked = true;
  auto& download = com::ostrevan::content::DownloadContext::instance();
  download.updateStoreTemplate(response.json_store_templates);
  download.updateFavoritePackages(response.favoritePackages);
  if (response.jsonAction == JsonVersionCheckAction::UPDATE_NEEDED) {
    engine::Handle<Login> self(this);
    download.updateDownloadableContent(response.json_config, response.md5, [self] {
      if (self) self->finishVersionStep();
    });
    // The step is finished by the download's callback instead. Finishing it here as well would
    // call `processNext` twice, and the second call would leave EVENTS before its reply had
    // arrived.
    return;
  }
  finishVersionStep();
}

void Login::finishVersionStep() {
  // Reached after a content update, without one, and after a failed check. The downloaded content
  // is set up before the hook takes experiments from it.
  if (auto* downloads = com::ostrevan::content::DownloadManager::instance()) downloads->initDownloadedContent();
  if (auto& take = FeatureHooks::instance().takeExperimentsFromDownloads) take();
  processNext();
}

void Login::update() {
  float dt = engine::Time::deltaTime();
  float k = _state == LoadingState::USER ? 0.25f : 0.5f;
  if (_state == LoadingState::SCENE) {
    if (_loadSceneOp) {
      // The load fills the last fifth of the bar, with a progress of 0.9 counted as complete: 0.45
      // gives 0.9, and 0.9 or more gives 1.
      _targetLoadingPercentage = std::clamp(0.8f + 0.2f * _loadSceneOp->progress() / 0.9f, 0.8f, 1.0f);
      k = 1.0f;
    }
  }
  // Closes a share of the gap each frame. In USER with a 0.02 s frame that share is 0.005, so the
  // first step towards 0.4 is 0.002. Capping the share at 1 keeps a long frame from overshooting.
  _currentLoadingPercentage += (_targetLoadingPercentage - _currentLoadingPercentage) * std::clamp(dt * k, 0.0f, 1.0f);

  int shown = static_cast<int>(std::lround(std::clamp(_currentLoadingPercentage * 100.0f, 0.0f, 100.0f)));
  _percentageString = std::to_string(shown) + "%";
  if (auto* text = _percentageText.get()) widgets::setText(text, _percentageString);

  if (_loadingBalls.empty()) return;
  int last = static_cast<int>(_loadingBalls.size()) - 1;
  // Each ball stands for a fifth of the bar: 0.45 gives ball 2. A full bar would give 5, so the
  // index is held at 4, or at the last ball if there are fewer.
  int index = std::clamp(static_cast<int>(std::floor(_currentLoadingPercentage / 0.2f)), 0, std::min(4, last));
  if (auto* ball = _loadingBalls[static_cast<std::size_t>(index)].get()) ball->show();
  // Lights the ball before as well, in case a long frame jumped over it. At index 0 this is the
  // same ball and does nothing.
  if (auto* before = _loadingBalls[static_cast<std::size_t>(std::max(0, index - 1))].get()) before->show();

  if (auto* text = _percentageText.get(); text && _loadingBalls[static_cast<std::size_t>(index)]) {
    auto& rt = text->rectTransform();
    float ballX = _loadingBalls[static_cast<std::size_t>(index)]->gameObject()->rectTransform().anchoredPosition().x;
    auto pos = rt.anchoredPosition();
    // The percentage glides along to the current ball, again by a capped share of the distance;
    // its height is kept.
    pos.x += (ballX - pos.x) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
    rt.setAnchoredPosition(pos);
  }
}

void Login::hide() {
  engine::SceneManager::unloadSceneAsync("Loading");
  engine::Handle<Login> self(this);
  engine::Tween::value(gameObject(), 1.0f, 0.0f, 0.5f,
                       [self](float v) {
                         if (self && self->_canvasGroup) widgets::setAlpha(self->_canvasGroup.get(), v);
                       })
      .setDelay(0.75f)
      .setOnComplete([self] {
        Login* login = self.get();
        if (!login) return;
        // Must be cleared before `close`, which returns without destroying anything while the
        // screen counts as showing. With the delay and the fade this comes about 1.25 seconds
        // after `hide`.
        login->_isShowing = false;
        if (auto* canvas = login->_canvas.get()) canvas->setEnabled(false);
        login->close();
      });
}

void Login::close() {
  if (_isShowing) return;
  engine::destroy(gameObject());
}

}  // namespace com::ostrevan::system
