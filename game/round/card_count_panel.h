#pragma once
// The card count panel of the card-select popup: one to four cards shown as a fan, the count,
// minus and plus buttons tinted by whether they can still act, the marks the bet level adds
// to every card (stamp pieces with a "+N" text and a chest that is ready at the top level), the
// live-event squares of the room's running events and one icon per event. The count is
// remembered per room.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace com::ostrevan::data {
class LocationContext;
}
namespace com::ostrevan::collectibles {
class Chest;
}

namespace com::ostrevan::round {

class TicketBetPanel;

/// A small view on a card showing an event currency's picture.
class CardSelectEventSquare : public engine::Component {
 public:
  void init(const std::string& sprite);
  void clear();
  bool shown() const;

  engine::Handle<engine::GameObject> _image;
  int _scaleTweenId = 0;
};

class CardSelectPanel : public engine::Component {
 public:
  static constexpr int MAX_CARDS = 4;

  /// The fan angle of card `index` when `shown` cards are shown (a hidden card lies under the
  /// last shown one).
  static float fanAngle(int index, int shown);
  /// "+1", "+2", "+3", "+3" for bet indexes 0 to 3.
  static std::string stampPieceText(int betIndex);

  using OnCardAmountChanged = std::function<void()>;
  /// After every change of the count made through the panel's operations.
  engine::Event<> CardAmountChangedEvent;

  void init(std::shared_ptr<data::LocationContext> location, bool instant);
  void incrementCards(int incrementBy);
  void setCardCount(int cardCount);
  int currentCards() const { return _currentCards; }
  void shuffle();
  const std::shared_ptr<data::LocationContext>& currentLocation() const { return _currentLocation; }
  const std::vector<engine::Handle<CardSelectEventSquare>>& currentEventSquares() const { return _currentEventSquares; }

  // Scene references, set by the popup's builder.
  std::vector<engine::Handle<engine::GameObject>> _cards;
  std::vector<engine::Handle<engine::GameObject>> _stampPieces;
  /// Icon slots: a slot shows the event's name; slot i belongs to event i of the room's list.
  std::vector<engine::Handle<engine::GameObject>> _eventIcons;
  engine::Handle<engine::GameObject> _extraContainer, cardContainer, cardAmountText, _stampPieceText;
  engine::Handle<engine::GameObject> minusButtonImage, plusButtonImage;
  std::vector<engine::Handle<CardSelectEventSquare>> _eventSquares;
  engine::Handle<collectibles::Chest> _chest;
  engine::Handle<TicketBetPanel> _betPanel;
  int stampBetIndex = 0;

  /// Subscribes to the bet panel (the builder calls it once the references are set).
  void subscribeToEvents(bool subscribe);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void onBetChanged();
  void bindUI(bool instant);
  void bindEventsUI();
  void bindEventIconsUI();
  void clearEventUI();
  void animateCards(int numCards, bool instant);
  void animateStamps(int betIndex, bool instant);
  void changeCount(int count, bool fromStep);
  void load();
  void save();
  int betIndex() const;

  std::shared_ptr<data::LocationContext> _currentLocation;
  std::vector<engine::Handle<CardSelectEventSquare>> _currentEventSquares;
  int _lastBetIndex = -1;
  int _currentCards = 1;
  bool _subscribedToEvents = false;
  /// Rises with every event binding: a currency picture asked for by an earlier binding is
  /// dropped, so a view never shows a picture of an event the panel no longer shows.
  int _eventBinding = 0;
};

}  // namespace com::ostrevan::round
