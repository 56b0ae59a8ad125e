/*
 * Checks how reward records are merged, shown, tagged and written to JSON, and how item kinds pair
 * up with boost kinds. A record's value is an amount for kinds that stack but an item id for
 * cosmetics, and merging, display texts and default tags all depend on that difference. The
 * display and boost helpers are static and are run over tables of cases. The tag test also needs a
 * live DownloadManager, because a daub's tag comes from looking its id up in the catalogue.
 */
#include "game/data/reward_records.h"

#include <gtest/gtest.h>

#include "game/content/download_manager.h"
#include "platform/json/json_record.h"

using namespace com::ostrevan::data;
using com::ostrevan::content::DownloadManager;
using com::ostrevan::events::EventType;
using com::ostrevan::progression::BoostManager;

TEST(RewardMerge, SumsByKindAndKeepsCosmeticsApart) {
  std::vector<RewardContext> in{{ItemType::COINS, 100, "a"},
                                {ItemType::AVATAR, 7},
                                {ItemType::COINS, 50, "b"},
                                {ItemType::AVATAR, 7},
                                {ItemType::TICKETS, 5}};
  // A merged entry stays at the position of the first of its kind and keeps that one's tag, so 100
  // and 50 coins become 150 tagged "a" and the tag "b" is lost. The two avatars hold id 7, not an
  // amount; adding them would name avatar 14.
  auto out = RewardContextExtensions::mergeDuplicates(in);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], RewardContext(ItemType::COINS, 150, "a"));
  EXPECT_EQ(out[1], RewardContext(ItemType::AVATAR, 7));
  EXPECT_EQ(out[2], RewardContext(ItemType::AVATAR, 7));
  EXPECT_EQ(out[3], RewardContext(ItemType::TICKETS, 5));
  EXPECT_EQ(in[0].value(), 100) << "the input is not changed";
}

TEST(RewardMerge, EventCurrencyAddsUpOnlyForTheSameEventAndSlot) {
  std::vector<RewardContext> in{{EventType::Hatch, 0, 10},
                                {EventType::Tycoon, 0, 20},
                                {EventType::Hatch, 1, 30},
                                {EventType::Hatch, 0, 5}};
  // Event type and slot together form the key. Hatch in slot 0 gives 10 + 5 = 15, while Tycoon in
  // slot 0 and Hatch in slot 1 stay on their own.
  auto out = RewardContextExtensions::mergeDuplicates(in);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].value(), 15);
  EXPECT_EQ(out[1].eventType(), EventType::Tycoon);
  EXPECT_EQ(out[2].eventCurrencyIndex(), 1);
}

TEST(RewardTexts, DenominationsSpritesAndTitles) {
  // Counts get thousands separators and timed boosts are read as minutes, so 90 becomes 1 hr 30
  // min. Kinds whose value is not shown as a number give an empty text.
  struct Case {
    ItemType type;
    int amount;
    const char* denomination;
  } cases[] = {{ItemType::COINS, 12500, "12,500"}, {ItemType::XP, 1000000, "1,000,000"},
               {ItemType::TICKETS, 999, "999"},    {ItemType::DOUBLE_XP, 90, "1 hr 30 min"},
               {ItemType::EXTRA_BUDDY_POINTS, 30, "30 min"}, {ItemType::AVATAR, 3, ""},
               {ItemType::EVENT_CURRENCY, 40, ""}, {ItemType::NONE, 5, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(RewardContextExtensions::toDenominationString(c.type, c.amount), c.denomination)
        << static_cast<int>(c.type);

  EXPECT_EQ(ItemTypeExtensions::toTaggedSprite(ItemType::TICKETS), "<sprite=\"common\" name=\"ticket_small\">");
  EXPECT_EQ(ItemTypeExtensions::toTaggedSprite(ItemType::EXTRA_COINS), "<sprite=\"common\" name=\"extra_cash_small\">");
  EXPECT_EQ(ItemTypeExtensions::toTaggedSprite(ItemType::AVATAR), "");
  // A number outside the named kinds gives an empty text instead of failing.
  EXPECT_EQ(ItemTypeExtensions::toTaggedSprite(static_cast<ItemType>(99)), "");
  EXPECT_EQ(ItemTypeExtensions::toCurrencyString(ItemType::EVENT_CURRENCY), "Event Item");
  EXPECT_EQ(ItemTypeExtensions::toItemDisplayTitle(ItemType::SPIN_TOKENS), "SPIN");
  // With a category the title shows the rarity instead of the item kind, and the category also
  // picks the font material.
  EXPECT_EQ(ItemTypeExtensions::toItemDisplayTitle(ItemType::DAUB, com::ostrevan::collectibles::ContentCategory::RARE),
            "<font=\"Dimbo Regular SDF\" material=\"Dimbo Rare\">RARE</font>");
  // NONE counts as an extra currency as well, so a true result does not prove that a reward is
  // set.
  EXPECT_TRUE(RewardContextExtensions::isAnExtraCurrency(ItemType::NONE));
  EXPECT_TRUE(RewardContextExtensions::isAnExtraCurrency(ItemType::EVENT_CURRENCY));
  EXPECT_FALSE(RewardContextExtensions::isAnExtraCurrency(ItemType::BACKER));
}

TEST(RewardBoosts, ExplicitTableBetweenItemKindsAndBoostKinds) {
  // The table is checked in both directions, so the pairs must stay one to one. EXTRA_COINS pairs
  // with EXTRA_CASH, which means the names cannot be used for matching.
  struct Case {
    ItemType item;
    BoostManager::BoostType boost;
  } cases[] = {{ItemType::DOUBLE_XP, BoostManager::BoostType::DOUBLE_XP},
               {ItemType::FAST_COLLECT, BoostManager::BoostType::FAST_COLLECT},
               {ItemType::AUTO_DAUB, BoostManager::BoostType::AUTO_DAUB},
               {ItemType::UNLIMITED_POWERUPS, BoostManager::BoostType::UNLIMITED_POWERUPS},
               {ItemType::DAUB_HINT, BoostManager::BoostType::DAUB_HINT},
               {ItemType::EXTRA_BALL, BoostManager::BoostType::EXTRA_BALL},
               {ItemType::DAUB_SECURITY, BoostManager::BoostType::DAUB_SECURITY},
               {ItemType::FAST_POWERUPS, BoostManager::BoostType::FAST_POWERUPS},
               {ItemType::EXTRA_COINS, BoostManager::BoostType::EXTRA_CASH},
               {ItemType::EXTRA_BUDDY_POINTS, BoostManager::BoostType::EXTRA_BUDDY_POINTS}};
  for (const auto& c : cases) {
    EXPECT_EQ(ItemTypeExtensions::toBoostType(c.item), c.boost);
    EXPECT_EQ(ItemTypeExtensions::fromBoostType(c.boost), c.item);
  }
  // The two directions report a missing partner differently: INVALID for an item without a boost,
  // NONE for a boost without an item.
  EXPECT_EQ(ItemTypeExtensions::toBoostType(ItemType::COINS), BoostManager::BoostType::INVALID);
  EXPECT_EQ(ItemTypeExtensions::toBoostType(ItemType::VIP_POINTS), BoostManager::BoostType::INVALID);
  EXPECT_EQ(ItemTypeExtensions::fromBoostType(BoostManager::BoostType::EXTRA_LUCK), ItemType::NONE);
}

TEST(RewardTags, DefaultTagsNeverReplaceAnExistingOne) {
  DownloadManager catalogue;
  catalogue.daubbers().clear();
  // Ids equal list positions here, so the valid daub values are 0 to 2.
  for (int i = 0; i < 3; ++i) {
    auto daub = std::make_shared<com::ostrevan::collectibles::DaubContext>();
    daub->_id = i;
    catalogue.daubbers().push_back(daub);
  }
  RewardContext coins(ItemType::COINS, 10);
  coins.setDefaultTagIfNone();
  EXPECT_EQ(coins.tag(), "COINS");
  RewardContext tagged(ItemType::COINS, 10, "Bonus");
  tagged.setDefaultTagIfNone();
  EXPECT_EQ(tagged.tag(), "Bonus");
  RewardContext daub(ItemType::DAUB, 2);
  daub.setDefaultTagIfNone();
  // These daubs have nothing but an id set, and the tag falls back to that number.
  EXPECT_EQ(daub.tag(), "#2");
  // 3 is one past the end of the list and -1 lies before its start; both leave the tag empty.
  for (int bad : {3, -1}) {
    RewardContext missing(ItemType::DAUB, bad);
    missing.setDefaultTagIfNone();
    EXPECT_EQ(missing.tag(), "") << bad;
  }
}

TEST(RewardWire, FiveKeysInOrderAndReadBack) {
  RewardContext r(EventType::Attendance, 2, 40, "x");
  // The text is compared exactly, so the key order and the numbers behind the enumerations are
  // part of the saved format. Renumbering an enumerator would change the meaning of stored
  // rewards.
  EXPECT_EQ(platform::json::write(r),
            R"({"_type":18,"_value":40,"_tag":"x","_eventType":16,"_eventCurrencyIndex":2})");
  // Keys that are absent keep their defaults, which makes the result equal to a plain COINS reward
  // of 5.
  auto back = platform::json::read<RewardContext>(R"({"_type":1,"_value":5})");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, RewardContext(ItemType::COINS, 5));

  ItemTypeRewardContextDictionary dict;
  dict.items()[ItemType::KEYS] = RewardContext(ItemType::KEYS, 3);
  auto text = platform::json::write(dict);
  // A dictionary is saved as two parallel lists, where the key at an index belongs to the value at
  // the same index.
  EXPECT_EQ(text, R"({"_keys":[3],"_values":[{"_type":3,"_value":3,"_tag":"","_eventType":0,"_eventCurrencyIndex":0}]})");
  auto again = platform::json::read<ItemTypeRewardContextDictionary>(text);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->items().at(ItemType::KEYS).value(), 3);
}
