/*
 * Pins the shape of the bot name table: the size of its groups, where the guest names sit, and how
 * a flat index maps to a group and a position. Saved bots keep only the index and look the name up
 * again, so a name added, removed or moved would give existing bots another name or avatar.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/bots/bot_names.h"

using com::ostrevan::bots::BotNames;

TEST(BotNames, TableHasTheFixedShape) {
  const auto& groups = BotNames::groups();
  ASSERT_EQ(groups.size(), 185u);
  // The first 12 sizes are written out, resize fills groups 12 to 153 with 40, two of those are
  // corrected, and the 31 sizes appended below bring the total to 185.
  std::vector<int> expected = {326, 326, 40, 41, 41, 40, 40, 41, 40, 40, 40, 39};
  expected.resize(154, 40);
  expected[65] = 39;
  expected[121] = 41;
  for (int s : {6, 8, 10, 7, 11, 9, 10, 9, 7, 8, 10, 7, 10, 10, 10, 8, 11, 9, 10, 12, 9, 11, 8, 10, 11, 8, 10, 12,
                11, 11, 10})
    expected.push_back(s);
  ASSERT_EQ(expected.size(), 185u);
  for (std::size_t g = 0; g < groups.size(); ++g) EXPECT_EQ(static_cast<int>(groups[g].size()), expected[g]) << g;
  EXPECT_EQ(BotNames::totalNames(), 7027);
}

TEST(BotNames, GuestNamesFillTheSecondPartOfTheFirstTwoGroups) {
  const auto& groups = BotNames::groups();
  int guests = 0;
  std::set<std::string> guestTexts;
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t p = 0; p < groups[g].size(); ++p) {
      const std::string& n = groups[g][p];
      EXPECT_FALSE(n.empty());
      bool guest = BotNames::isGuestName(n);
      bool guestSlot = g < 2 && p >= 40;
      EXPECT_EQ(guest, guestSlot) << g << ":" << p << " " << n;
      if (guest) {
        ++guests;
        guestTexts.insert(n);
        ASSERT_EQ(n.size(), 10u);
        EXPECT_EQ(n.substr(0, 6), "Guest_");
        int number = std::stoi(n.substr(6));
        EXPECT_GE(number, 1008);
        EXPECT_LE(number, 2986);
      }
    }
  // Each of the first two groups has 326 - 40 = 286 guest slots, together 572. They repeat one run
  // of 143, which itself holds duplicates, leaving 133 distinct names.
  EXPECT_EQ(guests, 572);
  EXPECT_EQ(guestTexts.size(), 133u);
  // The same run of 143, written twice, in both groups.
  for (int p = 40; p < 183; ++p) {
    EXPECT_EQ(groups[0][static_cast<std::size_t>(p)], groups[0][static_cast<std::size_t>(p + 143)]);
    EXPECT_EQ(groups[0][static_cast<std::size_t>(p)], groups[1][static_cast<std::size_t>(p)]);
  }
  // A lower-case "guest" inside a name is no guest name.
  EXPECT_FALSE(BotNames::isGuestName("bestguest"));
}

TEST(BotNames, FlatIndexWalksTheGroupsInOrder) {
  struct Case { int index; int group; int position; };
  // Group starts are running sums: groups 0 and 1 hold 652 names and groups 2 to 11 hold 402 more,
  // so 1054 opens group 12.
  const Case cases[] = {{0, 0, 0},     {325, 0, 325},  {326, 1, 0},    {651, 1, 325}, {652, 2, 0},
                        {1054, 12, 0}, {3213, 66, 0},  {5454, 122, 0}, {6734, 154, 0}, {7016, 183, 10},
                        {7017, 184, 0}, {7026, 184, 9}};
  for (const auto& c : cases) {
    auto e = BotNames::at(c.index);
    ASSERT_NE(e.name, nullptr) << c.index;
    EXPECT_EQ(e.group, c.group) << c.index;
    EXPECT_EQ(e.position, c.position) << c.index;
    EXPECT_EQ(*e.name, BotNames::groups()[static_cast<std::size_t>(c.group)][static_cast<std::size_t>(c.position)]);
  }
  // Negative indexes do not count from the end; they give a null name like those past it.
  for (int bad : {-1, -7027, 7027, 100000}) EXPECT_EQ(BotNames::at(bad).name, nullptr) << bad;
}
