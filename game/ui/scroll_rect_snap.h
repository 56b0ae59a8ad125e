#pragma once
// Paged navigation on top of the engine's scroll views and drag events: a horizontal scroll
// view that comes to rest on evenly spaced pages (ScrollRectSnap) with its page dots
// (PaginationDisplay); one drag fed to two scroll views at once (NestedScrollRectFixer);
// sliding page swaps that can remember their page (Swapper); a highlighted row of tabs
// (TabSelector); fast-swipe recognition (SwipeDetector); a vertical view that keeps to its
// bottom (AutoScroll); and a drag threshold scaled to the screen's density.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/location.h"

namespace com::ostrevan::ui {

class ScrollRectSnap : public engine::Component,
                       public engine::input::BeginDragHandler,
                       public engine::input::DragHandler,
                       public engine::input::EndDragHandler {
 public:
  /// (index, wasInstant) when a page is chosen.
  engine::Event<int, bool> IndexSelectedEvent;
  engine::Event<> DragStartedEvent;
  /// (screens) at the end of init.
  engine::Event<int> InitEvent;

  int currentIndex = 0;
  bool initOnAwake = false;
  std::vector<float> points{0.0f};
  int screens = 0;
  float snapSpeed = 10.0f;
  float inertiaCutoffMagnitude = 300.0f;
  float stepSize = 0.0f;
  bool LerpH = false;
  float targetH = 0.0f;
  bool snapInH = true;
  bool dragInit = true;
  int dragStartNearest = 0;

  void setScrollRect(engine::ui::ScrollRect* scrollRect) { _scrollRect = scrollRect; }
  /// The snapped scroll view (the one on this object unless another was set).
  engine::ui::ScrollRect* scrollRect() const;

  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

  void init(int screens, bool force = false);
  void scrollToIndex(int index, bool instant = false, std::function<void()> onComplete = {});
  /// Scrolls to the page of the room's display index; nothing for a room without a record.
  void scrollToLocation(data::Location location, bool instant = false, std::function<void()> onComplete = {});
  /// One page forward (increment above 0) or back, whatever the increment's size.
  void incrementIndex(int incrementBy = 1, bool wrapAround = false);
  /// targetH x (screens - 1), rounded to the nearest integer, halves to even.
  int closestIndex() const;
  /// The index of the nearest point; the first on equal distances.
  static int FindNearest(float position, const std::vector<float>& points);
  bool initialized() const { return _initialized; }

 protected:
  void awake() override;
  void update() override;

 private:
  engine::Handle<engine::ui::ScrollRect> _scrollRect;
  std::function<void()> _onScrollFinished;
  bool _initialized = false;
};

/// Page dots of a ScrollRectSnap: hidden for fewer than two pages.
class PaginationDisplay : public engine::Component {
 public:
  void setScrollRectSnap(ScrollRectSnap* snap) { _scrollRectSnap = snap; }
  std::vector<engine::Handle<engine::GameObject>> _paginationItems;
  std::vector<engine::Handle<engine::GameObject>> _paginationSelectItems;

  void subscribeToEvents(bool subscribe);
  void onInit(int screens);
  void onIndexSelected(int index, bool wasInstant);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  engine::Handle<ScrollRectSnap> _scrollRectSnap;
  bool _subscribedToEvents = false;
};

/// Hands one drag to two scroll views and a snapping view at once.
class NestedScrollRectFixer : public engine::Component,
                              public engine::input::BeginDragHandler,
                              public engine::input::DragHandler,
                              public engine::input::EndDragHandler {
 public:
  engine::Handle<engine::ui::ScrollRect> _scrollRect;
  engine::Handle<engine::ui::ScrollRect> _scrollRect2;
  engine::Handle<ScrollRectSnap> _scrollRectSnap;

  void onDragStart(engine::input::PointerEventData& e);
  void onDrag(engine::input::PointerEventData& e);
  void onDragEnd(engine::input::PointerEventData& e);
  void OnBeginDrag(engine::input::PointerEventData& e) override { onDragStart(e); }
  void OnDrag(engine::input::PointerEventData& e) override { onDrag(e); }
  void OnEndDrag(engine::input::PointerEventData& e) override { onDragEnd(e); }
};

/// Shows one of several page objects (each with a canvas group) with a sliding swap.
class Swapper : public engine::Component {
 public:
  /// The member's name is the preference key that keeps the last page.
  enum class SavePage { NONE = 0, DAUB_SELECT = 1, BOOST_SHOP = 2 };
  static const char* savePageKey(SavePage page);

  std::vector<engine::Handle<engine::GameObject>> _items;
  std::vector<engine::Handle<engine::GameObject>> _paginationItems;
  SavePage _saveLastPageAs = SavePage::NONE;

  /// +1 for the next page, -1 for the previous one (wrapping); ignored while animating.
  void swap(int direction);
  /// Shows a page at once (not remembered); ignored while animating, for the current page,
  /// or for an index outside the pages.
  void setPage(int index);
  void restoreLastPage();
  void saveCurrentPage(int index);
  int currentIndex() const { return _currentIndex; }
  bool animating() const { return _animating; }

 protected:
  void start() override;

 private:
  void showIndicator(int index, bool show);
  int _currentIndex = 0;
  bool _animating = false;
};

class TabSelector;

class TabSelectorTab : public engine::Component {
 public:
  engine::Handle<TabSelector> _tabSelector;
  engine::Handle<engine::ui::Image> _image;
  /// Sets the look at once and tweens the width over 1 s (elastic), replacing a running width tween.
  void bindSelection(float width, engine::Color colour, std::shared_ptr<engine::ui::Material> material = nullptr);
  int tweenId() const { return _tweenId; }

 private:
  int _tweenId = 0;
};

class TabSelector : public engine::Component {
 public:
  engine::Event<int> TabSelectedEvent;
  std::vector<engine::Handle<TabSelectorTab>> _tabs;
  std::shared_ptr<engine::ui::Material> _tabSelectedMaterial, _tabUnselectedMaterial;
  engine::Color _tabSelectedColor{1, 1, 1, 1}, _tabUnselectedColor{0.8f, 0.8f, 0.8f, 1};
  float _tabSelectedWidth = 320.0f, _tabUnselectedWidth = 260.0f;

  /// Highlights tab i (tab 0 for an index outside the tabs) and announces it.
  void selectTab(int tabIndex);
  int selectedTab() const { return _selectedTab; }

 private:
  int _selectedTab = -1;
};

/// Recognises fast, straight swipes. A finger moving to the right raises onSwipeLeft.
class SwipeDetector : public engine::Component,
                      public engine::input::BeginDragHandler,
                      public engine::input::DragHandler,
                      public engine::input::EndDragHandler {
 public:
  static constexpr float mMinSwipeDist = 20.0f;
  static constexpr float mMinVelocity = 1000.0f;
  static constexpr float mAngleRange = 30.0f;
  engine::Event<> onSwipeUp, onSwipeDown, onSwipeLeft, onSwipeRight;

  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData&) override {}
  void OnEndDrag(engine::input::PointerEventData& e) override;
  /// The classification itself, from a movement and its duration.
  void classify(engine::Vector2 movement, float seconds);

 private:
  engine::Vector2 mStartPosition;
  float mSwipeStartTime = 0.0f;
};

/// Keeps a vertical scroll view at its bottom unless the player drags it (resuming 3 s later).
class AutoScroll : public engine::Component, public engine::input::DragHandler, public engine::input::EndDragHandler {
 public:
  engine::Handle<engine::ui::ScrollRect> scroll;
  bool animate = true;
  bool dragging = false;
  bool activedrag = false;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

 protected:
  void update() override;

 private:
  int _resumeTween = 0;
};

/// Scales the event system's drag threshold to the screen's density.
class DragThresholdSetter : public engine::Component {
 public:
  float referenceDPI = 100.0f;
  float referencePixelDrag = 10.0f;
  bool runOnAwake = true;
  void UpdatePixelDrag(float screenDpi);
  /// The density the component reads when it wakes (a desktop reports 96 unless told otherwise).
  static void setScreenDpi(float dpi);
  static float screenDpi();

 protected:
  void awake() override;
};

}  // namespace com::ostrevan::ui
