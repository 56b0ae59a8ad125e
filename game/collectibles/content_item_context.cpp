#include "game/collectibles/content_item_context.h"

#include "game/ui/utils.h"

namespace com::ostrevan::collectibles {

std::string ContentCategoryExtensions::toTaggedCategoryString(ContentCategory category) {
  switch (category) {
    case ContentCategory::COMMON: return "<font=\"Dimbo Regular SDF\" material=\"Dimbo Common\">COMMON</font>";
    case ContentCategory::RARE: return "<font=\"Dimbo Regular SDF\" material=\"Dimbo Rare\">RARE</font>";
    case ContentCategory::EPIC: return "<font=\"Dimbo Regular SDF\" material=\"Dimbo Epic\">EPIC</font>";
    case ContentCategory::PREMIUM: return "<font=\"Dimbo Regular SDF\" material=\"Dimbo Premium\">PREMIUM</font>";
    default: return {};
  }
}

bool ContentItemContext::pastIntroTime() {
  if (!_introTime) _introTime = ui::Utils::FromUnixTimeMilliseconds(ticketAvailabilityUTC, true);
  return engine::DateTime::utcNow().ticks >= _introTime->ticks;
}

}  // namespace com::ostrevan::collectibles
