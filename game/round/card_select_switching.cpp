// Moving the card-select popup to a neighbouring room: the arrows slide the next room's art in
// while both panels shrink and grow back with the new room's values; a horizontal swipe drags
// the art and completes the move when released far or fast enough, else springs back.

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/canvas.h"
#include "game/data/location_context.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select.h"
#include "game/round/card_select_widgets.h"
#include "game/round/ticket_bet_panel.h"
#include "game/shell/main_lobby.h"
#include "game/ui/scroll_rect_snap.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::round {

using ui::SoundManager;

namespace {
// Searches by the room's own display index, not by its position in the list, and skips null
// entries. A null result means that no active room has that index, so callers must test it.
CardSelect::RoomPtr roomAt(int displayIndex) {
  for (const auto& room : CardSelect::activeLocations())
    if (room && room->currentDisplayIndex() == displayIndex) return room;
  return nullptr;
}
void placeX(const engine::Handle<engine::GameObject>& object, float x) {
  if (auto* o = object.get()) o->rectTransform().setAnchoredPosition({x, 0});
}
// A missing object reads as 0, the position at which panelScale gives full size.
float positionX(const engine::Handle<engine::GameObject>& object) {
  auto* o = object.get();
  return o ? o->rectTransform().anchoredPosition().x : 0.0f;
}
}  // namespace

// The scale is 1 at rest, 0 exactly at requiredDistance and 1 again from twice that distance on,
// whichever way x points. With a requiredDistance of 200, x = 100 gives 0.5, 200 gives 0, -300
// gives 0.5 and 400 gives 1. The early return also keeps the division away from zero.
float CardSelect::panelScale(float x, float requiredDistance) {
  if (requiredDistance <= 0) return 1.0f;
  float t = std::fabs(x / requiredDistance);
  return (1.0f - std::min(t, 1.0f)) + std::min(std::max(t - 1.0f, 0.0f), 1.0f);
}

// Rebinds the panels and the stamp badge without itself assigning _currentLocation, which lets
// drag preview a neighbour and return to the current room. A null room leaves the old values in
// place.
void CardSelect::reInit(RoomPtr location) {
  if (!location) return;
  if (auto* bets = ticketBetPanel.get()) bets->init(location);
  if (auto* cards = cardSelectPanel.get()) cards->init(location, true);
  entry::initStampBadge(stampProgressButton, location, true);
  onTicketBetChanged();
}

void CardSelect::applyPanelScale(float x) {
  float s = panelScale(x, _requiredDistance);
  if (auto* cards = cardSelectPanel.get()) cards->gameObject()->rectTransform().setLocalScale({s, s, s});
  if (auto* bets = ticketBetPanel.get()) bets->gameObject()->rectTransform().setLocalScale({s, s, s});
}

void CardSelect::incrementLocation(int incrementBy) {
  if (_animating || _dragStarted || !_currentLocation || incrementBy == 0) return;
  int count = static_cast<int>(activeLocations().size());
  int i = getNextUnlockedIndex(_currentLocation->currentDisplayIndex(), incrementBy);
  if (i < 0 || i > count - 1) return;
  RoomPtr next = roomAt(i);
  // The refusals all come before the sound and init, so an arrow with no room to enter leaves the
  // popup on its current room.
  if (!next || !isOnDevice(*next)) return;
  SoundManager::playSound(SoundManager::Sound::WOOSH);
  init(next);
  if (auto* lobby = system::MainLobby::instance())
    if (auto* snap = lobby->scrollRectSnap()) snap->scrollToLocation(next->location(), false);
  bindFrameUI();
  float factor = wideFactor();
  // The sign puts the new art on the side it enters from. With incrementBy at -1, a factor of 1.3
  // starts it at -1.3 * ART_SPACING, while a factor of 1.1 leaves it at -ART_SPACING.
  float startX = static_cast<float>(incrementBy) * ART_SPACING * (factor > 1.12f ? factor : 1.0f);
  placeX(nextBackgroundImage, startX);
  placeX(backgroundImage, 0);
  entry::showRoomArt(nextBackgroundImage.get(), *next);
  _animating = true;
  bool forward = incrementBy > 0;
  // The callbacks run later, when the popup may be gone, so they hold a handle and test it before
  // use.
  engine::Handle<CardSelect> self(this);
  auto rebind = [self, next] {
    if (self) self->reInit(next);
  };
  auto panelObject = [](auto* panel) { return panel ? panel->gameObject() : nullptr; };
  engine::GameObject* cards = panelObject(cardSelectPanel.get());
  engine::GameObject* bets = panelObject(ticketBetPanel.get());
  if (cards) {
    // Going forward, the bets shrink from 0 to 0.1875 s and the cards from 0.075 to 0.2625 s;
    // going back, the two swap. The rebind hangs on whichever panel starts first, so that one is
    // at zero size when its values change.
    auto shrink = engine::Tween::scale(cards, 0.0f, 0.1875f).setEase(engine::Ease::OutQuad).setDelay(forward ? 0.075f : 0);
    if (!forward) shrink.setOnComplete(rebind);
  }
  if (bets) {
    auto shrink = engine::Tween::scale(bets, 0.0f, 0.1875f).setEase(engine::Ease::OutQuad).setDelay(forward ? 0 : 0.075f);
    if (forward) shrink.setOnComplete(rebind);
  }
  if (auto* incoming = nextBackgroundImage.get()) {
    engine::Tween::moveLocalX(incoming, 0.0f, 0.375f).setEase(engine::Ease::OutQuad).setOnComplete([self, next, startX] {
      CardSelect* popup = self.get();
      if (!popup) return;
      // The resting image takes over the new art and the sliding one returns to its start, so both
      // have their usual roles again before _animating lets the next move in.
      entry::showRoomArt(popup->backgroundImage.get(), *next);
      placeX(popup->nextBackgroundImage, startX);
      popup->_animating = false;
    });
  }
  if (auto* outgoing = backgroundImage.get()) {
    engine::Tween::moveLocalX(outgoing, -startX, 0.375f).setEase(engine::Ease::OutQuad).setOnComplete([self] {
      if (self) placeX(self->backgroundImage, 0);
    });
  }
  // Each panel grows once its own shrink has ended: 0.075 + 0.1875 = 0.2625 s for the delayed one,
  // 0.1875 s for the other.
  if (cards) engine::Tween::scale(cards, 1.0f, 0.1875f).setEase(engine::Ease::OutBack).setDelay(forward ? 0.2625f : 0.1875f);
  if (bets) engine::Tween::scale(bets, 1.0f, 0.1875f).setEase(engine::Ease::OutBack).setDelay(forward ? 0.1875f : 0.2625f);
  bindUI();
}

float CardSelect::localPointerX() const {
  // Converts screen pixels to canvas units by height: on a screen twice as high as the reference,
  // 300 pixels become 150 units.
  float scale = engine::ui::Canvas::screenSize().y / engine::ui::Canvas::kReferenceResolution.y;
  return scale > 0 ? _pointer.x / scale : _pointer.x;
}

// Needs the pointer position to be set beforehand, because the start point is read from it. A
// press during an animation is ignored until the next press.
void CardSelect::onDragStart() {
  if (_animating) return;
  _dragStarted = true;
  _dragStartX = localPointerX();
  _dragStartTime = engine::Time::time();
}

void CardSelect::update() {
  if (_dragStarted) drag();
}

void CardSelect::drag() {
  if (_animating || !_currentLocation) return;
  _xDistance = localPointerX() - _dragStartX;
  // Pulling right asks for the previous room, pulling left for the next one.
  int direction = _xDistance > 0 ? -1 : +1;
  int count = static_cast<int>(activeLocations().size());
  int i = getNextUnlockedIndex(_currentLocation->currentDisplayIndex(), direction);
  if (i < 0 || i > count - 1) return;
  RoomPtr neighbour = roomAt(i);
  if (!neighbour || !isOnDevice(*neighbour)) return;
  // After a change of direction the images still show the other neighbour, so clearing _dragging
  // makes the block below dress them again.
  if (direction != _lastDragDirection) {
    _dragging = false;
    _lastDragDirection = direction;
  }
  if (std::fabs(_xDistance) <= DEAD_ZONE) {
    _dragging = false;
    return;
  }
  if (!_dragging) {
    // The roles are the reverse of incrementLocation: here nextBackgroundImage carries the current
    // room and backgroundImage the neighbour. A completed swipe therefore ends with the new art
    // already on the resting image.
    entry::showRoomArt(nextBackgroundImage.get(), *_currentLocation);
    entry::showRoomArt(backgroundImage.get(), *neighbour);
    _pendingLocation = neighbour;
    _dragging = true;
  }
  placeX(nextBackgroundImage, _xDistance);
  // The neighbour stays one ART_SPACING away on its own side: 100 units to the left puts the
  // current art at -100 and the next room at ART_SPACING - 100.
  placeX(backgroundImage, _xDistance + static_cast<float>(_lastDragDirection) * ART_SPACING);
  // The values change where panelScale reaches zero, so the switch happens while the panels are at
  // their smallest.
  reInit(std::fabs(_xDistance) > _requiredDistance ? neighbour : _currentLocation);
  applyPanelScale(_xDistance);
}

void CardSelect::onDragEnd() {
  _dragStarted = false;
  // A press that uncovered no room ends here, with _dragStarted already cleared so that update
  // stops dragging.
  if (!_dragging || _animating) return;
  _animating = true;
  float elapsed = engine::Time::time() - _dragStartTime;
  // Speed is in thousands of canvas units per second: 600 units in 0.2 s give 3.0. A release with
  // no time elapsed counts as speed 0.
  float speed = elapsed > 0 ? std::fabs(_xDistance / elapsed / 1000.0f) : 0.0f;
  bool fling = speed > FLING_SPEED;
  // The move may only complete towards the room the drag uncovered: a drag that reversed past
  // its start (towards a side with no room to enter) springs back.
  int direction = _xDistance > 0 ? -1 : +1;
  bool towardsPending = direction == _lastDragDirection && _pendingLocation;
  engine::Handle<CardSelect> self(this);
  if (towardsPending && (std::fabs(_xDistance) > _requiredDistance || fling)) {
    init(_pendingLocation);
    float T = fling ? 0.25f : 0.375f;
    // Twice the required distance is where panelScale is back at 1, so the panels finish regrowing
    // as the art arrives. A pull to the left has direction +1 and so a negative target.
    float target = 2.0f * _requiredDistance * static_cast<float>(-_lastDragDirection);
    if (auto* incoming = nextBackgroundImage.get()) {
      engine::Handle<engine::GameObject> art = nextBackgroundImage;
      // The panels follow the art's actual position, continuing the shrink and regrowth from the
      // point where the finger let go.
      engine::Tween::moveLocalX(incoming, target, T).setEase(engine::Ease::OutQuad).setOnUpdate([self, art](float) {
        CardSelect* popup = self.get();
        if (!popup) return;
        float x = positionX(art);
        if (std::fabs(x) > popup->_requiredDistance) popup->reInit(popup->_currentLocation);
        popup->applyPanelScale(x);
      });
    }
    if (auto* resting = backgroundImage.get())
      engine::Tween::moveLocalX(resting, 0.0f, T).setEase(engine::Ease::OutQuad).setOnComplete([self] {
        if (!self) return;
        self->_dragging = false;
        self->_animating = false;
        self->reInit(self->_currentLocation);
        // Sets the panels to exactly full size, whatever position the last update saw.
        self->applyPanelScale(2.0f * self->_requiredDistance);
      });
  } else {
    if (auto* incoming = nextBackgroundImage.get()) {
      engine::Handle<engine::GameObject> art = nextBackgroundImage;
      engine::Tween::moveLocalX(incoming, 0.0f, 0.25f)
          .setEase(engine::Ease::OutQuad)
          .setOnUpdate([self, art](float) {
            if (self) self->applyPanelScale(positionX(art));
          })
          .setOnComplete([self] {
            CardSelect* popup = self.get();
            if (!popup) return;
            popup->_dragging = false;
            popup->_animating = false;
            // The current art is parked out of the way, and a scale position of 0 restores the
            // panels to full size.
            placeX(popup->nextBackgroundImage, 2.0f * popup->_requiredDistance);
            if (popup->_currentLocation) popup->reInit(popup->_currentLocation);
            popup->applyPanelScale(0);
          });
    }
    // The neighbour's art slides away; once gone, the resting image comes back to the origin
    // with the current room's art, so the screen is never left without a picture.
    if (auto* resting = backgroundImage.get())
      engine::Tween::moveLocalX(resting, 2.0f * _requiredDistance * static_cast<float>(_lastDragDirection), 0.25f)
          .setEase(engine::Ease::OutQuad)
          .setOnComplete([self] {
            CardSelect* popup = self.get();
            if (!popup) return;
            placeX(popup->backgroundImage, 0);
            if (popup->_currentLocation) entry::showRoomArt(popup->backgroundImage.get(), *popup->_currentLocation);
          });
  }
  // The lobby behind follows, so that closing the popup comes back to this room's tile.
  if (auto* lobby = system::MainLobby::instance())
    if (auto* snap = lobby->scrollRectSnap(); snap && _currentLocation)
      snap->scrollToIndex(_currentLocation->currentDisplayIndex(), true);
  bindUI();
}

/// The swipe area behind the popup's controls: feeds the pointer to the popup's swipe steps.
class CardSelectSwipeArea : public engine::Component,
                            public engine::input::PointerDownHandler,
                            public engine::input::PointerUpHandler,
                            public engine::input::DragHandler {
 public:
  engine::Handle<CardSelect> popup;
  // The position must be stored first, since onDragStart takes its starting point from it.
  void OnPointerDown(engine::input::PointerEventData& e) override {
    if (CardSelect* p = popup.get()) {
      p->setPointerPosition(e.position);
      p->onDragStart();
    }
  }
  // Only records the position; the popup's update moves the art.
  void OnDrag(engine::input::PointerEventData& e) override {
    if (CardSelect* p = popup.get()) p->setPointerPosition(e.position);
  }
  // One last drag step makes the release point count before onDragEnd judges distance and speed.
  void OnPointerUp(engine::input::PointerEventData& e) override {
    if (CardSelect* p = popup.get()) {
      p->setPointerPosition(e.position);
      p->drag();
      p->onDragEnd();
    }
  }
};

void attachSwipeArea(engine::GameObject* area, CardSelect* popup) {
  area->addComponent<CardSelectSwipeArea>()->popup = popup;
}

}  // namespace com::ostrevan::round
