/*
 * Exercises a 4 by 4 grid of remembered pairings, card count by bet, and its stored form under one
 * preference key. The fixture installs a fresh in-memory store for each test, so no saved text
 * passes from one to the next. The tests cover a save and load into a second object, damaged text
 * planted before a load, and pairings outside the grid.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/round/games_generated_save_context.h"
#include "platform/prefs/preference_store.h"

using com::ostrevan::round::GameGeneratedSaveContext;
using com::ostrevan::round::GamesGeneratedSaveContext;

namespace {

class GamesGeneratedSaveContextTest : public testing::Test {
 protected:
  GamesGeneratedSaveContextTest() {
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
  }
  platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
};

TEST_F(GamesGeneratedSaveContextTest, SavedGridComesBackExactlyAfterARestart) {
  GamesGeneratedSaveContext memory;
  memory.setData(1, 0, GameGeneratedSaveContext(2, 0));
  memory.setData(4, 3, GameGeneratedSaveContext(0, 0));  // 0 and 0 is a real memory
  memory.setData(2, 1, GameGeneratedSaveContext(1, 1));
  memory.setData(2, 1, std::nullopt);                    // cleared again
  memory.save();
  ASSERT_TRUE(prefs().hasKey("GamesGeneratedSaveContext"));

  GamesGeneratedSaveContext restored;
  restored.load();
  for (int cards = 1; cards <= 4; ++cards)
    for (int bet = 0; bet < 4; ++bet) EXPECT_EQ(restored.getData(cards, bet), memory.getData(cards, bet));
  EXPECT_EQ(restored.getData(1, 0), GameGeneratedSaveContext(2, 0));
  EXPECT_EQ(restored.getData(4, 3), GameGeneratedSaveContext(0, 0));
  EXPECT_FALSE(restored.getData(2, 1).has_value());
  // Pins the key name in the stored text; a save and load that both renamed it would still agree
  // with each other.
  EXPECT_NE(prefs().getString("GamesGeneratedSaveContext").find("\"eS\":2"), std::string::npos);
}

TEST_F(GamesGeneratedSaveContextTest, AStoredTextThatIsNotTheGridIsIgnored) {
  // The last text has the full four rows of four, but its eS is a string, so one wrongly typed
  // cell must discard the whole grid.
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

TEST_F(GamesGeneratedSaveContextTest, PairingsOutsideTheGridReadAsNoneAndAreNeverStored) {
  GamesGeneratedSaveContext memory;
  for (auto [cards, bet] : {std::pair{0, 0}, {5, 0}, {1, -1}, {1, 4}, {-3, 9}}) {
    memory.setData(cards, bet, GameGeneratedSaveContext(3, 1));
    EXPECT_FALSE(memory.getData(cards, bet).has_value());
  }
  // Catches a pairing folded into range: {1, 4} in a flat index of four per row would land on 2
  // cards, bet 0.
  for (int cards = 1; cards <= 4; ++cards)
    for (int bet = 0; bet < 4; ++bet) EXPECT_FALSE(memory.getData(cards, bet).has_value());
}

}  // namespace
