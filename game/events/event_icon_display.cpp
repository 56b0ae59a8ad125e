/*
 * Builds and colours a small round event icon from three nested objects: a white rim on the slot,
 * a coloured disc, and a picture on top. build creates them, stores the disc and picture in the
 * component and leaves the slot inactive. init then picks the look from the event's type; it does
 * not activate the slot, so that is a separate step.
 */
#include "game/events/event_icon_display.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/events/event_context.h"

namespace com::ostrevan::events {

using engine::Color;
using engine::GameObject;

namespace {

struct Look {
  Color disc;
  const char* picture;
};

// Types without a case of their own, BundleSale among them, share the purple disc with a star.
Look lookOf(EventType type) {
  switch (type) {
    case EventType::Tycoon: return {Color::rgb(0x2ECC71), "icon_coin"};
    case EventType::DaubCollect: return {Color::rgb(0xE74C3C), "daub"};
    case EventType::Hatch: return {Color::rgb(0x26C6DA), "star"};
    case EventType::Attendance: return {Color::rgb(0x3498DB), "icon_ticket"};
    default: return {Color::rgb(0x7B2FF7), "star"};
  }
}

// Returns null for a missing object, so init can skip a part that is not wired.
engine::ui::Image* imageOn(GameObject* object) {
  return object ? object->getComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

void EventIconDisplay::init(EventContext& eventContext) {
  // Name and type are copied, so the display does not depend on the event object afterwards.
  _eventName = eventContext.name;
  _eventType = eventContext.type;
  Look look = lookOf(_eventType);
  if (auto* disc = imageOn(_background.get())) disc->setColor(look.disc);
  if (auto* picture = imageOn(_icon.get())) picture->setSprite(look.picture);
}

EventIconDisplay* EventIconDisplay::build(GameObject* parent, const std::string& name, float x, float size) {
  auto place = [](GameObject* o, float px, float s) {
    o->rectTransform().setAnchoredPosition({px, 0});
    o->rectTransform().setSizeDelta({s, s});
    return o;
  };
  GameObject* slot = place(GameObject::create(name, parent), x, size);
  auto* display = slot->addComponent<EventIconDisplay>();
  // A white rim keeps the disc apart from any room colour behind it.
  auto* rim = slot->addComponent<engine::ui::Image>();
  rim->setSprite("circle");
  // With raycasts off on all three images, touches pass through to what lies behind the icon.
  rim->setRaycastTarget(false);
  // Eight units smaller than the slot, which leaves a rim of 4 on each side: a slot of 100 has a
  // disc of 92 and a picture of 62.
  GameObject* disc = place(GameObject::create("Disc", slot), 0, size - 8);
  auto* discImage = disc->addComponent<engine::ui::Image>();
  discImage->setSprite("circle");
  discImage->setRaycastTarget(false);
  GameObject* icon = place(GameObject::create("Icon", slot), 0, size * 0.62f);
  auto* iconImage = icon->addComponent<engine::ui::Image>();
  iconImage->setPreserveAspect(true);
  iconImage->setRaycastTarget(false);
  display->_background = disc;
  display->_icon = icon;
  slot->setActive(false);
  return display;
}

}  // namespace com::ostrevan::events
