#include "game/events/event_payload_context.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_registry.h"
#include "game/content/cache_manager.h"

namespace com::ostrevan::events {

std::string EventCurrencyContext::displayName() const {
  std::string shown = name;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

void EventCurrencyContext::getCurrencySprite(std::function<void(std::string)> onComplete) const {
  if (!onComplete) return;
  std::shared_ptr<std::string> held = _sprite;
  if (!held->empty()) {
    onComplete(*held);
    return;
  }
  if (iconUrl.empty()) {
    // The built-in picture is looked up by name only; a currency's name never reaches a path.
    std::string local = localSpritePath();
    if (engine::render::SpriteRegistry::instance().find(local)) *held = local;
    onComplete(*held);
    return;
  }
  auto* cache = content::CacheManager::instance();
  if (!cache) {
    onComplete("");
    return;
  }
  // A broken download gives no picture rather than a blank one, so the square keeps its own
  // look instead of showing an empty patch.
  cache->getTextureByUrl(
      iconUrl,
      [held, onComplete](content::TexturePtr texture) {
        if (texture && !texture->blank && !texture->spriteName.empty()) *held = texture->spriteName;
        onComplete(*held);
      },
      {}, false);
}

int EventPayloadContext::getCurrencySquareAmount(int ticketsPlayed, bool isVipLocation) const {
  int rate = isVipLocation ? static_cast<int>(vipLocationBonusPercentage * static_cast<float>(currencyPerTicket))
                           : currencyPerTicket;
  int squares = std::max(1, squaresPerCard);
  return static_cast<int>(std::ceil(static_cast<double>(rate) * ticketsPlayed / squares));
}

int EventPayloadContext::getPerCardCurrencyAmount(int ticketsPlayed, bool isVipLocation) const {
  return getCurrencySquareAmount(ticketsPlayed, isVipLocation) * squaresPerCard;
}

}  // namespace com::ostrevan::events
