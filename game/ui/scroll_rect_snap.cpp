/*
 * Turns drags, swipes and index changes into paged scrolling, page swaps, tab selection and idle
 * scrolling. The snapping scroller holds one normalized point per screen; a drag's end or a call
 * picks a target, and its update eases the position there. Its events keep the pagination dots in
 * step, so the dots must be subscribed before the init they are to reflect. The page swapper,
 * tabs, swipe detector, idle scroller and drag threshold work on their own and share no state with
 * the scroller.
 */
#include "game/ui/scroll_rect_snap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas_group.h"
#include "game/data/location_context.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::ui {

using engine::GameObject;
using engine::input::PointerEventData;

// ---- ScrollRectSnap -----------------------------------------------------------------------

engine::ui::ScrollRect* ScrollRectSnap::scrollRect() const {
  // The assigned scroll rect wins; otherwise the one on this same object is looked up on each
  // call.
  if (auto* s = _scrollRect.get()) return s;
  return gameObject() ? gameObject()->getComponent<engine::ui::ScrollRect>() : nullptr;
}

void ScrollRectSnap::awake() {
  if (initOnAwake) init(screens);
}

void ScrollRectSnap::init(int count, bool force) {
  // Repeated calls do nothing unless forced, which lets scrollToIndex call this each time just to
  // be sure the points exist.
  if (_initialized && !force) return;
  currentIndex = 0;
  // This goes out before screens and points are updated, so a listener should rely on the
  // arguments, not on the scroller's fields.
  IndexSelectedEvent.invoke(0, true);
  screens = count;
  if (count >= 1) {
    points.assign(static_cast<std::size_t>(count), 0.0f);
    // Five screens give a step of 0.25 and points 0, 0.25, 0.5, 0.75 and 1. A single screen is
    // handled apart to avoid dividing by zero.
    stepSize = count == 1 ? 0.0f : 1.0f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)] = static_cast<float>(i) * stepSize;
  } else {
    // Even with no screens one point remains, so a lookup at index 0 stays valid.
    if (points.empty()) points.push_back(0.0f);
    points[0] = 0.0f;
  }
  _initialized = true;
  InitEvent.invoke(count);
}

int ScrollRectSnap::FindNearest(float position, const std::vector<float>& pts) {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    float d = std::fabs(pts[i] - position);
    // The strict comparison gives a tie to the lower index. An empty list returns 0, so callers
    // that index with the result need at least one point.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Works back from the target, not from the current scroll position: a target of 0.5 with five
// screens is index 2.
int ScrollRectSnap::closestIndex() const {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint(targetH * static_cast<float>(screens - 1)));
}

void ScrollRectSnap::OnBeginDrag(PointerEventData&) { DragStartedEvent.invoke(); }

void ScrollRectSnap::OnDrag(PointerEventData&) {
  if (screens < 1) return;
  auto* s = scrollRect();
  // The first move of a drag records the page it began on; OnEndDrag sets the flag again for the
  // next drag.
  if (dragInit && s) {
    dragStartNearest = FindNearest(s->horizontalNormalizedPosition(), points);
    dragInit = false;
  }
  // Stops the easing in update, which would otherwise pull against the finger.
  LerpH = false;
}

void ScrollRectSnap::OnEndDrag(PointerEventData&) {
  if (screens < 1) return;
  auto* s = scrollRect();
  if (!s) return;
  float position = s->horizontalNormalizedPosition();
  int nearest = FindNearest(position, points);
  engine::Vector2 v = s->velocity();
  // A quick flick that stays nearest to its starting page still turns one page. Released at 0.3
  // with points 0.25 apart, a drag from page 1 with fast leftward velocity goes to page 2. The
  // squared lengths are compared to avoid a square root.
  if (nearest == dragStartNearest && v.x * v.x + v.y * v.y > inertiaCutoffMagnitude * inertiaCutoffMagnitude) {
    if (v.x < 0) ++nearest;
    else if (v.x > 1.0f) --nearest;
    // A flick beyond the first or last page stays on that page.
    nearest = std::clamp(nearest, 0, static_cast<int>(points.size()) - 1);
  }
  if (s->horizontal() && snapInH && position > -1.0f && position < 2.0f) {
    targetH = points[static_cast<std::size_t>(nearest)];
    currentIndex = closestIndex();
    // A drag that ends in a snap drops the callback of a scroll it interrupted; that callback is
    // not run.
    _onScrollFinished = nullptr;
    LerpH = true;
    IndexSelectedEvent.invoke(currentIndex, false);
  }
  dragInit = true;
}

void ScrollRectSnap::scrollToIndex(int index, bool instant, std::function<void()> onComplete) {
  if (screens == 0) return;
  // Does nothing once initialized; before that it builds the points that the lookup below reads.
  init(screens);
  index = std::clamp(index, 0, std::max(0, screens - 1));
  currentIndex = index;
  targetH = points[static_cast<std::size_t>(std::min<int>(index, static_cast<int>(points.size()) - 1))];
  // An instant jump runs the callback before the event. An animated one raises the event now and
  // leaves the callback to update, when the target is reached.
  if (instant) {
    if (auto* s = scrollRect()) s->setHorizontalNormalizedPosition(targetH);
    if (onComplete) onComplete();
    IndexSelectedEvent.invoke(index, true);
  } else {
    IndexSelectedEvent.invoke(index, false);
    _onScrollFinished = std::move(onComplete);
    LerpH = true;
  }
}

void ScrollRectSnap::scrollToLocation(data::Location location, bool instant, std::function<void()> onComplete) {
  auto room = data::LocationContextExtensions::getContext(location);
  // With no context for the location nothing scrolls, and onComplete is not called.
  if (!room) return;
  scrollToIndex(room->currentDisplayIndex(), instant, std::move(onComplete));
  currentIndex = closestIndex();
}

// The sign of incrementBy picks the direction and its size is ignored, so 3 also moves one page
// on. With five screens, a step on from index 4 goes to 0 when wrapping and does nothing
// otherwise.
void ScrollRectSnap::incrementIndex(int incrementBy, bool wrapAround) {
  int last = screens - 1;
  if (last < 0) return;
  int target;
  if (incrementBy > 0) {
    if (currentIndex >= last) {
      if (!wrapAround) return;
      target = 0;
    } else {
      target = currentIndex + 1;
    }
  } else {
    if (currentIndex <= 0) {
      if (!wrapAround) return;
      target = last;
    } else {
      target = currentIndex - 1;
    }
  }
  scrollToIndex(target, false);
}

void ScrollRectSnap::update() {
  if (!LerpH) return;
  auto* s = scrollRect();
  if (!s) return;
  float position = s->horizontalNormalizedPosition();
  // Covers a share of the remaining way each frame: with speed 10 and a frame of 0.02 the share is
  // 0.2, so a move from 0 to 1 passes 0.2, then 0.36. The clamp makes a long frame land on the
  // target instead of beyond it.
  position += (targetH - position) * std::clamp(snapSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  s->setHorizontalNormalizedPosition(position);
  // Easing by shares only creeps closer, so a small tolerance decides when the scroll has arrived.
  if (std::fabs(position - targetH) < 0.0001f) {
    currentIndex = closestIndex();
    LerpH = false;
    // Taken out and cleared before it runs, so the callback may start another scroll with a
    // callback of its own.
    if (auto done = std::move(_onScrollFinished)) {
      _onScrollFinished = nullptr;
      done();
    }
  }
}

// ---- PaginationDisplay ----------------------------------------------------------------------

void PaginationDisplay::awake() { subscribeToEvents(true); }
// The listeners capture this object's raw pointer, so they must be removed before it goes away.
void PaginationDisplay::onDestroy() { subscribeToEvents(false); }

void PaginationDisplay::subscribeToEvents(bool subscribe) {
  // Guards against adding the same listeners twice or removing them when none were added.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  ScrollRectSnap* snap = _scrollRectSnap.get();
  if (!snap) return;
  if (subscribe) {
    snap->IndexSelectedEvent.add(this, [this](int i, bool instant) { onIndexSelected(i, instant); });
    snap->InitEvent.add(this, [this](int n) { onInit(n); });
  } else {
    snap->IndexSelectedEvent.remove(this);
    snap->InitEvent.remove(this);
  }
}

void PaginationDisplay::onInit(int screens) {
  // With fewer than two screens there is nothing to page through, so the whole display is hidden.
  if (screens < 2) {
    gameObject()->setActive(false);
    return;
  }
  gameObject()->setActive(true);
  // Dots beyond the screen count are switched off: three screens with five dots leave dots 0 to 2
  // on.
  for (std::size_t i = 0; i < _paginationItems.size(); ++i)
    if (auto* dot = _paginationItems[i].get()) dot->setActive(static_cast<int>(i) < screens);
}

void PaginationDisplay::onIndexSelected(int index, bool) {
  // An index beyond the list leaves no highlight on.
  for (std::size_t i = 0; i < _paginationSelectItems.size(); ++i)
    if (auto* hi = _paginationSelectItems[i].get()) hi->setActive(static_cast<int>(i) == index);
}

// ---- NestedScrollRectFixer ------------------------------------------------------------------

void NestedScrollRectFixer::onDragStart(PointerEventData& e) {
  // Both scroll rects get the same event, so one drag can move an outer and an inner scroller.
  if (auto* s = _scrollRect.get()) s->OnBeginDrag(e);
  if (auto* s = _scrollRect2.get()) s->OnBeginDrag(e);
  if (auto* snap = _scrollRectSnap.get()) snap->DragStartedEvent.invoke();
}

void NestedScrollRectFixer::onDrag(PointerEventData& e) {
  if (auto* s = _scrollRect.get()) s->OnDrag(e);
  if (auto* s = _scrollRect2.get()) s->OnDrag(e);
  if (auto* snap = _scrollRectSnap.get()) snap->OnDrag(e);
}

void NestedScrollRectFixer::onDragEnd(PointerEventData& e) {
  if (auto* s = _scrollRect.get()) s->OnEndDrag(e);
  if (auto* s = _scrollRect2.get()) s->OnEndDrag(e);
  // The snap comes last, after both scroll rects have handled the release, because it reads
  // position and velocity to choose its page.
  if (auto* snap = _scrollRectSnap.get()) snap->OnEndDrag(e);
}

// ---- Swapper --------------------------------------------------------------------------------

const char* Swapper::savePageKey(SavePage page) {
  switch (page) {
    // These strings are the keys in the preference store; changing one loses the page saved under
    // it.
    case SavePage::DAUB_SELECT: return "DAUB_SELECT";
    case SavePage::BOOST_SHOP: return "BOOST_SHOP";
    case SavePage::NONE: break;
  }
  return "";
}

void Swapper::start() { restoreLastPage(); }

void Swapper::restoreLastPage() {
  if (_saveLastPageAs == SavePage::NONE) return;
  auto& prefs = platform::PreferenceStore::instance();
  const char* key = savePageKey(_saveLastPageAs);
  // With nothing stored, the page set up by the screen stays as it is.
  if (!prefs.hasKey(key)) return;
  // The range is checked in 64 bits, before narrowing could turn a huge value into a valid index.
  std::int64_t stored = prefs.getInt(key, 0);
  // A stored page that no longer exists shows the first page.
  int index = (stored >= 0 && stored < static_cast<std::int64_t>(_items.size())) ? static_cast<int>(stored) : 0;
  setPage(index);
}

void Swapper::saveCurrentPage(int index) {
  if (_saveLastPageAs == SavePage::NONE) return;
  platform::PreferenceStore::instance().setInt(savePageKey(_saveLastPageAs), index);
}

void Swapper::showIndicator(int index, bool show) {
  // There may be fewer indicators than pages; an index without one is skipped.
  if (index >= 0 && index < static_cast<int>(_paginationItems.size()))
    if (auto* o = _paginationItems[static_cast<std::size_t>(index)].get()) o->setActive(show);
}

void Swapper::swap(int direction) {
  // Calls during a running swap are dropped, not queued.
  if (_animating || _items.empty()) return;
  SoundManager::playSound(SoundManager::Sound::WOOSH);
  const int count = static_cast<int>(_items.size());
  // C++ remainders can be negative, so the count is added before the second remainder: from page 0
  // of 4, direction -1 gives -1, then 3.
  int next = ((_currentIndex + direction) % count + count) % count;
  GameObject* current = _items[static_cast<std::size_t>(_currentIndex)].get();
  GameObject* incoming = _items[static_cast<std::size_t>(next)].get();
  _animating = true;
  if (current) {
    float x = current->rectTransform().anchoredPosition().x;
    // With direction 1 the old page slides 200 to the left while the new one comes in from 200 on
    // the right. The old page's fade is shorter than its slide, so it is hidden before the slide
    // ends.
    engine::Tween::moveLocalX(current, x - static_cast<float>(direction) * 200.0f, 0.25f).setEase(engine::Ease::Linear);
    engine::Handle<GameObject> h(current);
    UIExtensions::fadeTo(current, 0.0f, 0.1f, [h] {
      if (auto* o = h.get()) o->setActive(false);
    });
  }
  if (incoming) {
    auto pos = incoming->rectTransform().anchoredPosition();
    // An earlier swap may have left this page shifted sideways, so x goes back to 0 first.
    incoming->rectTransform().setAnchoredPosition({0.0f, pos.y});
    incoming->setActive(true);
    engine::Tween::moveLocalX(incoming, 0.0f, 0.25f)
        .setFrom(static_cast<float>(direction) * 200.0f)
        .setEase(engine::Ease::OutExpo);
    engine::Handle<Swapper> self(this);
    // The incoming fade lasts as long as the slide, so its end is what allows the next swap.
    UIExtensions::fadeTo(incoming, 1.0f, 0.25f, [self] {
      if (auto* s = self.get()) s->_animating = false;
    });
  } else {
    // With no incoming object no fade would release the flag, and later swaps would stay blocked.
    _animating = false;
  }
  showIndicator(_currentIndex, false);
  showIndicator(next, true);
  // The index changes at once, while the animation still runs.
  _currentIndex = next;
  saveCurrentPage(next);
}

// Changes page without sound or slide and does not save it, so a restore does not write the stored
// value back. The brief fades end in the same switching off and flag release as a swap.
void Swapper::setPage(int index) {
  if (_animating || index == _currentIndex || index < 0 || index >= static_cast<int>(_items.size())) return;
  _animating = true;
  if (GameObject* current = _items[static_cast<std::size_t>(_currentIndex)].get()) {
    engine::Handle<GameObject> h(current);
    UIExtensions::fadeTo(current, 0.0f, 0.01f, [h] {
      if (auto* o = h.get()) o->setActive(false);
    });
  }
  if (GameObject* incoming = _items[static_cast<std::size_t>(index)].get()) {
    incoming->setActive(true);
    engine::Handle<Swapper> self(this);
    UIExtensions::fadeTo(incoming, 1.0f, 0.01f, [self] {
      if (auto* s = self.get()) s->_animating = false;
    });
  } else {
    _animating = false;
  }
  showIndicator(_currentIndex, false);
  showIndicator(index, true);
  _currentIndex = index;
}

// ---- Tabs -----------------------------------------------------------------------------------

void TabSelectorTab::bindSelection(float width, engine::Color colour, std::shared_ptr<engine::ui::Material> material) {
  if (auto* img = _image.get()) {
    img->setMaterial(std::move(material));
    img->setColor(colour);
  }
  // An earlier width tween would fight the new one over the same size; the new one starts from the
  // width reached so far.
  if (_tweenId) engine::Tween::cancel(_tweenId);
  GameObject* obj = gameObject();
  float from = obj->rectTransform().sizeDelta().x;
  engine::Handle<GameObject> h(obj);
  _tweenId = engine::Tween::value(obj, from, width, 1.0f,
                                  [h](float w) {
                                    if (auto* o = h.get()) {
                                      auto size = o->rectTransform().sizeDelta();
                                      o->rectTransform().setSizeDelta({w, size.y});
                                    }
                                  })
                 .setEase(engine::Ease::OutElastic)
                 .id();
}

void TabSelector::selectTab(int tabIndex) {
  if (_tabs.empty()) return;
  // An index outside the list selects the first tab.
  if (tabIndex < 0 || tabIndex >= static_cast<int>(_tabs.size())) tabIndex = 0;
  // The old tab is reset before the new one is set. When both are the same tab, the second call
  // cancels the first one's tween and the tab ends up selected.
  if (_selectedTab >= 0 && _selectedTab < static_cast<int>(_tabs.size()))
    if (auto* previous = _tabs[static_cast<std::size_t>(_selectedTab)].get())
      previous->bindSelection(_tabUnselectedWidth, _tabUnselectedColor, _tabUnselectedMaterial);
  _selectedTab = tabIndex;
  if (auto* tab = _tabs[static_cast<std::size_t>(tabIndex)].get())
    tab->bindSelection(_tabSelectedWidth, _tabSelectedColor, _tabSelectedMaterial);
  TabSelectedEvent.invoke(tabIndex);
}

// ---- SwipeDetector --------------------------------------------------------------------------

void SwipeDetector::OnBeginDrag(PointerEventData& e) {
  mStartPosition = e.position;
  mSwipeStartTime = engine::Time::time();
}

void SwipeDetector::OnEndDrag(PointerEventData& e) {
  engine::Vector2 move{e.position.x - mStartPosition.x, e.position.y - mStartPosition.y};
  classify(move, engine::Time::time() - mSwipeStartTime);
}

void SwipeDetector::classify(engine::Vector2 movement, float seconds) {
  float length = std::sqrt(movement.x * movement.x + movement.y * movement.y);
  // Comparing length with speed times time avoids dividing by the duration, which may be zero. A
  // swipe must pass both the average speed and the minimum distance.
  if (!(length > mMinVelocity * seconds) || !(length > mMinSwipeDist)) return;
  const float toDegrees = 180.0f / 3.14159265f;
  float nx = movement.x / length, ny = movement.y / length;
  // A move of (60, 80) has length 100 and direction (0.6, 0.8), about 37 degrees from up and 53
  // from right. The clamp keeps rounding errors from leaving acos's range.
  float up = std::acos(std::clamp(ny, -1.0f, 1.0f)) * toDegrees;
  float right = std::acos(std::clamp(nx, -1.0f, 1.0f)) * toDegrees;
  // The vertical directions are tested first, so they win where a wide angle range makes them
  // overlap the horizontal ones.
  if (up < mAngleRange) onSwipeUp.invoke();
  else if (180.0f - up < mAngleRange) onSwipeDown.invoke();
  else if (right < mAngleRange) onSwipeLeft.invoke();
  else if (180.0f - right < mAngleRange) onSwipeRight.invoke();
}

// ---- AutoScroll -----------------------------------------------------------------------------

namespace {
// The tolerance is a millionth of the larger value, with a tiny floor. Against 0 only that floor
// can match, so the scroll eases on until it is practically at 0.
bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
}
}  // namespace

void AutoScroll::update() {
  auto* s = scroll.get();
  if (!s || dragging || !animate) return;
  float position = s->verticalNormalizedPosition();
  if (approximately(position, 0.0f)) return;
  // With a frame of 0.02 the position is multiplied by 0.9, so 1 becomes 0.9 and then 0.81.
  s->setVerticalNormalizedPosition(position * (1.0f - std::clamp(5.0f * engine::Time::deltaTime(), 0.0f, 1.0f)));
}

void AutoScroll::OnDrag(PointerEventData&) {
  // One flag pauses the automatic scroll, the other tells that a drag is going on; the pause
  // outlasts the drag.
  dragging = true;
  activedrag = true;
  if (_resumeTween) engine::Tween::cancel(_resumeTween);
  _resumeTween = 0;
}

void AutoScroll::OnEndDrag(PointerEventData&) {
  activedrag = false;
  engine::Handle<AutoScroll> self(this);
  // Scrolling resumes three seconds after release, unless a new drag cancels this call first.
  _resumeTween = engine::Tween::delayedCall(gameObject(), 3.0f, [self] {
                   if (auto* a = self.get()) {
                     a->_resumeTween = 0;
                     if (!a->activedrag) a->dragging = false;
                   }
                 }).id();
}

// ---- DragThresholdSetter --------------------------------------------------------------------

namespace {
// One value shared by all instances. It stays 96 until setScreenDpi is called, which must happen
// before awake for awake to use it.
float& dpiSlot() {
  static float dpi = 96.0f;
  return dpi;
}
}  // namespace

void DragThresholdSetter::setScreenDpi(float dpi) { dpiSlot() = dpi; }
float DragThresholdSetter::screenDpi() { return dpiSlot(); }

void DragThresholdSetter::awake() {
  if (runOnAwake) UpdatePixelDrag(screenDpi());
}

void DragThresholdSetter::UpdatePixelDrag(float dpi) {
  // Scales the threshold with pixel density so a drag needs the same physical travel: 10 pixels at
  // a reference of 100 become 32 at 320. The reference must not be zero.
  float pixels = referencePixelDrag * dpi / referenceDPI;
  engine::input::EventSystem::setPixelDragThreshold(static_cast<int>(std::nearbyint(pixels)));
}

}  // namespace com::ostrevan::ui
