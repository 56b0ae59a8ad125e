/*
 * Keeps one lazily created manager with two lists of events: the saved list, mirrored in the
 * preference store, and the live table the rest of the game queries. Data flows from a server
 * reply into the saved list through updateEvents, then into the live table through addEvents, and
 * updateEventLocations derives the room table from that. Both merges match events by name. The
 * room table and the query results hold raw pointers into the live table, so they must be rebuilt
 * or fetched again after addEvents.
 */
#include "game/events/event_manager.h"

#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/server/event_message_response.h"
#include "game/shell/feature_hooks.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::events {

namespace {
std::unique_ptr<EventManager>& slot() {
  static std::unique_ptr<EventManager> s;
  return s;
}

const bool kShellHooks = [] {
  auto& hooks = system::FeatureHooks::instance();
  // A null reply skips the save, so addEvents then works from the list read out of the
  // preferences.
  hooks.mergeLiveEvents = [](const server::EventMessageResponse* reply) {
    EventManager& manager = EventManager::instance();
    if (reply) manager.eventSaveContext.updateEvents(*reply);
    manager.addEvents();
  };
  hooks.resetExpiredProgress = [] { EventManager::instance().resetExpiredProgress(); };
  // The promotion popup comes with the carousel; until then there is nothing to promote, and
  // the chain's step passes at once.
  hooks.openPromoPopup = [](system::FeatureHooks::Done) { return false; };
  hooks.restartTeardown.push_back([] { EventManager::dropInstance(); });
  return true;
}();
}  // namespace

EventManager& EventManager::instance() {
  if (!slot()) {
    slot() = std::make_unique<EventManager>();
    // Loading fills the saved list only; the live table stays empty until addEvents runs.
    slot()->eventSaveContext.load();
  }
  return *slot();
}

bool EventManager::hasInstance() { return slot() != nullptr; }

void EventManager::dropInstance() { slot().reset(); }

void EventSaveContext::updateEvents(const server::EventMessageResponse& response, std::function<void()>) {
  std::vector<EventContext> merged;
  // A name that comes twice keeps its first position but takes the later content: A(1), B, A(2)
  // ends as A(2), B.
  for (const auto& event : response.events) {
    bool replaced = false;
    for (auto& kept : merged)
      if (kept.name == event.name) {
        kept = event;
        replaced = true;
      }
    if (!replaced) merged.push_back(event);
  }
  events = std::move(merged);
  platform::PreferenceStore::instance().setString(PLAYER_PREF_KEY, platform::json::write(*this));
}

void EventSaveContext::load() {
  auto& prefs = platform::PreferenceStore::instance();
  if (!prefs.hasKey(PLAYER_PREF_KEY)) return;
  platform::json::readInto(*this, prefs.getString(PLAYER_PREF_KEY));
}

namespace {
/// The kinds that bring a game of their own, and with it a package of content.
bool hasGameContent(EventType type) {
  return type == EventType::Tycoon || type == EventType::DaubCollect || type == EventType::Hatch ||
         type == EventType::Attendance;
}
}  // namespace

std::vector<EventContext*> EventManager::activeContentEvents() {
  std::vector<EventContext*> out;
  // Iterates by reference because the addresses of the table's own elements are handed out; a copy
  // would leave them dangling.
  for (auto& event : _liveEvents)
    if (hasGameContent(event.type) && event.anyConditionsActiveAndMet()) out.push_back(&event);
  return out;
}

void EventManager::updateEventLocations() {
  locationEvents.clear();
  for (EventContext* event : activeContentEvents()) {
    // Attendance passes hasGameContent but has no board in a room, so it is left out here.
    if (event->type != EventType::Tycoon && event->type != EventType::DaubCollect && event->type != EventType::Hatch)
      continue;
    const auto& targets = event->locations();
    if (!targets.empty()) {
      for (auto location : targets) locationEvents[static_cast<int>(location)].push_back(event);
    } else if (auto* catalogue = content::DownloadManager::instance()) {
      for (const auto& room : catalogue->locations())
        if (room) locationEvents[static_cast<int>(room->location())].push_back(event);
    }
  }
}

std::vector<EventContext*> EventManager::getEventsByLocation(data::Location location) {
  auto found = locationEvents.find(static_cast<int>(location));
  if (found != locationEvents.end() && !found->second.empty()) return found->second;
  // Room 0 falls back to the unfiltered active list, so with just an Attendance event active room
  // 0 returns it while room 5 returns nothing.
  if (static_cast<int>(location) == 0) {
    auto active = activeContentEvents();
    if (!active.empty()) return active;
  }
  return {};
}

EventContext* EventManager::findLiveEvent(const std::string& name) {
  for (auto& event : _liveEvents)
    if (event.name == name) return &event;
  return nullptr;
}

void EventManager::addEvents() {
  // The room table points into the live table, which may grow here.
  locationEvents.clear();
  // Events already live are overwritten in place, and those missing from the saved list stay in
  // the table.
  for (const auto& event : eventSaveContext.events) {
    bool replaced = false;
    for (auto& live : _liveEvents)
      if (live.name == event.name) {
        live = event;
        replaced = true;
      }
    if (!replaced) _liveEvents.push_back(event);
  }
  // Set before the event is raised, so listeners that ask initialized() already get true.
  _initialized = true;
  InitFinishEvent.invoke();
}

}  // namespace com::ostrevan::events
