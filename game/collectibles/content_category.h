#pragma once
// The rarity of a cosmetic and how it is obtained, on their own so that rewards and other
// records can name them without seeing the catalogue records.

#include <string>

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

}  // namespace com::ostrevan::collectibles
