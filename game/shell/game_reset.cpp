/*
 * Runs the restart as one timed sequence. On start it begins loading the "Loading" scene with
 * activation held back, sets a deadline and plays the covering transition, whose end calls
 * cleanUp. Meanwhile update rewrites the countdown, and at the deadline it plays the reverse
 * transition, whose end lets the held scene activate. The load operation links the two ends: the
 * coroutine stores it and the release callback in show uses it.
 */
#include "game/shell/game_reset.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/async_content_image.h"
#include "game/content/cache_manager.h"
#include "game/content/download_context.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/curtain.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/shell_scenes.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/uuid_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using com::ostrevan::ui::Utils;

namespace {
GameReset* g_instance = nullptr;
}

GameReset* GameReset::instance() { return g_instance; }

void GameReset::awake() { g_instance = this; }

void GameReset::onDestroy() {
  // Clears the pointer only if it still names this object, so the late destruction of an older one
  // cannot wipe a newer registration.
  if (g_instance == this) g_instance = nullptr;
}

void GameReset::start() {
  init(RESTART_SECONDS);
  engine::Handle<GameReset> self(this);
  show(true, nullptr);
}

engine::Coroutine GameReset::loadLoading() {
  _loadSceneOp = engine::SceneManager::loadSceneAsync("Loading", engine::LoadSceneMode::Additive);
  // With no operation there is nothing to hold back, and the release callback in show skips the
  // activation.
  if (!_loadSceneOp) co_return;
  // The hold keeps the loaded scene waiting until show(false) has finished its transition.
  _loadSceneOp->setAllowSceneActivation(false);
  co_await _loadSceneOp;
}

void GameReset::init(float restartSeconds) {
  startCoroutine(loadLoading());
  // The deadline counts from here, not from the end of the transition. With 10 seconds, cleanUp
  // runs after about 1.5 of them and some 8.5 remain.
  _restartDateTime = engine::DateTime::utcNow();
  _restartDateTime.ticks += engine::TimeSpan::fromSeconds(restartSeconds).ticks;
  _updating = true;
}

void GameReset::show(bool shouldShow, std::function<void()> onComplete) {
  engine::Handle<GameReset> self(this);
  if (shouldShow) {
    engine::Handle<engine::GameObject> cover = _backgroundImage;
    engine::Tween::value(gameObject(), 1.05f, 0.0f, 1.0f,
                         [cover](float v) {
                           // The cover closes as the transition runs to 0.
                           if (auto* image = cover ? cover->getComponent<engine::ui::Image>() : nullptr)
                             image->setFillAmount(1.0f - std::min(1.0f, v));
                         })
        .setEase(engine::Ease::OutQuad);
    if (_bottomBarRect) engine::Tween::moveLocalY(_bottomBarRect.get(), 0.0f, 0.5f).setDelay(1.0f);
    // Teardown waits until 1.5 seconds in, after the 1.05-second cover tween, so the lobby is not
    // unloaded while the cover is still moving.
    auto finish = [self, onComplete] {
      GameReset* reset = self.get();
      if (!reset) return;
      reset->cleanUp();
      if (auto* spinner = reset->_loadingIndicator.get()) spinner->setActive(true);
      if (onComplete) onComplete();
    };
    // Both branches end at the same moment: a 1.0-second delay plus a 0.5-second fade, or a plain
    // 1.5-second call when no canvas group is wired.
    if (_loadingCanvasGroup)
      engine::Tween::alphaCanvas(_loadingCanvasGroup.get(), 1.0f, 0.5f).setDelay(1.0f).setOnComplete(finish);
    else
      engine::Tween::delayedCall(gameObject(), 1.5f, finish);
    return;
  }
  if (_loadingCanvasGroup) engine::Tween::alphaCanvas(_loadingCanvasGroup.get(), 0.0f, 0.5f);
  auto release = [self, onComplete] {
    // The callback still runs when this component or its load operation is gone; only the
    // activation is skipped.
    if (GameReset* reset = self.get())
      if (reset->_loadSceneOp) reset->_loadSceneOp->setAllowSceneActivation(true);
    if (onComplete) onComplete();
  };
  if (_bottomBarRect)
    engine::Tween::moveLocalY(_bottomBarRect.get(), -150.0f, 0.5f).setOnComplete(release);
  else
    engine::Tween::delayedCall(gameObject(), 0.5f, release);
}

void GameReset::update() {
  if (_updating) onTimerUpdate();
}

void GameReset::onTimerUpdate() {
  int second = static_cast<int>(std::floor(engine::Time::timeAsDouble()));
  // Whole seconds gate the work: frames at 12.1 and 12.9 both give 12, so only the first rewrites
  // the text and tests the deadline. The initial -1 lets the first frame through.
  if (second == _lastUpdateSecond) return;
  _lastUpdateSecond = second;
  _timerString = "Game will reload in: <color=yellow>" + Utils::convertTimerString(_restartDateTime, false, true, false) +
                 "</color>";
  if (auto* text = _timerText.get()) widgets::setText(text, _timerString);
  if (engine::DateTime::utcNow().ticks >= _restartDateTime.ticks) {
    // Stops the updates first, so the closing transition starts only once.
    _updating = false;
    show(false);
  }
}

void GameReset::cleanUp() {
  // A second show(true) reaches this again through its callback; the flag keeps the teardown to a
  // single run.
  if (_cleanedUp) return;
  _cleanedUp = true;
  // The lobby goes with the state machine, the popup manager and every popup.
  engine::SceneManager::unloadSceneAsync("Lobby");
  InfoNotifPopup::clearQueue();
  Ftux::clearQueue();

  // The process-wide instances of the session: the next start-up creates them anew.
  com::ostrevan::data::UserInfo::setInstance(nullptr);
  com::ostrevan::server::OstrevanWebServices::setInstance(nullptr);
  PostLoginManager::dropInstance();
  com::ostrevan::content::DownloadContext::dropInstance();
  // The feature hooks run after the session instances above are dropped and before the surviving
  // managers below are destroyed, so a hook must not count on those session instances.
  for (auto& teardown : FeatureHooks::instance().restartTeardown)
    if (teardown) teardown();

  // The managers that survive scene loads.
  if (UUIDManager* uuid = UUIDManager::instance()) engine::destroy(uuid->gameObject());
  if (Curtain* curtain = Curtain::instance()) engine::destroy(curtain->gameObject());
  dropSessionManagers();

  com::ostrevan::content::AssetBundleManager::UnloadAll();
  if (auto* packages = com::ostrevan::content::AssetBundleManager::instance())
    engine::destroy(packages->gameObject());
  if (auto* cache = com::ostrevan::content::CacheManager::instance()) engine::destroy(cache->gameObject());
  com::ostrevan::content::AsyncCosmeticImage::resetShared();
}

}  // namespace com::ostrevan::system
