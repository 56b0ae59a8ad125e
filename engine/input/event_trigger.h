#pragma once
// Pointer events bound to callbacks on an object that has no control of its own (a swipe
// area, a drag surface feeding several scroll views): each kind of event has its own
// listeners. Adding the component makes its object a press, click and drag target.

#include "engine/core/component.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine::input {

class EventTrigger : public Cloneable<EventTrigger>,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public ScrollHandler {
 public:
  using Event = ui::UiEvent<PointerEventData&>;
  EventTrigger() = default;
  /// A copy starts without listeners: they belong to the original's owner.
  EventTrigger(const EventTrigger& other) : Cloneable(other) {}

  Event& pointerDown() { return _down; }
  Event& pointerUp() { return _up; }
  Event& pointerClick() { return _click; }
  Event& initializePotentialDrag() { return _init; }
  Event& beginDrag() { return _begin; }
  Event& drag() { return _drag; }
  Event& endDrag() { return _end; }
  Event& scroll() { return _scroll; }

  void OnPointerDown(PointerEventData& e) override { _down.invoke(e); }
  void OnPointerUp(PointerEventData& e) override { _up.invoke(e); }
  void OnPointerClick(PointerEventData& e) override { _click.invoke(e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { _init.invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { _begin.invoke(e); }
  void OnDrag(PointerEventData& e) override { _drag.invoke(e); }
  void OnEndDrag(PointerEventData& e) override { _end.invoke(e); }
  void OnScroll(PointerEventData& e) override { _scroll.invoke(e); }

 private:
  Event _down, _up, _click, _init, _begin, _drag, _end, _scroll;
};

}  // namespace engine::input
