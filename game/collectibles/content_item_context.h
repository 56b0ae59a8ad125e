#pragma once
// The cosmetic catalogue records (avatars, daubs, frames): id, room, live event, rarity, how the
// item is obtained, its prices, its premium colour prices and when it may be sold for tickets or
// worn by simulated players. Built-in records come from data/avatars.json, data/daubs.json and
// data/backers.json; downloaded ones arrive in the same form inside the content manifest.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "game/collectibles/content_category.h"
#include "game/collectibles/cosmetic_colors.h"
#include "game/data/location.h"
#include "game/data/reward_records.h"
#include "game/events/event_type.h"

namespace com::ostrevan::content {
class DownloadableAvatarContext;
class DownloadableDaubContext;
class DownloadableBackerContext;
}  // namespace com::ostrevan::content

namespace com::ostrevan::collectibles {

class ContentItemContext {
 public:
  using PremiumColor = collectibles::PremiumColor;
  /// The id the pickers answer when they find nothing.
  static constexpr int CONTENT_NOT_FOUND = -1;

  ContentItemContext() = default;
  explicit ContentItemContext(int id) : _id(id) {}
  virtual ~ContentItemContext() = default;

  int id() const { return _id; }
  events::EventType eventType() const { return _eventType; }
  ContentCategory category() const { return _category; }
  const std::vector<data::RewardContext>& premiumColorCosts() const { return _premiumColorCosts; }
  /// How many premium colour positions the item offers, the base colour included.
  virtual int premiumColorCount() const { return static_cast<int>(_premiumColorCosts.size()); }
  int stampIndex() const { return _stampIndex; }
  int cost() const { return _cost; }
  bool isDownloadedContent() const { return _isDownloadedContent; }
  bool untradable() const { return _untradable; }

  /// True once the current UTC time has reached the ticket-availability time (worked out once).
  bool pastIntroTime();
  /// True when bots may wear the item: no bot time (exactly 0), or that time has come.
  bool availableForBotUse();

  // Serialised fields, in their wire order (`location`, `ticketAvailabilityUTC` and
  // `obtainMethod` are read and written in place by the room and reward helpers).
  int _id = 0;
  data::Location location = data::Location::NONE;
  events::EventType _eventType = events::EventType::Tycoon;
  /// Unix milliseconds; 0 or less: never sold for tickets.
  double ticketAvailabilityUTC = 0;
  /// Unix milliseconds; exactly 0: bots may always wear it.
  double _botAvailabilityUTC = 0;
  ObtainMethod obtainMethod = ObtainMethod::CHEST;
  ContentCategory _category = ContentCategory::NONE;
  /// Element i - 1 is the price of premium colour position i; position 0 is free.
  std::vector<data::RewardContext> _premiumColorCosts;
  int _stampIndex = 0;
  int _cost = 0;
  bool _isDownloadedContent = false;
  bool _untradable = false;

  template <class V>
  void fields(V& v) {
    v("_id", _id);
    v("_location", location);
    v("_eventType", _eventType);
    v("_ticketAvailabilityUTC", ticketAvailabilityUTC);
    v("_botAvailabilityUTC", _botAvailabilityUTC);
    v("_obtainMethod", obtainMethod);
    v("_category", _category);
    v("_premiumColorCosts", _premiumColorCosts);
    v("_stampIndex", _stampIndex);
    v("_cost", _cost);
    v("_isDownloadedContent", _isDownloadedContent);
    v("_untradable", _untradable);
  }

 private:
  std::optional<engine::DateTime> _introTime;
  std::optional<engine::DateTime> _botTime;
};

class AvatarContext : public ContentItemContext {
 public:
  using Color = AvatarColor;
  using ContentItemContext::ContentItemContext;

  /// The download registry's descriptor with this id; none when the registry lacks it.
  std::shared_ptr<content::DownloadableAvatarContext> downloadableAvatarContext() const;
  /// Downloaded content whose package is not in the file cache yet.
  bool missingDownload() const;
  /// Downloaded content whose descriptor has expired.
  bool isExpired() const;
};

class DaubContext : public ContentItemContext {
 public:
  using Color = DaubColor;
  using ContentItemContext::ContentItemContext;

  std::shared_ptr<content::DownloadableDaubContext> downloadableDaubContext() const;
  bool missingDownload() const;
  bool isExpired() const;
};

class BackerContext : public ContentItemContext {
 public:
  using Color = BackerColor;
  using ContentItemContext::ContentItemContext;

  std::shared_ptr<content::DownloadableBackerContext> downloadableBackerContext() const;
  bool missingDownload() const;
  bool isExpired() const;
};

}  // namespace com::ostrevan::collectibles
