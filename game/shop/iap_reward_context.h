#pragma once
// A reward of the store's product catalogue: a RewardContext that may be locked below a VIP tier.

#include "game/data/reward_records.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::shop {

class IAPRewardContext : public data::RewardContext {
 public:
  using RewardContext::RewardContext;

  data::VIPTier unlockTier() const { return _unlockTier; }

  data::VIPTier _unlockTier = data::VIPTier::NONE;

  template <class V>
  void fields(V& v) {
    RewardContext::fields(v);
    v("_unlockTier", _unlockTier);
  }
};

}  // namespace com::ostrevan::shop
