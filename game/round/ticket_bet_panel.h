#pragma once
// The boost-level selector of the card-select popup: one of the room's four bet levels (the
// tickets paid per card), remembered per room, with the higher levels gated by the player's
// level, and the bonus tiles that show what the level puts on every card.

#include <memory>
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

class BoostBonusSquare;
class CardSelectPanel;

class TicketBetPanel : public engine::Component {
 public:
  static constexpr int MAX_INDEX = 3;
  /// Gauge fill, caption, stamp and chest tile amounts of each level.
  struct Level {
    float fill;
    const char* caption;
    int stampSquares;
    int chestSquares;
  };
  static const Level& level(int index);

  /// Whether stepping up from bet level `index` is refused for a player of level `playerLevel`:
  /// level index 2 opens at player level 3, index 3 at player level 4.
  static bool stepUpRefused(int index, int playerLevel);

  using OnBetChanged = std::function<void()>;
  /// After each press of the step buttons that the level lock does not refuse.
  engine::Event<> BetChangedEvent;

  void init(std::shared_ptr<data::LocationContext> location);
  void reset();
  void incrementTickets(int incrementBy);
  void bindUI(bool fromInit);
  void bindBonusEventSquares();
  void onCardAmountChanged();

  int currentIndex() const { return _currentIndex; }
  bool isMaxBet() const { return _currentIndex > 2; }
  /// The room's tickets per card at the current level (0 without a room).
  int currentTicketAmount() const;
  const std::shared_ptr<data::LocationContext>& currentLocation() const { return _currentLocation; }

  // Scene references, set by the popup's builder.
  engine::Handle<CardSelectPanel> _cardSelectPanel;
  engine::Handle<BoostBonusSquare> _stampBonusSquare, _chestBonusSquare;
  std::vector<engine::Handle<BoostBonusSquare>> _eventBonusSquares;
  engine::Handle<engine::GameObject> ticketAmountText, _boostLevelText, _boostLevelFillImage, _boostLock;
  engine::Handle<engine::GameObject> plusButtonImage, minusButtonImage;
  engine::Handle<collectibles::Chest> _chest;
  /// The unlock hint: a bubble object with a text below it.
  engine::Handle<engine::GameObject> _infoBubble, _infoBubbleText;

 protected:
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void load();
  void save();
  void showInfoBubble(bool show, int unlockLevel = 0);

  std::shared_ptr<data::LocationContext> _currentLocation;
  int _currentIndex = 0;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::round
