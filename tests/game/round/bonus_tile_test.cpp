// What the bet level and the room's live events put on every card: the bonus tiles of the bet
// panel and the event squares and icons of the card panel, including pictures that arrive
// after the panels have moved on and rooms with more events than the panels have places.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/collectibles/item_info_popup.h"
#include "game/round/bonus_tile.h"
#include "game/round/card_select_widgets.h"
#include "game/shell/shell_widgets.h"
#include "tests/game/round/round_entry_fixture.h"

namespace com::ostrevan::round::testing {
namespace {

namespace widgets = system::widgets;
using collectibles::ItemInfoPopup;

std::string textOf(const engine::Handle<engine::GameObject>& o) { return widgets::text(o.get()); }
// The component is dereferenced unchecked, so the object passed in must carry an Image.
std::string spriteOf(const engine::Handle<engine::GameObject>& o) {
  return o->getComponent<engine::ui::Image>()->sprite();
}

/// Events whose currency pictures come only when the test hands them out.
class RoomEventsStub {
 public:
  struct Pending {
    std::string sprite;
    std::function<void(const std::string&)> deliver;
  };
  // Builds an event that has everything it needs to be shown. The currency a card brings is
  // perCard times bet, doubled for VIP: 750 at 2 tickets gives 1,500, or 3,000 at the VIP rate.
  RoomEventBonus running(const std::string& name, int squares, int perCard) {
    RoomEventBonus e;
    e.name = name;
    e.hasPayload = e.hasProgress = true;
    e.squaresPerCard = squares;
    e.perCardCurrencyAmount = [perCard](int bet, bool vip) { return perCard * bet * (vip ? 2 : 1); };
    // The callback is stored, not called, so the picture arrives only when a test delivers it. The
    // lambda keeps a pointer to this stub, so every copy of the event depends on the stub staying
    // alive and in place.
    e.requestCurrencySprite = [this, name](int, std::function<void(const std::string&)> done) {
      pending.push_back({"currency_" + name, std::move(done)});
    };
    return e;
  }
  // Takes the whole list before calling anything. A callback that asks for another picture then
  // adds to the emptied list instead of disturbing the loop, and that request waits for the next
  // call.
  void deliverAll() {
    auto now = std::move(pending);
    pending.clear();
    for (auto& p : now) p.deliver(p.sprite);
  }
  std::vector<RoomEventBonus> events;
  std::vector<Pending> pending;
};

class BonusTiles : public RoundEntryTest {
 protected:
  void SetUp() override {
    RoundEntryTest::SetUp();
    ItemInfoPopup::clearRequests();
    // The source reads stub.events anew on each call and returns a copy, so a test can replace the
    // events while a popup is open and the next binding sees the new list.
    RoomEvents::setSource([this](const LocationContext&) { return stub.events; });
  }
  void TearDown() override {
    // The source captures this fixture, so it is removed before the fixture is torn down.
    RoomEvents::setSource(nullptr);
    RoundEntryTest::TearDown();
  }
  RoomEventsStub stub;
};

TEST_F(BonusTiles, TheChestTileIsGreyUntilTheTopLevel) {
  CardSelect* p = open(rooms[0]);
  TicketBetPanel* bets = p->betPanel();
  const engine::Color grey{0.55f, 0.55f, 0.55f, 1.0f};
  for (int index = 0; index < 4; ++index) {
    // The first pass checks the level the popup opens on; each later pass goes up one, so index
    // equals the bet index throughout.
    if (index > 0) bets->incrementTickets(+1);
    auto* badge = bets->_chestBonusSquare->_amountContainerImage->getComponent<engine::ui::Image>();
    EXPECT_EQ(textOf(bets->_chestBonusSquare->_amountText), index == 3 ? "1" : "0");
    EXPECT_EQ(badge->color() == grey, index < 3) << index;
    EXPECT_TRUE(bets->_chestBonusSquare->_amountContainerImage->activeSelf());
  }
}

TEST_F(BonusTiles, EventTilesShowSquaresAndTheCurrencyACardBringsAtTheBet) {
  stub.events = {stub.running("Tycoon", 2, 750), stub.running("Hatch", 0, 0)};
  RoomEventBonus finished = stub.running("Done", 1, 10);
  finished.completelyFinished = true;
  // The finished event goes to the front, so if it took a tile Tycoon would be pushed out of
  // tiles[0] and the name check would fail.
  stub.events.insert(stub.events.begin(), finished);
  prefs().setInt("LastTicketBetAlpha", 1);  // 2 tickets a card
  CardSelect* p = open(rooms[0]);
  stub.deliverAll();
  auto& tiles = p->betPanel()->_eventBonusSquares;
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->eventName(), "Tycoon") << "a finished event takes no tile";
  EXPECT_EQ(textOf(tiles[0]->_currencyAmountText), "~1,500");
  EXPECT_EQ(textOf(tiles[0]->_amountText), "2");
  EXPECT_TRUE(tiles[0]->_amountContainerImage->activeSelf());
  EXPECT_EQ(spriteOf(tiles[0]->_image), "currency_Tycoon");
  EXPECT_EQ(textOf(tiles[1]->_currencyAmountText), "~0");
  EXPECT_FALSE(tiles[1]->_amountContainerImage->activeSelf()) << "no squares: no badge, the amount still shows";
  EXPECT_TRUE(tiles[1]->_currencyAmountText->activeSelf());

  p->close();
  run(0.6f);
  // The second room asks for a VIP tier and is opened at bet index 1, so the same event now pays
  // 750 x 2 x 2 = 3,000 where the first room showed 1,500.
  rooms[1]->_unlockVipTier = data::VIPTier::SILVER;
  profile().vipTier = data::VIPTier::SILVER;
  prefs().setInt("LastTicketBetBravo", 1);
  p = open(rooms[1]);
  EXPECT_EQ(textOf(p->betPanel()->_eventBonusSquares[0]->_currencyAmountText), "~3,000") << "the VIP rate";
}

TEST_F(BonusTiles, ALatePictureNeverDressesATileOrSquareBoundToSomethingElseSince) {
  stub.events = {stub.running("Tycoon", 1, 10)};
  CardSelect* p = open(rooms[0]);
  // Sets the first binding's requests aside so that they can be answered after those of the second
  // binding.
  auto early = std::move(stub.pending);  // asked for by the opening binding
  stub.pending.clear();
  stub.events = {stub.running("Hatch", 1, 10)};
  p->betPanel()->incrementTickets(+1);  // binds the tiles and the squares again
  stub.deliverAll();
  // The outdated Tycoon pictures come last, which is the hardest order: a callback that did not
  // check what its tile is bound to now would overwrite the Hatch picture just delivered.
  for (auto& e : early) e.deliver(e.sprite);
  auto& tile = p->betPanel()->_eventBonusSquares[0];
  EXPECT_EQ(spriteOf(tile->_image), "currency_Hatch");
  auto& squares = p->cardPanel()->currentEventSquares();
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_EQ(spriteOf(squares[0]->_image), "currency_Hatch");
}

TEST_F(BonusTiles, EventSquaresAndIconsFollowTheRoomsEventsInOrder) {
  RoomEventBonus finished = stub.running("Done", 1, 10);
  finished.completelyFinished = true;
  RoomEventBonus iconOnly = stub.running("NoPayload", 3, 10);
  iconOnly.hasPayload = false;
  // Only A and B should place squares, 2 + 1 = 3. The finished event's one square and the three of
  // the event without a payload are left out.
  stub.events = {finished, stub.running("A", 2, 10), stub.running("B", 1, 10), iconOnly};
  CardSelect* p = open(rooms[0]);
  stub.deliverAll();
  CardSelectPanel* cards = p->cardPanel();
  ASSERT_EQ(cards->currentEventSquares().size(), 3u);
  // Compares object identity: the current squares are the panel's own slots, used from the first
  // one on, not copies of them.
  EXPECT_EQ(cards->currentEventSquares()[0].get(), cards->_eventSquares[0].get());
  EXPECT_EQ(spriteOf(cards->_eventSquares[1]->_image), "currency_A");
  EXPECT_EQ(spriteOf(cards->_eventSquares[2]->_image), "currency_B");
  EXPECT_FALSE(cards->_eventSquares[3]->shown());
  // Icon slots line up with positions in the event list. The finished event at position 0 leaves
  // its slot hidden, and A and B do not move up to fill it.
  const bool icons[] = {false, true, true};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cards->_eventIcons[i]->activeSelf(), icons[i]) << i;
}

TEST_F(BonusTiles, MoreEventsThanPlacesFillWhatThereIsAndSkipTheRest) {
  // Five events with two squares each ask for ten squares, so the panel must stop at the end of
  // its slots.
  for (int i = 0; i < 5; ++i) stub.events.push_back(stub.running("E" + std::to_string(i), 2, 10));
  CardSelect* p = open(rooms[0]);
  stub.deliverAll();
  auto& tiles = p->betPanel()->_eventBonusSquares;
  EXPECT_EQ(tiles[0]->eventName(), "E0");
  EXPECT_EQ(tiles[1]->eventName(), "E1");
  EXPECT_EQ(p->cardPanel()->currentEventSquares().size(), p->cardPanel()->_eventSquares.size());
  for (auto& slot : p->cardPanel()->_eventIcons) EXPECT_TRUE(slot->activeSelf());
}

TEST_F(BonusTiles, ATapBouncesEveryTileButOnlyAnActiveOneExplainsItself) {
  CardSelect* p = open(rooms[0]);
  auto& event = p->betPanel()->_eventBonusSquares[0];
  ASSERT_FALSE(event->isActive());
  event->onClick();
  // No frame runs between the tap and this check, so the bounce has to set its starting scale of
  // 0.6 within onClick itself.
  EXPECT_FLOAT_EQ(event->gameObject()->rectTransform().localScale().x, 0.6f);
  EXPECT_EQ(ItemInfoPopup::requestCount(), 0);
  p->betPanel()->_chestBonusSquare->onClick();
  EXPECT_EQ(ItemInfoPopup::lastRequest().title, "Bonus chest square");
  EXPECT_EQ(ItemInfoPopup::lastRequest().type, "SPECIAL BINGO SQUARE");
  EXPECT_NE(ItemInfoPopup::lastRequest().description.find("Chests can contain:"), std::string::npos);
  p->betPanel()->_stampBonusSquare->onClick();
  EXPECT_EQ(ItemInfoPopup::lastRequest().title, "Bonus stamp square");
  // Two requests in all: one each from the chest and stamp tiles, none from the inactive event
  // tile.
  EXPECT_EQ(ItemInfoPopup::requestCount(), 2);
}

}  // namespace
}  // namespace com::ostrevan::round::testing
