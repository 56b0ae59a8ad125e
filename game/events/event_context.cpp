/*
 * Derives usable data from an event's raw fields: rooms from its text list, a payload from its
 * JSON, and the matching progress record from the profile. Rooms and payload are cached in the
 * event; the progress stays owned by the profile.
 */
#include "game/events/event_context.h"

#include "platform/json/json_record.h"

#include "game/data/user_info.h"

namespace com::ostrevan::events {

const std::vector<data::LocationContext::Location>& EventContext::locations() {
  if (_locationsBuilt) return _locations;
  // A flag rather than an empty-list test, so a list without valid rooms is not parsed again.
  // Later changes to `targets` have no effect.
  _locationsBuilt = true;
  std::size_t start = 0;
  while (start <= targets.size()) {
    std::size_t comma = targets.find(',', start);
    // The last piece ends at the text's end; `start` then becomes size + 1 and stops the loop.
    if (comma == std::string::npos) comma = targets.size();
    auto loc = data::LocationContextExtensions::parseLocation(targets.substr(start, comma - start));
    if (loc && *loc != data::LocationContext::Location::NONE) _locations.push_back(*loc);
    start = comma + 1;
  }
  return _locations;
}

data::EventProgressContext* EventContext::getProgress() {
  auto& progress = data::UserInfo::instance().achievements.eventProgress();
  switch (type) {
    case EventType::Tycoon: return &progress._marketplaceEventProgress;
    case EventType::BundleSale: return &progress._bundleSaleEventProgress;
    case EventType::DaubCollect: return &progress._daubCollectEventProgress;
    case EventType::Hatch: return &progress._hatchEventProgress;
    case EventType::Attendance: return &progress._attendanceEventProgress;
    default: return nullptr;
  }
}

const EventPayloadContext* EventContext::getPayload() {
  if (_payload) return _payload.get();
  if (payload.empty()) return nullptr;
  auto read = std::make_shared<EventPayloadContext>();
  // An empty error text means success; only then is the record kept.
  if (!platform::json::readInto(*read, payload).empty()) return nullptr;
  _payload = std::move(read);
  return _payload.get();
}

}  // namespace com::ostrevan::events
