#pragma once
// The rewards of a chest spin. The chest feature gives it its slices; the tuning table only holds
// the avatar trade-in chest.

namespace com::ostrevan::collectibles {

struct RewardChestContext {
  template <class V>
  void fields(V&) {}
};

}  // namespace com::ostrevan::collectibles
