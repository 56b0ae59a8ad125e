/*
 * Answers date and download questions about cosmetic records. The date checks compare the current
 * UTC time with a stored Unix time that is converted on first use and then kept in the record. The
 * download checks of the three kinds share templates that look the id up in the DownloadManager's
 * registry. Built-in records skip that lookup, so they are neither missing nor expired.
 */
#include "game/collectibles/content_item_context.h"

#include "game/content/download_manager.h"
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
  // Converted once, so a change to ticketAvailabilityUTC after the first call has no effect.
  // Unlike the bot check, 0 gets no special case here.
  if (!_introTime) _introTime = ui::Utils::FromUnixTimeMilliseconds(ticketAvailabilityUTC, true);
  return engine::DateTime::utcNow().ticks >= _introTime->ticks;
}

bool ContentItemContext::availableForBotUse() {
  if (_botAvailabilityUTC == 0) return true;
  if (!_botTime) _botTime = ui::Utils::FromUnixTimeMilliseconds(_botAvailabilityUTC, true);
  return engine::DateTime::utcNow().ticks >= _botTime->ticks;
}

namespace {
// Picks the registry from D at compile time, with backers as the fallback, so a further descriptor
// type would need its own branch. Null when there is no DownloadManager.
template <class D>
std::shared_ptr<D> descriptorOf(int id) {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return nullptr;
  auto& registry = catalogue->downloadContext();
  if constexpr (std::is_same_v<D, content::DownloadableAvatarContext>) return registry.avatars().get(id);
  else if constexpr (std::is_same_v<D, content::DownloadableDaubContext>) return registry.daubs().get(id);
  else return registry.backers().get(id);
}
// A downloaded item whose descriptor cannot be found counts as missing, just like one that is
// registered but not downloaded.
template <class D>
bool missing(bool downloadedContent, int id) {
  if (!downloadedContent) return false;
  auto d = descriptorOf<D>(id);
  return !(d && d->downloaded());
}
// The opposite default from missing(): an unknown downloaded id is missing, yet not expired,
// because it has no descriptor to ask.
template <class D>
bool expired(bool downloadedContent, int id) {
  auto d = downloadedContent ? descriptorOf<D>(id) : nullptr;
  return d && d->isExpired();
}
}  // namespace

std::shared_ptr<content::DownloadableAvatarContext> AvatarContext::downloadableAvatarContext() const {
  return descriptorOf<content::DownloadableAvatarContext>(_id);
}
bool AvatarContext::missingDownload() const { return missing<content::DownloadableAvatarContext>(_isDownloadedContent, _id); }
bool AvatarContext::isExpired() const { return expired<content::DownloadableAvatarContext>(_isDownloadedContent, _id); }

std::shared_ptr<content::DownloadableDaubContext> DaubContext::downloadableDaubContext() const {
  return descriptorOf<content::DownloadableDaubContext>(_id);
}
bool DaubContext::missingDownload() const { return missing<content::DownloadableDaubContext>(_isDownloadedContent, _id); }
bool DaubContext::isExpired() const { return expired<content::DownloadableDaubContext>(_isDownloadedContent, _id); }

std::shared_ptr<content::DownloadableBackerContext> BackerContext::downloadableBackerContext() const {
  return descriptorOf<content::DownloadableBackerContext>(_id);
}
bool BackerContext::missingDownload() const { return missing<content::DownloadableBackerContext>(_isDownloadedContent, _id); }
bool BackerContext::isExpired() const { return expired<content::DownloadableBackerContext>(_isDownloadedContent, _id); }

}  // namespace com::ostrevan::collectibles
