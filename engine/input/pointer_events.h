#pragma once
// What a pointer event tells its receiver, and the handler interfaces a component inherits
// to receive them. The event system delivers each event to the first object, from the one
// under the pointer upwards, that has an active, enabled component with the matching handler.

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace engine::input {

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       ///< screen pixels, origin bottom left, y up
  Vector2 pressPosition;  ///< where the press began
  Vector2 delta;          ///< movement since the last event
  Vector2 scrollDelta;    ///< wheel or trackpad movement (scroll events)
  Handle<GameObject> pointerCurrentRaycast;  ///< the object hit now
  Handle<GameObject> pointerPressRaycast;    ///< the object hit when the press began
  Handle<GameObject> pointerPress;           ///< receives up and click
  Handle<GameObject> pointerDrag;            ///< receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;
  void use() { used = true; }
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// A press landed on a drag handler: the moment to stop a glide before a drag may begin.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// Having this makes an object the drag target of presses below it.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
/// Selection follows presses: the pressed object's select handler becomes selected.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};
/// The selected object receives typed text and editing keys; true when it used the key.
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual bool OnKey(Key key) = 0;
};

}  // namespace engine::input
