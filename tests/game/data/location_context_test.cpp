/*
 * Checks the bingo room records: the built-in catalogue, the defaults and repair of records read
 * from JSON, the level and tier locks, and the cosmetics a room can still give. Locks are judged
 * against the shared UserInfo, whose level and tier the tests set directly. Tests that look rooms
 * up through static functions first create a local DownloadManager, which must stay alive while
 * they run. The fixture drops the shared profile before and after a test, so a level or tier set
 * in one does not leak into the next.
 */
#include "game/data/location_context.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "game/events/event_context.h"
#include "platform/json/json_record.h"

using namespace com::ostrevan::data;
using com::ostrevan::content::DownloadManager;

class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override { UserInfo::setInstance(nullptr); }
  void TearDown() override { UserInfo::setInstance(nullptr); }
};

TEST_F(RoomsTest, BuiltInCatalogueIsCompleteAndRisesThroughTheLevels) {
  auto rooms = LocationContext::loadBuiltInLocations();
  ASSERT_EQ(rooms.size(), 27u);
  int lastUnlock = 0;
  int vipRooms = 0;
  for (const auto& room : rooms) {
    // One ticket cost is needed per bet level; a longer list is allowed.
    EXPECT_GE(room->cardTicketCosts().size(), LocationContext::BET_LEVELS) << room->name();
    EXPECT_FALSE(room->name().empty());
    EXPECT_NE(room->frameColor(), ColorContext{}) << room->name();
    // VIP rooms leave the loop before the order check, so their unlock levels may fall out of line
    // with the rest.
    if (room->isVip()) {
      ++vipRooms;
      continue;
    }
    if (room->location() == Location::BINGO_ACADEMY) continue;
    // Levels may repeat but not drop: 5, 5, 8 would pass and 8, 5 would fail.
    EXPECT_GE(room->unlockLevel(), lastUnlock) << room->name();
    lastUnlock = room->unlockLevel();
  }
  // Keeps the order check from passing on a catalogue whose levels are all 0.
  EXPECT_GT(lastUnlock, 40);
  EXPECT_EQ(vipRooms, 2);
  DownloadManager catalogue;
  EXPECT_TRUE(catalogue.hasVipRooms());
  EXPECT_TRUE(LocationContextExtensions::getContext(Location::SPACE)->isVip());
  EXPECT_TRUE(LocationContextExtensions::getContext(Location::CASTLE_LUNA)->isVip());
  EXPECT_EQ(LocationContextExtensions::getDisplayName(Location::BINGO_ACADEMY), "Bingo Academy");
  EXPECT_EQ(LocationContextExtensions::getDisplayName(Location::NONE), "");
}

TEST_F(RoomsTest, NewRecordDefaultsAndDownloadedValuesReplaceThem) {
  LocationContext fresh;
  EXPECT_EQ(fresh.coinsPerBingoPlace(), (std::vector<int>{1000, 750, 500, 50}));
  EXPECT_EQ(fresh.ballDelaySeconds(), (std::vector<float>{4, 4.5f, 5.5f, 6}));
  EXPECT_EQ(fresh.alternateSoundContextFallback(), Location::HOTSPRINGS);
  EXPECT_EQ(fresh.currentDisplayIndex(), -1);
  auto room = platform::json::read<LocationContext>(
      R"({"_name":"Dune","_location":5,"_coinsPerBingoPlace":[9,8,7,6],"_ballDelaySeconds":[1,2,3,4]})");
  ASSERT_TRUE(room);
  // The downloaded four amounts replace the default four; they are not appended to them.
  EXPECT_EQ(room->coinsPerBingoPlace(), (std::vector<int>{9, 8, 7, 6}));
  // The file name is built from the numeric location, so 5 gives b_5.png.
  EXPECT_EQ(room->blurredSpriteFileName(), "b_5.png");
}

TEST_F(RoomsTest, RoomsFromOutsideAreCompletedOrRefused) {
  // The two lists are what the record should hold after completion; they are not compared for a
  // refused row.
  struct Case {
    const char* json;
    bool accepted;
    std::vector<int> coins;
    std::vector<float> delays;
  } cases[] = {
      {R"({"_name":"A","_cardTicketCosts":[1,2,3,4],"_coinsPerBingoPlace":[],"_ballDelaySeconds":[3]})", true,
       {1000, 750, 500, 50}, {3, 4.5f, 5.5f, 6}},
      {R"({"_name":"B","_cardTicketCosts":[1,2,3,4,5],"_coinsPerBingoPlace":[10,0,-5,1,2],"_ballDelaySeconds":[0,2,-1,2]})",
       true, {10, 750, 500, 1, 2}, {4, 2, 5.5f, 2}},
      {R"({"_name":"C","_cardTicketCosts":[]})", false, {}, {}},
      {R"({"_name":"D","_cardTicketCosts":[1,2,3]})", false, {}, {}},
      {R"({"_name":"E","_cardTicketCosts":[1,0,3,4]})", false, {}, {}},
      {R"({"_cardTicketCosts":[1,2,3,4]})", false, {}, {}},
  };
  for (const auto& c : cases) {
    auto room = platform::json::read<LocationContext>(c.json);
    ASSERT_TRUE(room) << c.json;
    // Reading succeeds even for the refused rows; this call is what decides. Too few ticket costs,
    // a zero cost or a missing name refuse the room, while coins and delays are repaired in place.
    // Entries that are missing or not positive take the default at the same index: coins 10, 0,
    // -5, 1, 2 become 10, 750, 500, 1, 2.
    EXPECT_EQ(room->checkAndComplete(), c.accepted) << c.json;
    if (!c.accepted) continue;
    EXPECT_EQ(room->coinsPerBingoPlace(), c.coins) << c.json;
    EXPECT_EQ(room->ballDelaySeconds(), c.delays) << c.json;
    // A place beyond the list takes the last amount: 50 for room A, 2 for room B.
    EXPECT_EQ(room->coinsForPlace(7), c.coins.back());
    // Four cards read index 3, so the count of cards starts at one.
    EXPECT_EQ(room->ballDelayForCards(4), c.delays[3]);
  }
  // Bad elements are dropped one by one: the second room has no ticket costs and 7 is not an
  // object, yet the first survives.
  auto list = LocationContext::readLocations(R"([{"_name":"ok","_cardTicketCosts":[1,2,3,4]},{"_name":"bad"},7])");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name(), "ok");
  EXPECT_TRUE(LocationContext::readLocations("not json").empty());
}

TEST_F(RoomsTest, LocksByLevelAndTier) {
  LocationContext vip;
  vip._unlockVipTier = VIPTier::SILVER;
  vip._unlockLevel = 10;
  EXPECT_TRUE(vip.isVip());
  // The room's tier is a minimum that includes itself: BRONZE and NONE stay out, SILVER gets in.
  EXPECT_TRUE(vip.isTierLockedFor(VIPTier::BRONZE));
  EXPECT_TRUE(vip.isTierLockedFor(VIPTier::NONE));
  EXPECT_FALSE(vip.isTierLockedFor(VIPTier::SILVER));
  EXPECT_FALSE(LocationContext().isVip());
  UserInfo::instance().level = 10;
  UserInfo::instance().vipTier = VIPTier::SILVER;
  EXPECT_FALSE(vip.isLocked());
  // Level 10 was enough for a requirement of 10; one level less locks the room.
  UserInfo::instance().level = 9;
  EXPECT_TRUE(vip.isLevelLocked());
}

TEST_F(RoomsTest, UnlockedRoomsLeaveOutTheTutorialAndFollowThePlayer) {
  DownloadManager catalogue;
  UserInfo::instance().level = 1;
  auto first = catalogue.unlockedLocations();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->location(), Location::HOTSPRINGS);
  UserInfo::instance().level = 12;
  UserInfo::instance().vipTier = VIPTier::SILVER;
  auto later = catalogue.unlockedLocations();
  for (const auto& room : later) EXPECT_NE(room->location(), Location::BINGO_ACADEMY);
  // With SILVER the VIP rooms take part as well, and SPACE is one of them.
  EXPECT_EQ(LocationContext::highestUnlockedLocation()->location(), Location::SPACE);

  com::ostrevan::events::EventContext event;
  event.targets = "BISTRO, NOWHERE,HOTSPRINGS,NONE";
  // Names are split at commas and trimmed. NOWHERE and NONE are dropped, which leaves two of the
  // four.
  EXPECT_EQ(event.locations().size(), 2u);
  EXPECT_EQ(LocationContext::highestUnlockedEventLocation(event)->location(), Location::BISTRO);
  event = {};
  event.targets = "SECRET_AGENT";
  // When no target is open to the player the result is null, so callers have to check it.
  EXPECT_EQ(LocationContext::highestUnlockedEventLocation(event), nullptr);
  engine::Random::seed(3);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(LocationContext::randomUnlockedLocation()->isLocked());
}

TEST_F(RoomsTest, ChestCosmeticsOfTheRoom) {
  using namespace com::ostrevan::collectibles;
  DownloadManager catalogue;
  // Emptied so that the draws below can find nothing but the items added here.
  catalogue.daubbers().clear();
  catalogue.avatars().clear();
  auto room = LocationContextExtensions::getContext(Location::BISTRO);
  for (int id = 0; id < 3; ++id) {
    auto daub = std::make_shared<DaubContext>();
    daub->_id = id;
    daub->location = Location::BISTRO;
    catalogue.daubbers().push_back(daub);
  }
  catalogue.daubbers()[1]->obtainMethod = ObtainMethod::COINS;
  UserInfo::instance().collections.unlockedDaubs = {0};
  // Daub 0 is owned and daub 1 is sold for coins, which leaves 2 as the one possible draw. Once 2
  // is owned too, the answer is -1.
  EXPECT_EQ(room->randomUnlockedDaub(), 2);
  UserInfo::instance().collections.unlockedDaubs = {0, 2};
  EXPECT_EQ(room->randomUnlockedDaub(), -1);

  auto avatar = std::make_shared<AvatarContext>();
  avatar->_id = 40;
  avatar->location = Location::BISTRO;
  avatar->ticketAvailabilityUTC = 1;  // long past: from now on sold for tickets
  catalogue.avatars()[40] = avatar;
  // The draw also updates the record: the ticket date has passed, so the avatar turns into a
  // TICKETS item and leaves the chest pool.
  EXPECT_EQ(room->randomUnlockedAvatar(), -1);
  EXPECT_EQ(avatar->obtainMethod, ObtainMethod::TICKETS);
}
