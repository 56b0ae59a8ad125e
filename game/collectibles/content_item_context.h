#pragma once
// The base of the cosmetic catalogue records (avatars, daubs, frames): id, room, rarity, how the
// item is obtained and when it becomes available for tickets. The collectibles feature builds on
// it; the shared records need the fields here.

#include <optional>
#include <string>

#include "engine/core/date_time.h"
#include "game/collectibles/cosmetic_colors.h"
#include "game/data/location.h"

namespace com::ostrevan::collectibles {

enum class ContentCategory : int { NONE = 0, COMMON = 1, RARE = 2, EPIC = 3, PREMIUM = 4 };

enum class ObtainMethod : int {
  NONE = -1,
  CHEST = 0,
  AWARD_O_METER = 1,
  STAMPS = 2,
  LEADERBOARD_1 = 3,
  LEADERBOARD_2 = 4,
  COINS = 5,
  EVENT = 6,
  TICKETS = 7,
  BUNDLESALE = 8,
};

namespace ContentCategoryExtensions {
/// The category's name in its font material; empty for NONE and unknown values.
std::string toTaggedCategoryString(ContentCategory category);
}  // namespace ContentCategoryExtensions

class ContentItemContext {
 public:
  using PremiumColor = collectibles::PremiumColor;

  virtual ~ContentItemContext() = default;

  int id() const { return _id; }
  ContentCategory category() const { return _category; }
  bool isDownloadedContent() const { return _isDownloadedContent; }

  /// True once the current UTC time has reached the ticket-availability time (worked out once).
  bool pastIntroTime();

  int _id = 0;
  ContentCategory _category = ContentCategory::NONE;
  bool _isDownloadedContent = false;
  data::Location location = data::Location::NONE;
  /// Unix milliseconds; 0 or less: none.
  double ticketAvailabilityUTC = 0;
  ObtainMethod obtainMethod = ObtainMethod::CHEST;

  template <class V>
  void fields(V& v) {
    v("_id", _id);
    v("_category", _category);
    v("_isDownloadedContent", _isDownloadedContent);
    v("location", location);
    v("ticketAvailabilityUTC", ticketAvailabilityUTC);
    v("obtainMethod", obtainMethod);
  }

 private:
  std::optional<engine::DateTime> _introTime;
};

class AvatarContext : public ContentItemContext {
 public:
  using Color = AvatarColor;
};
class DaubContext : public ContentItemContext {
 public:
  using Color = DaubColor;
};
class BackerContext : public ContentItemContext {
 public:
  using Color = BackerColor;
};

}  // namespace com::ostrevan::collectibles
