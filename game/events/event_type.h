#pragma once
// The kinds of live event, on their own so that rewards can name the event whose currency they
// carry without seeing the event records. Reached as EventContext::EventType.

namespace com::ostrevan::events {

enum class EventType : int {
  Tycoon = 0,
  BundleSale = 1,
  Sales = 2,
  DaubCollect = 3,
  Purchase = 8,
  Generic = 13,
  Popup = 14,
  Hatch = 15,
  Attendance = 16,
};

}  // namespace com::ostrevan::events
