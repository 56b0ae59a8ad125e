#pragma once
// One stamp of a room's collection. The collectibles feature gives it its fields; rooms only
// carry the list.

namespace com::ostrevan::collectibles {

struct StampContext {
  template <class V>
  void fields(V&) {}
};

}  // namespace com::ostrevan::collectibles
