#pragma once
// The VIP tier numbers, on their own so that records which only name a tier (audience
// conditions, rooms, the profile) need not see the tier table. Reached as VipManager::VIPTier.

namespace com::ostrevan::data {

enum class VIPTier : int {
  NONE = -1,
  BRONZE = 0,
  SILVER = 1,
  GOLD = 2,
  SAPPHIRE = 3,
  RUBY = 4,
  EMERALD = 5,
  DIAMOND = 6,
  BLACK = 7,
  BLACK_PLUS = 8,
  LAST = BLACK,
};

}  // namespace com::ostrevan::data
