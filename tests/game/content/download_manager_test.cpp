// The content catalogue: the built-in rooms and cosmetics, and the merge of the download
// registry into them.

#include "game/content/download_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/data/reward_records.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"

using namespace com::ostrevan;
using collectibles::ContentCategory;
using collectibles::ObtainMethod;
using content::DownloadContext;
using content::DownloadManager;
using data::Location;
using data::LocationContext;

namespace {

// Works without the engine fixture. The preference store, user info and download registry are
// shared by the whole process, so they are reset around every test.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    data::UserInfo::setInstance(nullptr);
    DownloadContext::dropInstance();
  }
  void TearDown() override {
    DownloadContext::dropInstance();
    data::UserInfo::setInstance(nullptr);
  }

  // The room gets a name and its sorting values, while _location keeps its default. Tests that
  // depend on a particular location set it themselves.
  static std::shared_ptr<LocationContext> room(std::string name, int displayIndex, bool downloaded = false,
                                               int priority = 0) {
    auto r = std::make_shared<LocationContext>();
    r->_name = std::move(name);
    r->_displayIndex = displayIndex;
    r->_isDownloadedLevel = downloaded;
    r->_downloadedDisplayPriority = priority;
    r->_cardTicketCosts = {1, 2, 3, 4};
    return r;
  }
  // The registry holds the same object the test does, not a copy, so a test can compare pointers
  // after the merge. The key is the room's name.
  static void registerRoom(const std::shared_ptr<LocationContext>& r) {
    auto d = std::make_shared<content::DownloadableLocationContext>();
    d->_locationContext = r;
    DownloadContext::instance().locations().set(r->name(), d);
  }
  // D is the registry's entry type and Item the record inside it. The compile-time branch is
  // needed because the three dictionaries hold different types, and a plain if would have to
  // compile all three calls.
  template <class D, class Item>
  static void registerCosmetic(int id, typename D::Record::Color* = nullptr) {
    auto d = std::make_shared<D>();
    d->record() = std::make_shared<Item>(id);
    d->record()->_isDownloadedContent = true;
    auto& reg = DownloadContext::instance();
    if constexpr (std::is_same_v<D, content::DownloadableDaubContext>) reg.daubs().set(id, d);
    else if constexpr (std::is_same_v<D, content::DownloadableBackerContext>) reg.backers().set(id, d);
    else reg.avatars().set(id, d);
  }
};

// Each of the four categories needs at least one item that bots may wear now. Categories are
// checked one by one, so a failure names the one that is empty.
template <class Item>
void expectEveryCategoryDressesBots(const std::vector<std::shared_ptr<Item>>& items, const char* kind) {
  for (int c = 1; c <= 4; ++c) {
    bool found = false;
    for (const auto& item : items)
      if (static_cast<int>(item->category()) == c && item->availableForBotUse()) found = true;
    EXPECT_TRUE(found) << kind << " category " << c;
  }
}

}  // namespace

TEST_F(CatalogueTest, BuiltInCosmeticsCoverEveryDraw) {
  DownloadManager catalogue;
  auto& avatars = catalogue.avatars();
  auto& daubs = catalogue.daubbers();
  auto& backers = catalogue.backers();
  // Bot name groups wear built-in avatars 0..184; frames above 3 count as downloaded.
  ASSERT_EQ(avatars.size(), 185u);
  EXPECT_EQ(avatars.begin()->first, 0);
  EXPECT_EQ(avatars.rbegin()->first, 184);
  ASSERT_EQ(backers.size(), 4u);
  ASSERT_GE(daubs.size(), 40u);
  // Daubs and backers are lists where the position has to equal the id. Avatars are keyed by id
  // instead.
  for (std::size_t i = 0; i < daubs.size(); ++i) EXPECT_EQ(daubs[i]->id(), static_cast<int>(i));
  for (std::size_t i = 0; i < backers.size(); ++i) EXPECT_EQ(backers[i]->id(), static_cast<int>(i));

  std::vector<std::shared_ptr<collectibles::ContentItemContext>> all;
  std::vector<std::shared_ptr<collectibles::AvatarContext>> avatarList;
  for (auto& [id, a] : avatars) {
    EXPECT_EQ(a->id(), id);
    avatarList.push_back(a);
    all.push_back(a);
  }
  // All three kinds share a base type, so the common rules below run over one list.
  all.insert(all.end(), daubs.begin(), daubs.end());
  all.insert(all.end(), backers.begin(), backers.end());
  expectEveryCategoryDressesBots(avatarList, "avatar");
  expectEveryCategoryDressesBots(daubs, "daub");
  expectEveryCategoryDressesBots(backers, "frame");

  std::set<Location> roomsOfTheGame;
  for (const auto& r : catalogue.locations()) roomsOfTheGame.insert(r->location());
  for (const auto& item : all) {
    EXPECT_FALSE(item->isDownloadedContent());
    // Premium items need at least two colour costs and other items must have none.
    if (item->category() == ContentCategory::PREMIUM) EXPECT_GE(item->premiumColorCount(), 2) << item->id();
    else EXPECT_EQ(item->premiumColorCount(), 0) << item->id();
    ObtainMethod m = item->obtainMethod;
    // An item sold for coins or tickets must have a price above zero, or it would be free.
    if (m == ObtainMethod::COINS || m == ObtainMethod::TICKETS) EXPECT_GT(item->cost(), 0) << item->id();
    // An item tied to a room must name one that is in the catalogue. NONE means it is tied to no
    // room.
    if (item->location != Location::NONE) EXPECT_TRUE(roomsOfTheGame.count(item->location)) << item->id();
  }
  // Chests of every room but the tutorial hand out an avatar of the room, and the awardometer
  // and the leaderboard find daubs to give.
  for (const auto& r : catalogue.locations()) {
    if (r->location() == Location::BINGO_ACADEMY) continue;
    // A result of -1 means the room has no avatar to give.
    EXPECT_NE(r->randomUnlockedAvatar(), -1) << r->name();
  }
  auto countDaubs = [&](ObtainMethod m) {
    return std::count_if(daubs.begin(), daubs.end(), [&](const auto& d) { return d->obtainMethod == m; });
  };
  // More than one is required here, while a single daub is enough for each leaderboard place.
  EXPECT_GT(countDaubs(ObtainMethod::AWARD_O_METER), 1);
  EXPECT_GT(countDaubs(ObtainMethod::LEADERBOARD_1), 0);
  EXPECT_GT(countDaubs(ObtainMethod::LEADERBOARD_2), 0);
}

TEST_F(CatalogueTest, CosmeticRecordsReadTheirOwnJsonAndListsKeepIndexEqualToId) {
  // The first entry sets every field away from its default, so a field that is not read shows up.
  // The next four test the list rule: an entry has to have the id of the place it would take.
  // After 0 and 1 the next place is 2, so id 3 ends the list, and the id 2 behind it is never
  // reached.
  auto daubs = DownloadManager::readDaubs(R"([
    {"_id": 0, "_location": 2, "_eventType": 3, "_ticketAvailabilityUTC": 5, "_botAvailabilityUTC": 7,
     "_obtainMethod": 5, "_category": 4, "_premiumColorCosts": [{"_type": 1, "_value": 900}],
     "_stampIndex": 2, "_cost": 1500, "_isDownloadedContent": true, "_untradable": true},
    {"_id": 1, "_category": "rare"},
    {"_id": 1},
    {"_id": 3},
    {"_id": 2}])");
  // Entry 1 is mistyped and left out; entry 3 skips an id, so the list ends before it.
  ASSERT_EQ(daubs.size(), 2u);
  const auto& d = *daubs[0];
  // Enums are stored as numbers: location 2 is BISTRO, event type 3 is DaubCollect, obtain method
  // 5 is COINS and category 4 is PREMIUM.
  EXPECT_EQ(d.location, Location::BISTRO);
  EXPECT_EQ(d.eventType(), events::EventType::DaubCollect);
  EXPECT_EQ(d.ticketAvailabilityUTC, 5);
  EXPECT_EQ(d._botAvailabilityUTC, 7);
  EXPECT_EQ(d.obtainMethod, ObtainMethod::COINS);
  EXPECT_EQ(d.category(), ContentCategory::PREMIUM);
  ASSERT_EQ(d.premiumColorCount(), 1);
  EXPECT_EQ(d.premiumColorCosts()[0], data::RewardContext(data::ItemType::COINS, 900));
  EXPECT_EQ(d.stampIndex(), 2);
  EXPECT_EQ(d.cost(), 1500);
  EXPECT_TRUE(d.isDownloadedContent());
  EXPECT_TRUE(d.untradable());
  // Text that does not parse gives an empty list.
  EXPECT_EQ(DownloadManager::readDaubs("not json").size(), 0u);

  // Avatars may skip ids, so 300 stays although nothing lies between it and 7.
  auto avatars = DownloadManager::readAvatars(R"([{"_id": 7}, {"_id": 300}, {"_id": 7, "_cost": 5}])");
  ASSERT_EQ(avatars.size(), 2u);
  EXPECT_EQ(avatars.at(7)->cost(), 0);  // the first of an id stays
}

TEST_F(CatalogueTest, BotsWaitForTheirAvailabilityTime) {
  // The first daub keeps its default time, which holds nothing back. No test clock is set in this
  // fixture, so the other two use times far from any likely run: one in 2096 and one a millisecond
  // after the epoch.
  collectibles::DaubContext always(0), later(1), past(2);
  later._botAvailabilityUTC = 4.0e12;  // the year 2096
  past._botAvailabilityUTC = 1.0;
  EXPECT_TRUE(always.availableForBotUse());
  EXPECT_FALSE(later.availableForBotUse());
  EXPECT_TRUE(past.availableForBotUse());
}

TEST_F(CatalogueTest, MergeWithAnEmptyRegistryKeepsBuiltInsAndDropsStrayDownloadedRooms) {
  DownloadManager catalogue;
  std::size_t rooms = catalogue.locations().size();
  std::size_t daubs = catalogue.daubbers().size();
  // Marked as downloaded but not in the registry, which is what makes it a stray. The room count
  // was taken before it was added.
  catalogue.locations().push_back(room("Stray", 3, true));
  std::vector<std::string> heard;
  // These events belong to the catalogue object, so the handlers end with it and need no removal.
  catalogue.LocationsUpdatedEvent.add(this, [&] { heard.push_back("locations"); });
  catalogue.AvatarsUpdatedEvent.add(this, [&] { heard.push_back("avatars"); });
  catalogue.DaubsUpdatedEvent.add(this, [&] { heard.push_back("daubs"); });
  catalogue.BackersUpdatedEvent.add(this, [&] { heard.push_back("backers"); });
  catalogue.initDownloadedContent();
  EXPECT_EQ(catalogue.locations().size(), rooms);
  EXPECT_EQ(catalogue.daubbers().size(), daubs);
  // All four events fire, in this order, even when the merge finds nothing to add.
  EXPECT_EQ(heard, (std::vector<std::string>{"locations", "avatars", "daubs", "backers"}));
  EXPECT_TRUE(catalogue.hasVipRooms());
  for (std::size_t i = 1; i < catalogue.locations().size(); ++i)
    EXPECT_LE(catalogue.locations()[i - 1]->displayIndex(), catalogue.locations()[i]->displayIndex());
}

TEST_F(CatalogueTest, DownloadedRoomTakesTheBuiltInRoomsPlaceAndSortsByItsOwnIndex) {
  DownloadManager catalogue;
  std::size_t rooms = catalogue.locations().size();
  // The name matches a built-in room, and that is what makes it a replacement. Its index of 100
  // then moves it to the end of the list.
  auto replacement = room("Bistro", 100, true);
  registerRoom(replacement);
  registerRoom(room("Brand New", 0, true, 1));
  catalogue.initDownloadedContent();
  // Only Brand New adds a room, since the replacement takes an existing place.
  ASSERT_EQ(catalogue.locations().size(), rooms + 1);
  // Compares pointers, so it proves that the registered object itself is in the list and not the
  // built-in room with changed values.
  EXPECT_EQ(catalogue.locations().back(), replacement);
  // Same display index as the tutorial room: the downloaded room comes first.
  EXPECT_EQ(catalogue.locations().front()->name(), "Brand New");
  int bistros = 0;
  for (const auto& r : catalogue.locations()) bistros += r->name() == "Bistro";
  EXPECT_EQ(bistros, 1);
}

TEST_F(CatalogueTest, RoomOrder) {
  DownloadManager catalogue;
  // Three rooms share display index 2, so the index alone cannot order them.
  auto builtIn2 = room("b2", 2), down5 = room("d5", 2, true, 5), down1 = room("d1", 2, true, 1),
       builtIn1 = room("b1", 1);
  // The list is given out of order on purpose, and the merge has to sort it.
  catalogue.setLocations({builtIn2, down5, down1, builtIn1});
  // Without an entry in the registry the merge would drop both downloaded rooms as strays.
  registerRoom(down5);
  registerRoom(down1);
  catalogue.initDownloadedContent();
  std::vector<std::string> names;
  for (const auto& r : catalogue.locations()) names.push_back(r->name());
  // The lowest index leads, so b1 is first. Within index 2 downloaded rooms come before built-in
  // ones, and lower priority comes first among the downloaded: d1 with 1, d5 with 5, then b2.
  EXPECT_EQ(names, (std::vector<std::string>{"b1", "d1", "d5", "b2"}));
  EXPECT_FALSE(catalogue.hasVipRooms());
}

TEST_F(CatalogueTest, DownloadedDaubsAndFramesReplaceByIdOrAppendWithoutGaps) {
  DownloadManager catalogue;
  std::size_t daubs = catalogue.daubbers().size();
  std::size_t frames = catalogue.backers().size();
  // Registry order: a gap first (filled later by the next), the next free id, a replacement.
  registerCosmetic<content::DownloadableDaubContext, collectibles::DaubContext>(static_cast<int>(daubs) + 1);
  // With N built-in daubs, N + 1 cannot be placed until N is, although it was registered first.
  // The merge therefore has to come back to it. N + 5 would need N + 2 to N + 4, which do not
  // exist, so the list ends up with N + 2 daubs.
  registerCosmetic<content::DownloadableDaubContext, collectibles::DaubContext>(static_cast<int>(daubs));
  // Id 3 is already taken by a built-in daub, so this one replaces it and the size does not
  // change.
  registerCosmetic<content::DownloadableDaubContext, collectibles::DaubContext>(3);
  registerCosmetic<content::DownloadableDaubContext, collectibles::DaubContext>(static_cast<int>(daubs) + 5);
  registerCosmetic<content::DownloadableBackerContext, collectibles::BackerContext>(static_cast<int>(frames));
  // Avatars are keyed by id, so 500 goes in despite the gap, and 4 replaces the built-in one.
  registerCosmetic<content::DownloadableAvatarContext, collectibles::AvatarContext>(500);
  registerCosmetic<content::DownloadableAvatarContext, collectibles::AvatarContext>(4);
  catalogue.initDownloadedContent();

  auto& list = catalogue.daubbers();
  ASSERT_EQ(list.size(), daubs + 2);  // the id five past the end stays out
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->id(), static_cast<int>(i));
  EXPECT_TRUE(list[3]->isDownloadedContent());
  ASSERT_EQ(catalogue.backers().size(), frames + 1);
  EXPECT_TRUE(catalogue.backers().back()->isDownloadedContent());
  EXPECT_TRUE(catalogue.avatars().at(500)->isDownloadedContent());
  EXPECT_TRUE(catalogue.avatars().at(4)->isDownloadedContent());
}

TEST_F(CatalogueTest, LookupsByKind) {
  DownloadManager catalogue;
  int daubs = static_cast<int>(catalogue.daubbers().size());
  using data::ItemType;
  // The rows sit on the edges: the first and last valid id, one past the end, and -1, which must
  // not be used as an index. Coins and tickets are item types without catalogue entries.
  struct Case {
    ItemType type;
    int id;
    bool found;
  } cases[] = {
      {ItemType::AVATAR, 0, true},  {ItemType::AVATAR, 184, true},    {ItemType::AVATAR, 185, false},
      {ItemType::DAUB, daubs - 1, true}, {ItemType::DAUB, daubs, false}, {ItemType::DAUB, -1, false},
      {ItemType::BACKER, 3, true},  {ItemType::BACKER, 4, false},     {ItemType::COINS, 0, false},
      {ItemType::TICKETS, 1, false},
  };
  // An id that is not found gives null, so the id is compared only when there is an item.
  for (const auto& c : cases) {
    auto item = catalogue.getContentContextByType(c.type, c.id);
    EXPECT_EQ(item != nullptr, c.found) << static_cast<int>(c.type) << " " << c.id;
    if (item) EXPECT_EQ(item->id(), c.id);
  }
}

TEST_F(CatalogueTest, DisplayCountDropsTheTutorialRoomOnceItsStampsAreDone) {
  DownloadManager catalogue;
  std::vector<std::shared_ptr<LocationContext>> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(room("r" + std::to_string(i), i));
  // Only the first room is the tutorial, so hiding it takes the count from 10 to 9.
  ten[0]->_location = Location::BINGO_ACADEMY;
  catalogue.setLocations(ten);
  EXPECT_EQ(catalogue.locationDisplayCount(), 10);
  // No merge or reload follows this change, so the count has to be worked out from the user's
  // stamps on every call.
  data::UserInfo::instance().stamps.getOrCreateContextByLocationIndex(14).d = 1;
  EXPECT_EQ(catalogue.locationDisplayCount(), 9);
  for (const auto& r : catalogue.unlockedLocations()) EXPECT_NE(r->location(), Location::BINGO_ACADEMY);
  EXPECT_EQ(catalogue.unlockedLocations().size(), 9u);
}
