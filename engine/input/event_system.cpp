/*
 * Follows each press from down to up and turns raw input into handler calls. pointerDown picks the
 * press and drag targets and stores them with the event under the pointer's id; moves and the
 * release look that entry up and do nothing without one. A move may turn the press into a drag,
 * and the release removes the entry before telling the targets. Text and keys go to the selected
 * object instead. Everything shares one static state, which handlers may change while they run, so
 * several steps look things up again after calling them.
 */
#include "engine/input/event_system.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine::input {
namespace {

constexpr int kDefaultDragThreshold = 10;

struct State {
  bool enabled = true;
  bool multiTouch = false;
  int dragThreshold = kDefaultDragThreshold;
  std::map<int, PointerEventData> pressed;  // pointers that are down
  Handle<GameObject> selected;
  int nextListener = 1;
  std::vector<std::pair<int, std::function<void()>>> backListeners;
};

State& state() {
  static State s;
  return s;
}

// Relies on raycast listing the top-most object first. With nothing hit it returns null, which
// handlerFor answers with null, so callers need no check of their own.
GameObject* topHit(Vector2 p) {
  auto hits = ui::DrawList::raycast(p);
  return hits.empty() ? nullptr : hits.front();
}

float distance(Vector2 a, Vector2 b) { return (a - b).length(); }

// The object that receives up and click for a press on `hit`: a down handler, else a click handler.
GameObject* pressTarget(GameObject* hit) {
  if (GameObject* down = EventSystem::handlerFor<PointerDownHandler>(hit)) return down;
  return EventSystem::handlerFor<PointerClickHandler>(hit);
}

// The distance is measured from where the press began, not from the last move. With the threshold
// at 10, a press at (100, 100) that moves to (106, 108) has gone exactly 10 pixels and starts the
// drag. Once dragging is set, later calls return at once.
void beginDragIfMoved(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.get();
  if (!drag || e.dragging) return;
  if (distance(e.position, e.pressPosition) < static_cast<float>(state().dragThreshold)) return;
  EventSystem::execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
  e.dragging = true;
  // The press gives way to the drag: the pressed object is released without a click.
  if (GameObject* press = e.pointerPress.get(); press && press != drag) {
    EventSystem::execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    e.pointerPress.reset();
  }
  // Also matters when one object takes both press and drag: it still gets its pointer up at the
  // release, but must not get a click.
  e.eligibleForClick = false;
}

bool accepts(int pointerId) {
  State& s = state();
  if (!s.enabled) return false;
  if (s.multiTouch) return true;
  // One pointer at a time: a second finger is ignored while the first is down.
  return s.pressed.empty() || s.pressed.count(pointerId) > 0;
}

}  // namespace

void EventSystem::pointerDown(Vector2 screen, int pointerId) {
  // A repeated down for a pointer that is already pressed is ignored, so the first press keeps its
  // targets.
  if (!accepts(pointerId) || state().pressed.count(pointerId)) return;
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = e.pressPosition = screen;
  GameObject* hit = topHit(screen);
  e.pointerCurrentRaycast = hit;
  e.pointerPressRaycast = hit;
  e.eligibleForClick = true;

  // Selection follows the press (an input field gains focus, the old one loses it).
  GameObject* selectable = handlerFor<SelectHandler>(hit);
  // A press where nothing can be selected gives null here and so clears the selection.
  if (selectable != state().selected.get()) setSelectedGameObject(selectable);

  GameObject* down = handlerFor<PointerDownHandler>(hit);
  if (down) execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
  e.pointerPress = pressTarget(hit);
  GameObject* drag = handlerFor<DragHandler>(hit);
  e.pointerDrag = drag;
  if (drag) {
    execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(e);
    });
  }
  // Stored after the handlers have run, so a change they made to a field such as used carries over
  // to the moves and the release.
  state().pressed[pointerId] = e;
}

void EventSystem::pointerMove(Vector2 screen, int pointerId) {
  if (!state().enabled) return;
  auto it = state().pressed.find(pointerId);
  if (it == state().pressed.end()) return;
  PointerEventData& e = it->second;
  e.delta = screen - e.position;
  e.position = screen;
  e.pointerCurrentRaycast = topHit(screen);
  // Moving too far costs the click even when no object takes the drag, and coming back to the
  // start does not restore it.
  if (distance(e.position, e.pressPosition) >= static_cast<float>(state().dragThreshold)) e.eligibleForClick = false;
  beginDragIfMoved(e);
  // The move that starts a drag also delivers the first OnDrag, right after OnBeginDrag.
  if (e.dragging) {
    if (GameObject* drag = e.pointerDrag.get()) execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::pointerUp(Vector2 screen, int pointerId) {
  if (!state().enabled) return;
  auto it = state().pressed.find(pointerId);
  if (it == state().pressed.end()) return;
  // A release at a new position is played as a move first, so a jump past the threshold still
  // loses the click and can start a drag. Handlers called by that move may drop the press, hence
  // the second lookup.
  if (it->second.position != screen) pointerMove(screen, pointerId);
  it = state().pressed.find(pointerId);
  if (it == state().pressed.end()) return;
  // Copied and erased before any handler runs: they see the pointer as up, and can start a new
  // press without touching this event.
  PointerEventData e = it->second;
  state().pressed.erase(it);
  e.delta = {0, 0};
  GameObject* hit = topHit(screen);
  e.pointerCurrentRaycast = hit;
  GameObject* press = e.pointerPress.get();
  if (press) execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  // A click needs the release over the same object, and no drag on the way.
  GameObject* clickTarget = handlerFor<PointerClickHandler>(hit);
  if (press && e.eligibleForClick && clickTarget == press) {
    execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) {
    if (GameObject* drag = e.pointerDrag.get()) execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
  }
}

// Needs no press: the event is a fresh one, apart from those of the pointers that are down.
void EventSystem::scroll(Vector2 screen, Vector2 delta) {
  if (!state().enabled) return;
  PointerEventData e;
  e.position = screen;
  e.scrollDelta = delta;
  GameObject* hit = topHit(screen);
  e.pointerCurrentRaycast = hit;
  if (GameObject* target = handlerFor<ScrollHandler>(hit)) execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::textInput(std::string_view utf8) {
  if (!state().enabled) return;
  if (GameObject* sel = state().selected.get()) execute<TextInputHandler>(sel, [&](TextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::keyDown(Key key) {
  if (!state().enabled) return;
  bool used = false;
  if (GameObject* sel = state().selected.get()) {
    // OnKey stands before used in the expression so that each handler on the object sees the key,
    // even after another has used it.
    execute<TextInputHandler>(sel, [&](TextInputHandler& h) { used = h.OnKey(key) || used; });
  }
  if (used || key != Key::Back) return;
  auto listeners = state().backListeners;  // a listener may remove itself
  for (auto& [id, fn] : listeners) {
    // The loop runs over a copy, so a listener removed by an earlier one has to be caught here,
    // and one added meanwhile waits for the next Back.
    bool stillThere = std::any_of(state().backListeners.begin(), state().backListeners.end(),
                                  [&](const auto& l) { return l.first == id; });
    if (stillThere && fn) fn();
  }
}

int EventSystem::pixelDragThreshold() { return state().dragThreshold; }
// Negative values become 0. At 0 the first move event already ends the tap, while a release on the
// press point makes no move and can still click.
void EventSystem::setPixelDragThreshold(int pixels) { state().dragThreshold = std::max(0, pixels); }
bool EventSystem::multiTouchEnabled() { return state().multiTouch; }
void EventSystem::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }
bool EventSystem::enabled() { return state().enabled; }
void EventSystem::setEnabled(bool enabled) { state().enabled = enabled; }

GameObject* EventSystem::currentSelectedGameObject() { return state().selected.get(); }

void EventSystem::setSelectedGameObject(GameObject* object) {
  GameObject* old = state().selected.get();
  if (old == object) return;
  // Set before the callbacks, so OnDeselect already sees the new selection. If it selects
  // something else, the check below keeps this object from getting OnSelect.
  state().selected = object;
  if (old) execute<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
  if (object && state().selected.get() == object) execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

int EventSystem::addBackKeyListener(std::function<void()> listener) {
  int id = state().nextListener++;
  state().backListeners.emplace_back(id, std::move(listener));
  return id;
}

void EventSystem::removeBackKeyListener(int id) {
  auto& l = state().backListeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& p) { return p.first == id; }), l.end());
}

bool EventSystem::isPointerDown(int pointerId) { return state().pressed.count(pointerId) > 0; }

// Listener ids start again at 1, so an id from before the reset must not be used afterwards.
void EventSystem::reset() { state() = State{}; }

}  // namespace engine::input
