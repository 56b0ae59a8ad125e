/*
 * Brings in the lobby's picture banner and carries out its tap. init keeps the tap's settings and
 * asks the file cache for a picture; the answer runs onPicture, which activates the object, sets
 * _hasBanner and slides the banner in if the lobby is on screen. Until that flag is set, show does
 * nothing. onClick acts on the kept settings and checks the popup id or the location before using
 * it.
 */
#include "game/shell/lobby_banner.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "game/content/cache_manager.h"
#include "game/content/download_context.h"
#include "game/data/location_context.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::system {

using engine::GameObject;

void LobbyBanner::init(const LobbyBannerContext& context) {
  gameObject()->setActive(false);
  // On a first call _hasBanner is still false, so this returns at once and the banner stays where
  // it was built. On a later call it jumps back to HIDING_X_POS.
  show(false, true);
  _bannerContext = context;
  // The picture comes from the file cache by the saved banner record's address; the cache
  // answers when it has one and stays silent for an empty address or a failed download.
  auto* cache = com::ostrevan::content::CacheManager::instance();
  if (!cache) return;
  // The answer may come after the banner is gone, so the callback holds a handle and tests it.
  engine::Handle<LobbyBanner> self(this);
  cache->getLobbyBannerTexture([self](com::ostrevan::content::TexturePtr texture) {
    if (!self || !texture) return;
    // A picture that arrived broken comes as a blank image; the banner then shows its neutral
    // drawing rather than an empty frame.
    self->onPicture(texture->blank ? NEUTRAL_SPRITE : texture->spriteName);
  });
}

LobbyBannerContext LobbyBanner::savedBannerContext() {
  LobbyBannerContext context;
  const auto& saved = com::ostrevan::content::DownloadContext::instance().lobbyBanner();
  if (!saved.is_object()) return context;
  std::string error = platform::json::readJsonInto(context, saved);
  if (!error.empty()) {
    com::ostrevan::ui::Utils::logError("LobbyBanner: unreadable banner record: ", error);
    return LobbyBannerContext{};
  }
  return context;
}

void LobbyBanner::onPicture(const std::string& sprite) {
  if (sprite.empty()) return;
  gameObject()->setActive(true);
  if (GameObject* image = _bannerImage.get())
    if (auto* i = image->getComponent<engine::ui::Image>()) i->setSprite(sprite);
  // Must be set before show, which returns early without it.
  _hasBanner = true;
  if (MainLobby* lobby = MainLobby::instance(); lobby && lobby->showing()) show(true, false);
}

void LobbyBanner::show(bool shouldShow, bool instant) {
  if (!_hasBanner) return;
  GameObject* rect = _mainRect ? _mainRect.get() : gameObject();
  float target = shouldShow ? SHOWING_X_POS : HIDING_X_POS;
  if (instant) {
    auto p = rect->rectTransform().anchoredPosition();
    rect->rectTransform().setAnchoredPosition({target, p.y});
    return;
  }
  // Both directions share one name, so a new slide replaces the one still running; otherwise two
  // tweens would pull the rectangle to different positions.
  engine::Tween::cancelByName("lbx");
  engine::Tween::moveX(rect, target, shouldShow ? 0.5f : 0.25f).setEase(engine::Ease::OutQuad).setName("lbx");
}

void LobbyBanner::onClick() {
  GameObject* rect = _mainRect ? _mainRect.get() : gameObject();
  rect->rectTransform().setLocalScale({0.6f, 0.6f, 1.0f});
  engine::Tween::scale(rect, 1.0f, 0.5f).setEase(engine::Ease::OutElastic);
  com::ostrevan::ui::SoundManager::playSound(com::ostrevan::ui::SoundManager::Sound::BOUNCE);
  switch (_bannerContext.clickAction()) {
    case LobbyBannerContext::ClickAction::OPEN_POPUP: {
      int id = _bannerContext.popupId();
      // Checked before the cast to PopupId: 0 and 58 pass, while -1 and 59 are logged and open
      // nothing.
      if (id < 0 || id > 58) {
        com::ostrevan::ui::Utils::logError("LobbyBanner: popup id out of range ", id);
        return;
      }
      if (PopupManager* pm = PopupManager::instance()) pm->openPopupById(static_cast<PopupManager::PopupId>(id));
      return;
    }
    case LobbyBannerContext::ClickAction::GO_TO_LOCATION: {
      auto location = static_cast<data::Location>(_bannerContext.locationIndex());
      if (!data::LocationContextExtensions::getContext(location)) {
        com::ostrevan::ui::Utils::logError("LobbyBanner: no room ", _bannerContext.locationIndex());
        return;
      }
      if (MainLobby* lobby = MainLobby::instance()) lobby->tryOpenLocation(location, 0.6f);
      return;
    }
    default:
      return;
  }
}

}  // namespace com::ostrevan::system
