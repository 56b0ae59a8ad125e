#include "game/events/event_manager.h"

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
    slot()->eventSaveContext.load();
  }
  return *slot();
}

void EventManager::dropInstance() { slot().reset(); }

void EventSaveContext::updateEvents(const server::EventMessageResponse& response, std::function<void()>) {
  std::vector<EventContext> merged;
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

void EventManager::addEvents() {
  for (const auto& event : eventSaveContext.events) {
    bool replaced = false;
    for (auto& live : _liveEvents)
      if (live.name == event.name) {
        live = event;
        replaced = true;
      }
    if (!replaced) _liveEvents.push_back(event);
  }
  _initialized = true;
  InitFinishEvent.invoke();
}

}  // namespace com::ostrevan::events
