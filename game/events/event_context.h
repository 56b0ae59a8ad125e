#pragma once
// One live event as the server defines it: its name, kind, target rooms and audience. The event
// feature fills in payloads and progress; the shared records need only what is here.

#include <memory>
#include <string>
#include <vector>

#include "game/data/conditions.h"
#include "game/data/event_progress.h"
#include "game/data/location_context.h"
#include "game/events/event_payload_context.h"
#include "game/events/event_type.h"

namespace com::ostrevan::events {

class EventContext : public data::ConditionalizedContext {
 public:
  using EventType = events::EventType;

  std::string name;
  EventType type = EventType::Tycoon;
  /// Comma-separated room names the event is limited to.
  std::string targets;
  /// The JSON text of the event type's payload record.
  std::string payload;

  /// The target rooms: `targets` split at commas, each piece read as a room name; pieces that
  /// do not read, or read as NONE, are skipped. Built once.
  const std::vector<data::LocationContext::Location>& locations();
  /// The payload read from `payload` on first use and kept (copies of the event share it);
  /// none when the text is empty or does not read as a payload, and then tried again on the
  /// next call.
  const EventPayloadContext* getPayload();
  /// The player's saved progress of this kind of event (the profile's record); none for the
  /// kinds that keep no progress.
  data::EventProgressContext* getProgress();

  template <class V>
  void fields(V& v) {
    ConditionalizedContext::fields(v);
    v("name", name);
    v("type", type);
    v("targets", targets);
    v("payload", payload);
  }

 private:
  bool _locationsBuilt = false;
  std::vector<data::LocationContext::Location> _locations;
  std::shared_ptr<EventPayloadContext> _payload;
};

}  // namespace com::ostrevan::events
