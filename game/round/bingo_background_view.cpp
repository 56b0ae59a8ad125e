#include "game/round/bingo_background_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/shell/main_game.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;
using system::MainGame;

namespace {
BingoBackground* g_background = nullptr;

void setGroupAlpha(engine::GameObject* o, float alpha) {
  if (!o) return;
  if (auto* group = o->getComponent<engine::ui::CanvasGroup>()) group->setAlpha(alpha);
}

/// The clouds ride at the reference object's height while they slide in.
void followReference(engine::GameObject* cloud, engine::GameObject* reference) {
  if (!cloud || !reference) return;
  engine::Vector2 p = cloud->rectTransform().anchoredPosition();
  cloud->rectTransform().setAnchoredPosition({p.x, reference->rectTransform().anchoredPosition().y});
}
}  // namespace

BingoBackground* BingoBackground::instance() { return g_background; }

void BingoBackground::start() {
  g_background = this;
  subscribeToEvents(true);
  if (auto* game = MainGame::instance()) showBingoBackground(game->state() == MainGame::GameState::IN_GAME);
}

void BingoBackground::onDestroy() {
  subscribeToEvents(false);
  if (g_background == this) g_background = nullptr;
}

void BingoBackground::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto* game = MainGame::instance();
  if (!game) return;
  if (subscribe)
    game->StateChangedEvent.add(this, [this](MainGame::GameState o, MainGame::GameState n) {
      onGameStateChanged(static_cast<int>(o), static_cast<int>(n));
    });
  else
    game->StateChangedEvent.remove(this);
}

void BingoBackground::onLobbyStateAnimStart(bool vip) { showSky(vip); }

void BingoBackground::onGameStateChanged(int, int newState) {
  showBingoBackground(newState == static_cast<int>(MainGame::GameState::IN_GAME));
}

void BingoBackground::showBingoBackground(bool shouldShow) {
  if (backgroundImage) backgroundImage->setActive(shouldShow);
}

void BingoBackground::setBackground(const std::string& backgroundSprite, const std::string& backgroundBundleName,
                                    const std::string& directory) {
  if (!backgroundImage) return;
  setBackground(backgroundSprite);
  // A room's packaged "Background.prefab" replaces the picture once the room's package is
  // registered with the sprites; until then (and for built-in rooms) the picture stays.
  (void)backgroundBundleName;
  (void)directory;
}

void BingoBackground::setBackground(const std::string& backgroundSprite) {
  if (!backgroundImage) return;
  if (auto* image = backgroundImage->getComponent<engine::ui::Image>())
    image->setSprite(backgroundSprite.empty() ? "round_background" : backgroundSprite);
}

void BingoBackground::showVipBackground(bool shouldShow) { setGroupAlpha(_vipBackgroundRect, shouldShow ? 1.0f : 0.0f); }

void BingoBackground::showSky(bool shouldShow, std::function<void()> onComplete) {
  engine::GameObject* sky = _vipBackgroundRect;
  if (!sky) {
    if (onComplete) onComplete();
    return;
  }
  engine::GameObject* reference = _yReferenceRect;
  if (shouldShow) {
    setGroupAlpha(sky, 1.0f);
    Tween::moveLocalY(sky, 0.0f, 2.0f).setEase(Ease::OutQuad);
    for (engine::GameObject* cloud : {_leftCloudRect, _rightCloudRect}) {
      if (!cloud) continue;
      auto tween = Tween::moveLocalX(cloud, 0.0f, 1.0f).setDelay(1.0f).setEase(Ease::OutQuad);
      tween.setOnUpdate([cloud, reference](float) { followReference(cloud, reference); });
      if (cloud == _rightCloudRect && onComplete) tween.setOnComplete(onComplete);
    }
    if (!_rightCloudRect && onComplete) onComplete();
    return;
  }
  Tween::moveLocalY(sky, 1242.0f, 1.0f).setDelay(1.0f).setEase(Ease::InQuad).setOnComplete([sky, onComplete] {
    setGroupAlpha(sky, 0.0f);
    if (onComplete) onComplete();
  });
  if (_leftCloudRect) Tween::moveLocalX(_leftCloudRect, -1012.0f, 1.0f).setEase(Ease::InQuad);
  if (_rightCloudRect) Tween::moveLocalX(_rightCloudRect, 1012.0f, 1.0f).setEase(Ease::InQuad);
}

}  // namespace com::ostrevan::round
