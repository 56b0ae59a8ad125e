/*
 * Acts on widgets by sending presses, moves and text to EventSystem, aimed at the centre of their
 * rectangle. The path overloads find an active object and hand over to those that take a
 * reference. Success from tap or drag means that the events were sent, not that the object
 * received them; type also checks where the selection ended up.
 */
#include "engine/input/pointer_driver.h"

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/rect_math.h"

namespace engine::input {

Vector2 PointerDriver::centerOf(const GameObject& o) {
  ui::Rect r = ui::RectMath::localRect(o);
  return ui::RectMath::localToScreen(o).apply(r.center());
}

GameObject* PointerDriver::findActive(std::string_view path) {
  GameObject* o = GameObject::findInScenes(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

PointerDriver::Result PointerDriver::tap(GameObject& o) {
  if (!o.activeInHierarchy()) return "'" + o.path() + "' is not active";
  Vector2 p = centerOf(o);
  EventSystem::pointerDown(p);
  EventSystem::pointerUp(p);
  return {};
}

PointerDriver::Result PointerDriver::tap(std::string_view path) {
  GameObject* o = findActive(path);
  if (!o) return "no active object at '" + std::string(path) + "'";
  return tap(*o);
}

PointerDriver::Result PointerDriver::drag(GameObject& o, Vector2 delta, int steps) {
  if (!o.activeInHierarchy()) return "'" + o.path() + "' is not active";
  if (steps < 1) steps = 1;
  Vector2 p = centerOf(o);
  EventSystem::pointerDown(p);
  // The moves are evenly spaced and the last lands on the release point. With delta (160, 0) and 8
  // steps the first goes 20 pixels, past the default threshold of 10.
  for (int i = 1; i <= steps; ++i) EventSystem::pointerMove(p + delta * (static_cast<float>(i) / steps));
  EventSystem::pointerUp(p + delta);
  return {};
}

PointerDriver::Result PointerDriver::drag(std::string_view path, Vector2 delta, int steps) {
  GameObject* o = findActive(path);
  if (!o) return "no active object at '" + std::string(path) + "'";
  return drag(*o, delta, steps);
}

PointerDriver::Result PointerDriver::type(GameObject& o, std::string_view text) {
  Result r = tap(o);
  if (!r.empty()) return r;
  GameObject* sel = EventSystem::currentSelectedGameObject();
  // Focus may land on a parent or child of the object, since a press selects the nearest select
  // handler from the hit object upwards.
  if (!sel || (sel != &o && !sel->isChildOf(&o) && !o.isChildOf(sel))) {
    return "'" + o.path() + "' took no focus (is it an input field, and not covered?)";
  }
  EventSystem::textInput(text);
  return {};
}

PointerDriver::Result PointerDriver::type(std::string_view path, std::string_view text) {
  GameObject* o = findActive(path);
  if (!o) return "no active object at '" + std::string(path) + "'";
  return type(*o, text);
}

}  // namespace engine::input
