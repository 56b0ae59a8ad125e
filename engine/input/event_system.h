#pragma once
// Turns pointer, wheel, text and key input into UI events. A press ray-casts the canvases
// from the top sort order down and goes to the top-most raycast target (canvas groups that
// let taps through, and disabled raycasters, are skipped); release clicks when it ends on
// the pressed object without the pointer having moved beyond the drag threshold; moving
// beyond the threshold starts a drag on the nearest drag handler. One pointer at a time
// unless multi-touch is on. The back key (Escape on a desktop) goes to its listeners.

#include <functional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/pointer_events.h"

namespace engine {
class GameObject;
}

namespace engine::input {

class EventSystem {
 public:
  // --- input, in screen pixels (origin bottom left, y up) -----------------------------
  static void pointerDown(Vector2 screen, int pointerId = 0);
  static void pointerMove(Vector2 screen, int pointerId = 0);
  static void pointerUp(Vector2 screen, int pointerId = 0);
  static void scroll(Vector2 screen, Vector2 delta);
  /// Typed text for the selected object.
  static void textInput(std::string_view utf8);
  /// An editing key for the selected object; Back (and a Back the object leaves unused)
  /// goes to the back-key listeners.
  static void keyDown(Key key);

  // --- settings --------------------------------------------------------------------------
  /// Pixels a press must move before it counts as a drag (and stops being a tap).
  static int pixelDragThreshold();
  static void setPixelDragThreshold(int pixels);
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool enabled);
  /// Off: every input is ignored.
  static bool enabled();
  static void setEnabled(bool enabled);

  // --- selection and the back key ----------------------------------------------------
  static GameObject* currentSelectedGameObject();
  /// Deselects the old object and selects the new (nullptr clears).
  static void setSelectedGameObject(GameObject* object);
  /// Listeners run in the order added; the id removes one.
  static int addBackKeyListener(std::function<void()> listener);
  static void removeBackKeyListener(int id);

  /// True while a pointer is pressed.
  static bool isPointerDown(int pointerId = 0);
  /// Drops every pointer, selection and listener; settings back to their defaults.
  static void reset();

  /// The first object from `hit` upwards with an active, enabled component of type H.
  template <class H>
  static GameObject* handlerFor(GameObject* hit);
  /// Calls `call` on every active, enabled component of type H on `target`; false if none.
  template <class H, class F>
  static bool execute(GameObject* target, F&& call);
};

}  // namespace engine::input

#include "engine/input/event_system_impl.h"
