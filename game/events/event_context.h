#pragma once
// One live event as the server defines it: its name, kind, target rooms and audience. The event
// feature fills in payloads and progress; the shared records need only what is here.

#include <string>
#include <vector>

#include "game/data/conditions.h"
#include "game/data/event_progress.h"
#include "game/data/location_context.h"
#include "game/events/event_type.h"

namespace com::ostrevan::events {

class EventContext : public data::ConditionalizedContext {
 public:
  using EventType = events::EventType;

  std::string name;
  EventType type = EventType::Tycoon;
  /// Comma-separated room names the event is limited to.
  std::string targets;

  /// The target rooms: `targets` split at commas, each piece read as a room name; pieces that
  /// do not read, or read as NONE, are skipped. Built once.
  const std::vector<data::LocationContext::Location>& locations();
  /// The player's saved progress of this kind of event (the profile's record); none for the
  /// kinds that keep no progress.
  data::EventProgressContext* getProgress();

  template <class V>
  void fields(V& v) {
    ConditionalizedContext::fields(v);
    v("name", name);
    v("type", type);
    v("targets", targets);
  }

 private:
  bool _locationsBuilt = false;
  std::vector<data::LocationContext::Location> _locations;
};

}  // namespace com::ostrevan::events
