#pragma once
// The live-event manager: the saved event list, the table of live events, and what the shell
// asks of it (merging the server's events at login, resetting expired progress on state
// switches, the promotion of the carousel's events after the login). The event types, the
// carousel and the per-room tables come with the live events themselves.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/events/event_context.h"

namespace com::ostrevan::server {
class EventMessageResponse;
}

namespace com::ostrevan::events {

/// The events the server sent last, saved under "EventSaveContext".
class EventSaveContext {
 public:
  static constexpr const char* PLAYER_PREF_KEY = "EventSaveContext";

  std::vector<EventContext> events;

  /// Replaces the saved events with the reply's (keyed by name) and saves them.
  void updateEvents(const server::EventMessageResponse& response, std::function<void()> onComplete = nullptr);
  /// Reads the saved list; an unreadable one keeps what is in memory.
  void load();

  template <class V>
  void fields(V& v) {
    v("events", events);
  }
};

class EventManager {
 public:
  /// Created on first use; the restart drops it.
  static EventManager& instance();
  static bool hasInstance();
  static void dropInstance();

  EventSaveContext eventSaveContext;
  bool initialized() const { return _initialized; }
  /// Raised when the manager's start-up is done.
  engine::Event<> InitFinishEvent;
  /// Raised when an event's content becomes active (the lobby then redraws its tiles).
  engine::Event<EventContext&> EventContentBecameActiveEvent;

  /// Room number to the live events shown in that room, rebuilt by `updateEventLocations`.
  std::map<int, std::vector<EventContext*>> locationEvents;
  /// Rebuilds `locationEvents`: each active content event with a board in the rooms (Tycoon,
  /// DaubCollect, Hatch) in its target rooms, or in every catalogued room when it names none.
  void updateEventLocations();
  /// The live events of a room in index order; none when it has none (room 0 also has them
  /// while any content event is active).
  std::vector<EventContext*> getEventsByLocation(data::Location location);
  /// The live events with game content that are active for the player, in table order.
  std::vector<EventContext*> activeContentEvents();

  /// Merges the saved events into the live table, marks the manager initialised and says so.
  void addEvents();
  /// Starts new progress for events whose definition changed. No event keeps progress yet.
  void resetExpiredProgress() {}
  /// The live events the lobby carousel shows (none until the carousel is in).
  std::vector<EventContext> activeCarouselEvents() const { return {}; }
  const std::vector<EventContext>& liveEvents() const { return _liveEvents; }
  /// The live event of that name; none when there is none.
  EventContext* findLiveEvent(const std::string& name);
  std::vector<EventContext>& liveEvents() { return _liveEvents; }

 private:
  std::vector<EventContext> _liveEvents;
  bool _initialized = false;
};

}  // namespace com::ostrevan::events
