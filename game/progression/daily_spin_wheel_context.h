#pragma once
// One wheel of the daily spin. The daily-spin feature gives it its slices; the tuning table only
// carries the list.

namespace com::ostrevan::progression {

struct DailySpinWheelContext {
  template <class V>
  void fields(V&) {}
};

}  // namespace com::ostrevan::progression
