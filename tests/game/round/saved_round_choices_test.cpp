/*
 * Checks what a player's round choices look like after passing through the preference store: a
 * grid of saved pairs by card count and bet, and the last choices per room. Each test gets an
 * empty in-memory store, writes through the class or plants raw values under its key, then reads
 * back. Damaged or out-of-range data must fall back to defaults or to no memory at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/round/games_generated_save_context.h"
#include "platform/prefs/preference_store.h"

using com::ostrevan::round::GameGeneratedSaveContext;
using com::ostrevan::round::GamesGeneratedSaveContext;

namespace {

class SavedRoundChoicesTest : public testing::Test {
 protected:
  SavedRoundChoicesTest() {
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
  }
  platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
};

TEST_F(SavedRoundChoicesTest, SavedGridComesBackExactlyAfterARestart) {
  GamesGeneratedSaveContext memory;
  // Card counts run from 1 to 4 and bets from 0 to 3, so these entries include two opposite
  // corners of the grid.
  memory.setData(1, 0, GameGeneratedSaveContext(2, 0));
  memory.setData(4, 3, GameGeneratedSaveContext(0, 0));  // 0 and 0 is a real memory
  memory.setData(2, 1, GameGeneratedSaveContext(1, 1));
  memory.setData(2, 1, std::nullopt);                    // cleared again
  memory.save();
  ASSERT_TRUE(prefs().hasKey("GamesGeneratedSaveContext"));

  // A separate object, so its values can only have come through the store.
  GamesGeneratedSaveContext restored;
  restored.load();
  for (int cards = 1; cards <= 4; ++cards)
    for (int bet = 0; bet < 4; ++bet) EXPECT_EQ(restored.getData(cards, bet), memory.getData(cards, bet));
  EXPECT_EQ(restored.getData(1, 0), GameGeneratedSaveContext(2, 0));
  EXPECT_EQ(restored.getData(4, 3), GameGeneratedSaveContext(0, 0));
  EXPECT_FALSE(restored.getData(2, 1).has_value());
  // Pins the stored field name: the 2 is the first argument saved for one card at bet 0.
  EXPECT_NE(prefs().getString("GamesGeneratedSaveContext").find("\"eS\":2"), std::string::npos);
}

TEST_F(SavedRoundChoicesTest, AStoredTextThatIsNotTheGridIsIgnored) {
  // Covers broken JSON, a wrong root, a grid that is too small, a grid that is text, and a
  // full-size grid whose eS is a string instead of a number.
  for (const char* bad : {"not json", "[]", R"({"_data":[[null]]})", R"({"_data":"x"})",
                          R"({"_data":[[{"eS":"1","eC":0},null,null,null],[null,null,null,null],)"
                          R"([null,null,null,null],[null,null,null,null]]})"}) {
    SCOPED_TRACE(bad);
    prefs().setString("GamesGeneratedSaveContext", bad);
    GamesGeneratedSaveContext memory;
    memory.load();
    for (int cards = 1; cards <= 4; ++cards)
      for (int bet = 0; bet < 4; ++bet) EXPECT_FALSE(memory.getData(cards, bet).has_value());
    EXPECT_EQ(prefs().getString("GamesGeneratedSaveContext"), bad) << "the stored text is left alone";
  }
}

TEST_F(SavedRoundChoicesTest, PairingsOutsideTheGridReadAsNoneAndAreNeverStored) {
  GamesGeneratedSaveContext memory;
  for (auto [cards, bet] : {std::pair{0, 0}, {5, 0}, {1, -1}, {1, 4}, {-3, 9}}) {
    memory.setData(cards, bet, GameGeneratedSaveContext(3, 1));
    EXPECT_FALSE(memory.getData(cards, bet).has_value());
  }
  // Scans the whole grid too, so an index that wrapped, such as bet 4 of one card landing on bet 0
  // of two cards, would show up.
  for (int cards = 1; cards <= 4; ++cards)
    for (int bet = 0; bet < 4; ++bet) EXPECT_FALSE(memory.getData(cards, bet).has_value());
}

}  // namespace

#include "game/round/round_preferences.h"

namespace {

using com::ostrevan::round::RoundPreferences;

TEST_F(SavedRoundChoicesTest, LastChoicesPerRoomAreBroughtIntoRangeWhenRead) {
  EXPECT_EQ(RoundPreferences::lastCardAmount("Bistro"), 1);
  EXPECT_EQ(RoundPreferences::lastTicketBet("Bistro"), 0);
  struct Case {
    int stored, cards, bet;
  };
  // Cards are clamped to 1 to 4 and bets to 0 to 3, so a stored 9 reads as 4 and 3, and -2 as 1
  // and 0.
  for (const Case c : {Case{3, 3, 3}, Case{0, 1, 0}, Case{9, 4, 3}, Case{-2, 1, 0}}) {
    prefs().setInt("LastCardAmountBistro", c.stored);
    prefs().setInt("LastTicketBetBistro", c.stored);
    EXPECT_EQ(RoundPreferences::lastCardAmount("Bistro"), c.cards) << c.stored;
    EXPECT_EQ(RoundPreferences::lastTicketBet("Bistro"), c.bet) << c.stored;
  }
  // Text under a key that is read as a number gives the default of one card.
  prefs().setString("LastCardAmountBistro", "four");
  EXPECT_EQ(RoundPreferences::lastCardAmount("Bistro"), 1);
}

}  // namespace
