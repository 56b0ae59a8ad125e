#pragma once
// One live-event icon slot of a room tile: a disc in the event kind's colour with its picture,
// so that the player sees at a glance which events run in the room. The event's own art comes
// with its package; until then each kind has a drawn look.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/events/event_type.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::events {

class EventContext;

class EventIconDisplay : public engine::Component {
 public:
  /// Binds the slot to the event and draws it.
  void init(EventContext& eventContext);

  const std::string& eventName() const { return _eventName; }
  EventType eventType() const { return _eventType; }

  // Scene wiring: the disc and the picture on it (either may be absent).
  engine::Handle<engine::GameObject> _background, _icon;

  /// Builds a slot `size` across under `parent`, hidden until an event binds it.
  static EventIconDisplay* build(engine::GameObject* parent, const std::string& name, float x, float size);

 private:
  std::string _eventName;
  EventType _eventType = EventType::Tycoon;
};

}  // namespace com::ostrevan::events
