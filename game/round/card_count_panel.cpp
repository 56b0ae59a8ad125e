/*
 * Keeps the number of cards to play and redraws everything that depends on it or on the bet. Both
 * count operations end in changeCount, which clamps, animates the fan, refreshes the marks, tells
 * listeners and saves the count under the room's name. Bet changes come in through the bet panel's
 * event and refresh the marks, and the event squares too when the bet index has moved. The bet
 * index is read from the bet panel each time, so that panel has to be bound to the room before
 * init runs here.
 */
#include "game/round/card_count_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "game/collectibles/chest.h"
#include "game/data/location_context.h"
#include "game/round/card_select_widgets.h"
#include "game/round/round_preferences.h"
#include "game/round/ticket_bet_panel.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using collectibles::Chest;
using ui::SoundManager;

// ---- Event-square view ---------------------------------------------------------------------

void CardSelectEventSquare::init(const std::string& sprite) {
  // The picture is set before the view is activated, so a reused view does not appear with its
  // previous content.
  if (auto* o = _image.get())
    if (auto* image = o->getComponent<engine::ui::Image>()) image->setSprite(sprite);
  gameObject()->setActive(true);
}

void CardSelectEventSquare::clear() {
  engine::Tween::cancel(_scaleTweenId);
  gameObject()->setActive(false);
  if (auto* o = _image.get())
    if (auto* image = o->getComponent<engine::ui::Image>()) image->setSprite("");
}

bool CardSelectEventSquare::shown() const { return gameObject()->activeSelf(); }

// ---- Rules ---------------------------------------------------------------------------------

float CardSelectPanel::fanAngle(int index, int shown) {
  // Neighbouring cards lie 15 degrees apart, centred on zero. With 4 shown the base is 22.5,
  // giving 22.5, 7.5, -7.5 and -22.5. A hidden card counts one step less, so index 4 also gets
  // 22.5 - 45 = -22.5 and lies exactly under the last shown card.
  float base = 7.5f * static_cast<float>(shown - 1);
  return index < shown ? base - 15.0f * static_cast<float>(index) : base - 15.0f * static_cast<float>(index - 1);
}

std::string CardSelectPanel::stampPieceText(int betIndex) {
  return "+" + std::to_string(std::clamp(betIndex + 1, 1, 3));
}

// ---- Life ----------------------------------------------------------------------------------

void CardSelectPanel::awake() { subscribeToEvents(true); }

void CardSelectPanel::onDestroy() { subscribeToEvents(false); }

void CardSelectPanel::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  TicketBetPanel* bets = _betPanel.get();
  // Without the bet panel there is nothing to listen to yet; the builder calls again.
  if (subscribe && !bets) return;
  // The flag is set only after the bet panel was found, so an attempt made too early, such as the
  // one from awake, leaves the way open for a later call.
  _subscribedToEvents = subscribe;
  if (!bets) return;
  if (subscribe)
    bets->BetChangedEvent.add(this, [this] { onBetChanged(); });
  else
    bets->BetChangedEvent.remove(this);
}

int CardSelectPanel::betIndex() const {
  TicketBetPanel* bets = _betPanel.get();
  return bets ? bets->currentIndex() : 0;
}

// ---- Operations ----------------------------------------------------------------------------

void CardSelectPanel::init(std::shared_ptr<data::LocationContext> location, bool instant) {
  if (!location) return;
  // Binding the room that is already bound changes nothing: the count is not reloaded and the
  // marks are not redrawn.
  if (_currentLocation && _currentLocation->location() == location->location()) return;
  _currentLocation = std::move(location);
  // Needs the new room to be stored already, because the remembered count is looked up under its
  // name.
  load();
  animateCards(_currentCards, true);
  bindUI(instant);
  bindEventsUI();
}

void CardSelectPanel::setCardCount(int cardCount) { changeCount(cardCount, false); }

void CardSelectPanel::incrementCards(int incrementBy) {
  entry::bounce(incrementBy > 0 ? plusButtonImage.get() : minusButtonImage.get(), false);
  changeCount(_currentCards + incrementBy, true);
}

void CardSelectPanel::changeCount(int count, bool fromStep) {
  // A step past either end is clamped, not refused: pressing plus at 4 cards keeps 4 but still
  // plays the sound, notifies the listeners and saves. The count is set before the event fires, so
  // listeners read the new value.
  _currentCards = std::clamp(count, 1, MAX_CARDS);
  animateCards(_currentCards, false);
  SoundManager::playSound(fromStep ? SoundManager::Sound::DAUB : SoundManager::Sound::CLICK2);
  bindUI(false);
  CardAmountChangedEvent.invoke();
  save();
}

void CardSelectPanel::load() {
  _currentCards = _currentLocation ? RoundPreferences::lastCardAmount(_currentLocation->name()) : 1;
}

void CardSelectPanel::save() {
  if (_currentLocation) RoundPreferences::setLastCardAmount(_currentLocation->name(), _currentCards);
}

void CardSelectPanel::shuffle() { ui::Utils::shuffle(_eventSquares); }

// ---- Marks ---------------------------------------------------------------------------------

void CardSelectPanel::bindUI(bool instant) {
  int bet = betIndex();
  if (bet >= 0 && bet <= TicketBetPanel::MAX_INDEX) {
    entry::setText(_stampPieceText, stampPieceText(bet));
    if (Chest* chest = _chest.get()) {
      bool top = bet == TicketBetPanel::MAX_INDEX;
      engine::Handle<Chest> handle(chest);
      // The state is switched from the callback of switchType, which may run after the panel or
      // the chest is gone, hence the handle.
      chest->switchType(top ? Chest::ChestType::NORMAL : Chest::ChestType::NONE, instant, [handle, top] {
        if (handle) handle->switchState(top ? Chest::ChestState::READY : Chest::ChestState::NORMAL, false);
      });
    }
  }
  animateStamps(bet, false);
  entry::setText(cardAmountText, std::to_string(_currentCards));
  if (plusButtonImage)
    entry::setColor(plusButtonImage, _currentCards < MAX_CARDS ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 0.5f});
  if (minusButtonImage)
    entry::setColor(minusButtonImage, _currentCards >= 2 ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 0.5f});
}

void CardSelectPanel::animateStamps(int bet, bool) {
  for (std::size_t i = 0; i < _stampPieces.size(); ++i) {
    engine::GameObject* piece = _stampPieces[i].get();
    if (!piece) continue;
    int index = static_cast<int>(i);
    piece->setActive(index <= bet);
    // Only a rising bet bounces its newest piece. Going from index 1 to 2 bounces piece 2, while
    // going back to 1 just hides it.
    if (index == bet && stampBetIndex < bet) entry::bounce(piece, false);
  }
  stampBetIndex = bet;
}

void CardSelectPanel::animateCards(int numCards, bool instant) {
  engine::Tween::cancelByName("extraRotate");
  float t = instant ? 0.0f : 0.25f;
  for (std::size_t i = 0; i < _cards.size(); ++i) {
    engine::GameObject* card = _cards[i].get();
    if (!card) continue;
    int index = static_cast<int>(i);
    bool shown = index < numCards;
    std::string suffix = std::to_string(index);
    engine::Tween::cancelByName("cardFade" + suffix);
    // A card being hidden is switched off when its rotation completes. If it is shown again before
    // that, the old rotation must be cancelled or its callback would switch the card off.
    engine::Tween::cancelByName("cardRotate" + suffix);
    if (shown) card->setActive(true);
    // The first hidden card keeps its opacity: it turns in under the last shown one.
    if (shown || index > numCards) {
      float alpha = shown ? 1.0f : 0.0f;
      system::widgets::setAlpha(card, alpha);
    }
    float angle = fanAngle(index, numCards);
    // The extra container turns together with the last shown card.
    if (index == numCards - 1) {
      if (engine::GameObject* extra = _extraContainer.get()) {
        if (instant)
          extra->rectTransform().setLocalRotation(angle);
        else
          engine::Tween::rotateZ(extra, angle, t).setEase(engine::Ease::OutQuad).setName("extraRotate");
      }
    }
    engine::Handle<engine::GameObject> handle(card);
    if (instant) {
      card->rectTransform().setLocalRotation(angle);
      if (!shown) card->setActive(false);
      continue;
    }
    engine::Tween::rotateZ(card, angle, t)
        .setEase(engine::Ease::OutQuad)
        .setName("cardRotate" + suffix)
        .setOnComplete([handle, shown] {
          if (!shown)
            if (engine::GameObject* c = handle.get()) c->setActive(false);
        });
  }
}

// ---- Live events ---------------------------------------------------------------------------

void CardSelectPanel::onBetChanged() {
  bindUI(false);
  int bet = betIndex();
  // The last index starts at -1, so the first bet notification rebinds the event squares as well;
  // later ones do so only when the index has moved.
  if (bet != _lastBetIndex) {
    _lastBetIndex = bet;
    bindEventsUI();
  }
}

void CardSelectPanel::clearEventUI() {
  for (auto& view : _currentEventSquares)
    if (CardSelectEventSquare* v = view.get()) v->clear();
  _currentEventSquares.clear();
}

void CardSelectPanel::bindEventsUI() {
  clearEventUI();
  int binding = ++_eventBinding;
  if (_currentLocation) {
    std::size_t p = 0;
    bool logged = false;
    for (const RoomEventBonus& event : RoomEvents::forRoom(*_currentLocation)) {
      if (!event.hasPayload || !event.hasProgress || event.completelyFinished) continue;
      for (int k = 0; k < event.squaresPerCard; ++k, ++p) {
        // The position p runs on across events. With 6 views, an event with 4 squares takes views
        // 0 to 3 and a second one with 3 squares takes 4 and 5; its third square is dropped and
        // the warning is logged once.
        if (p >= _eventSquares.size()) {
          if (!logged)
            engine::Log::warning("The card panel has {} event squares; the room's further event squares are not shown.",
                                 _eventSquares.size());
          logged = true;
          continue;
        }
        engine::Handle<CardSelectEventSquare> view = _eventSquares[p];
        // The view counts as current from here on but stays hidden until its picture arrives,
        // because only init activates it.
        _currentEventSquares.push_back(view);
        if (!event.requestCurrencySprite) continue;
        engine::Handle<CardSelectPanel> self(this);
        event.requestCurrencySprite(0, [self, view, binding](const std::string& sprite) {
          CardSelectPanel* panel = self.get();
          if (!panel || panel->_eventBinding != binding) return;
          if (CardSelectEventSquare* v = view.get()) v->init(sprite);
        });
      }
    }
  }
  bindEventIconsUI();
}

void CardSelectPanel::bindEventIconsUI() {
  std::vector<RoomEventBonus> events;
  if (_currentLocation) events = RoomEvents::forRoom(*_currentLocation);
  bool logged = false;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i >= _eventIcons.size()) {
      if (!logged)
        engine::Log::warning("The card panel has {} event icon slots; the room's further events get no icon.",
                             _eventIcons.size());
      logged = true;
      break;
    }
    bool running = events[i].hasProgress && !events[i].completelyFinished;
    if (running) entry::setText(_eventIcons[i], events[i].name);
    // An event that is not running leaves its slot hidden rather than moving the later icons up,
    // since slots and events share an index.
    entry::setShown(_eventIcons[i], running);
  }
  for (std::size_t i = events.size(); i < _eventIcons.size(); ++i) entry::setShown(_eventIcons[i], false);
}

}  // namespace com::ostrevan::round
