// The bot record: its name and default avatar from the name index, its text form of 11 fields,
// and the look drawn for a fresh bot against the tuning weights.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/random.h"
#include "game/bots/bingo_player.h"
#include "game/bots/bot_names.h"
#include "game/content/download_manager.h"
#include "game/data/settings_context.h"
#include "platform/json/json_record.h"

using com::ostrevan::bots::BingoPlayer;
using com::ostrevan::bots::BotNames;
using com::ostrevan::data::SettingsContext;
using com::ostrevan::data::VIPTier;
using DaubColor = BingoPlayer::DaubColor;
using AvatarColor = BingoPlayer::AvatarColor;
using BackerColor = BingoPlayer::BackerColor;
using PremiumColor = BingoPlayer::PremiumColor;

namespace {

// Dereferences the entry's name without a check, so the index must lie inside the table (0 to
// 7026); BotNames::at gives a null name for others.
const std::string& nameAt(int index) { return *BotNames::at(index).name; }

class BingoPlayerTest : public testing::Test {
 protected:
  void SetUp() override { engine::Random::seed(5); }
  // tuning() hands out shared state by reference, so weights loaded by one test would steer the
  // draws of the next unless they are put back to a default SettingsContext here. The generator is
  // reseeded for the same reason.
  void TearDown() override {
    BingoPlayer::tuning() = SettingsContext();
    engine::Random::seed(1);
  }
};

TEST_F(BingoPlayerTest, SaveTextsReadAsTheirFieldsSay) {
  struct Case {
    const char* text;
    int index, daub;
    DaubColor daubColor;
    int frame, avatar;
    AvatarColor avatarColor;
    VIPTier tier;
    PremiumColor premiumDaub;
    BackerColor frameColor;
    const char* written;  // the text written back; nullptr when it is the same
  };
  // Index 660 falls in group 2 (two groups of 326 make 652, so it is position 8), which is why
  // rows that give no avatar expect avatar 2. Fields cut off the end take their defaults. From the
  // tier on, a field that cannot be read also falls back without spoiling the rest: x, BAD, tier
  // 99 and frame colour 77 come back as 0 or NONE. Tier -1 is the odd one, read as SAPPHIRE and
  // written as 3. A colour may come as a number (5 is BLUE) but is written as its name.
  const Case cases[] = {
      {"660:7:RED:0:12:NONE:0:NONE:NONE:NONE:NONE", 660, 7, DaubColor::RED, 0, 12, AvatarColor::NONE, VIPTier::BRONZE,
       PremiumColor::NONE, BackerColor::NONE, nullptr},
      {"660", 660, 0, DaubColor::RED, 0, 2, AvatarColor::NONE, VIPTier::BRONZE, PremiumColor::NONE, BackerColor::NONE,
       "660:0:RED:0:2:NONE:0:NONE:NONE:NONE:NONE"},
      {"660:7", 660, 7, DaubColor::RED, 0, 2, AvatarColor::NONE, VIPTier::BRONZE, PremiumColor::NONE,
       BackerColor::NONE, "660:7:RED:0:2:NONE:0:NONE:NONE:NONE:NONE"},
      {"660:7:RED:0:12:NONE:x:BAD", 660, 7, DaubColor::RED, 0, 12, AvatarColor::NONE, VIPTier::BRONZE,
       PremiumColor::NONE, BackerColor::NONE, "660:7:RED:0:12:NONE:0:NONE:NONE:NONE:NONE"},
      {"660:7:RED:0:12:NONE:::::", 660, 7, DaubColor::RED, 0, 12, AvatarColor::NONE, VIPTier::BRONZE,
       PremiumColor::NONE, BackerColor::NONE, "660:7:RED:0:12:NONE:0:NONE:NONE:NONE:NONE"},
      {"660:7:RED:0:12:NONE:-1", 660, 7, DaubColor::RED, 0, 12, AvatarColor::NONE, VIPTier::SAPPHIRE,
       PremiumColor::NONE, BackerColor::NONE, "660:7:RED:0:12:NONE:3:NONE:NONE:NONE:NONE"},
      {"700:3:5:2:40:GLITCH:6:COLOR_2:NONE:OUTLINE_LAVA:NONE", 700, 3, DaubColor::BLUE, 2, 40, AvatarColor::GLITCH,
       static_cast<VIPTier>(6), PremiumColor::COLOR_2, BackerColor::OUTLINE_LAVA,
       "700:3:BLUE:2:40:GLITCH:6:COLOR_2:NONE:OUTLINE_LAVA:NONE"},
      {"660:7:RED:0:12:NONE:99:NONE:NONE:77:NONE", 660, 7, DaubColor::RED, 0, 12, AvatarColor::NONE,
       VIPTier::BRONZE, PremiumColor::NONE, BackerColor::NONE, "660:7:RED:0:12:NONE:0:NONE:NONE:NONE:NONE"},
      // A guest name wears the guest look whatever the text says.
      {"40:7:BLUE:2:12:GLITCH:5:NONE:NONE:OUTLINE_LAVA:NONE", 40, 0, DaubColor::RED, 0, 12, AvatarColor::NONE,
       VIPTier::BRONZE, PremiumColor::NONE, BackerColor::NONE, "40:0:RED:0:12:NONE:0:NONE:NONE:NONE:NONE"},
      // Group 0 without an avatar override: avatar 0, so no daub.
      {"0:7:BLUE", 0, 0, DaubColor::BLUE, 0, 0, AvatarColor::NONE, VIPTier::BRONZE, PremiumColor::NONE,
       BackerColor::NONE, "0:0:BLUE:0:0:NONE:0:NONE:NONE:NONE:NONE"},
      // Past the draw range but inside the table: the name is still found.
      {"7025", 7025, 0, DaubColor::RED, 0, 184, AvatarColor::NONE, static_cast<VIPTier>(0), PremiumColor::NONE,
       BackerColor::NONE, "7025:0:RED:0:184:NONE:0:NONE:NONE:NONE:NONE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto bot = BingoPlayer::fromSaveString(c.text);
    // The bot is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->index(), c.index);
    EXPECT_EQ(bot->username(), nameAt(c.index));
    EXPECT_EQ(bot->daubber(), c.daub);
    EXPECT_EQ(bot->daubColor(), c.daubColor);
    EXPECT_EQ(bot->backer(), c.frame);
    EXPECT_EQ(bot->avatar(), c.avatar);
    EXPECT_EQ(bot->avatarColor(), c.avatarColor);
    EXPECT_EQ(bot->vipTier(), c.tier);
    EXPECT_EQ(bot->premiumDaubColor(), c.premiumDaub);
    EXPECT_EQ(bot->backerColor(), c.frameColor);
    // Writing gives the full 11 fields with defaults filled in, so a short or odd text does not
    // come back as it was; such rows carry the expected form in written.
    EXPECT_EQ(BingoPlayer::toSaveString(*bot), c.written ? c.written : c.text);
  }
}

TEST_F(BingoPlayerTest, TextsThatDoNotReadGiveAnEmptyBotOrNone) {
  // The empty text is the one input here that yields no bot at all; the texts below yield a bot
  // equal to a default one.
  EXPECT_FALSE(BingoPlayer::fromSaveString(""));
  // A bad index, daub or daub colour rejects the whole text, unlike a bad tier or later colour,
  // which only loses its own field. Too many fields also reject it, even when the first 11 read
  // well.
  const char* empties[] = {
      "abc",                                             // index not a number
      "660:x",                                           // daub not a number
      "660::RED",                                        // empty daub
      "660:7:MAUVE",                                     // no such daub colour
      "660:7:99",                                        // a number that is no daub colour
      "660:7:RED:0:12:NONE:0:NONE:NONE:NONE:NONE:extra",  // twelve fields
      ":::::::::::::::",                                 // many empty fields
  };
  for (const char* text : empties) {
    SCOPED_TRACE(text);
    auto bot = BingoPlayer::fromSaveString(text);
    ASSERT_TRUE(bot);
    EXPECT_EQ(*bot, BingoPlayer());
    EXPECT_EQ(bot->username(), "");
    EXPECT_EQ(bot->avatar(), 0);
  }
}

TEST_F(BingoPlayerTest, TheIndexWalkFindsEachGroupAndNothingOutsideTheTable) {
  struct Case {
    int index;
    bool found;
    int avatar;
  };
  // The rows sit on both sides of the group borders: 325 ends group 0, 326 starts group 1, and 652
  // starts group 2. The last group, 184, runs from 7017 to 7026, so 7027 and -1 are the nearest
  // misses.
  const Case cases[] = {{0, true, 0},     {325, true, 0},      {326, true, 1},   {651, true, 1}, {652, true, 2},
                        {7016, true, 183}, {7017, true, 184},  {7026, true, 184}, {7027, false, 0}, {-1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Avatar -1 means no override, so the bot gets its group number as avatar.
    BingoPlayer bot = BingoPlayer::getUser(c.index, 0, DaubColor::RED, 0, AvatarColor::NONE, -1, VIPTier::BRONZE,
                                           PremiumColor::NONE, PremiumColor::NONE, BackerColor::NONE,
                                           PremiumColor::NONE);
    EXPECT_EQ(bot.username().empty(), !c.found);
    EXPECT_EQ(bot.avatar(), c.avatar);
    // An index outside the table is kept as given; only the name stays empty and the avatar 0.
    EXPECT_EQ(bot.index(), c.index);
  }
}

TEST_F(BingoPlayerTest, NamesWithAColonSurviveTheTextFormBecauseTheNameIsLookedUp) {
  int index = -1;
  // Stops at the first match, leaving index at -1 if there is none, which the assertion below
  // catches before the index is used.
  for (int i = 0; i < BotNames::totalNames() && index < 0; ++i)
    if (nameAt(i).find(':') != std::string::npos && !BotNames::isGuestName(nameAt(i))) index = i;
  ASSERT_GE(index, 0) << "the table has a name with a colon";
  // With daub -1 the look is drawn afresh, so the daub and its colour are compared with this bot
  // rather than with fixed values.
  BingoPlayer bot = BingoPlayer::getUser(index, -1);
  std::string text = BingoPlayer::toSaveString(bot);
  // Eleven fields need ten separators. A name written into the text would add its own colon and
  // shift the fields after it.
  EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 10);
  auto back = BingoPlayer::fromSaveString(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->username(), nameAt(index));
  EXPECT_EQ(back->daubber(), bot.daubber());
  EXPECT_EQ(back->daubColor(), bot.daubColor());
}

TEST_F(BingoPlayerTest, RandomUsersComeFromTheDrawRangeOnly) {
  auto& script = engine::Random::script();
  // The scripted numbers take the place of random draws, one for each call. The second is far
  // beyond the range and must end at the last allowed index instead of outside it.
  script.ints = {0, 99999};
  EXPECT_EQ(BingoPlayer::randomUser().index(), 0);
  EXPECT_EQ(BingoPlayer::randomUser().index(), BingoPlayer::TOTAL_NAMES - 1);
  engine::Random::seed(8);
  // TOTAL_NAMES is smaller than the table, so a valid table index is not enough; the draw has its
  // own upper limit.
  for (int i = 0; i < 2000; ++i) {
    int index = BingoPlayer::randomUser().index();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, BingoPlayer::TOTAL_NAMES);
  }
}

TEST_F(BingoPlayerTest, AFreshLookFollowsTheTuningWeightsAndTheCatalogue) {
  // The catalogue is not passed to getUser, yet the draw reads its daubs and frames, so it has to
  // exist before the first bot is made and outlive the loop.
  com::ostrevan::content::DownloadManager catalogue;
  // Each list has a single weight above zero, so its draw has one possible result whatever the
  // random number; the size of that weight does not matter. readInto returns the error text, which
  // is empty on success.
  ASSERT_EQ(platform::json::readInto(BingoPlayer::tuning(), R"({
    "_daubColorWeights": [0, 0, 0, 0, 5],
    "_backerColorWeights": [0, 0, 0, 7],
    "_avatarColorWeights": [0, 0, 1.0],
    "_contentCategoryWeights": [0, 0, 1, 0, 0]
  })"),
            "");
  int framed = 0;
  for (int i = 0; i < 200; ++i) {
    BingoPlayer bot = BingoPlayer::getUser(660, -1);
    EXPECT_EQ(bot.daubColor(), DaubColor::GREEN);
    EXPECT_EQ(bot.avatarColor(), AvatarColor::INVERT_GHOST_WARP);
    EXPECT_EQ(bot.backerColor(), BackerColor::SIMPLEOVERLAY_RED) << "every fresh bot gets a frame colour";
    EXPECT_EQ(bot.vipTier(), VIPTier::BRONZE);
    EXPECT_EQ(bot.premiumBackerColor(), PremiumColor::NONE);
    // The daub and the frame are rare ones from the catalogue (its one rare frame is 1).
    bool rare = false;
    // rare stays false when no daubber has the bot's id, so an unknown daub fails as well as a
    // common one.
    for (const auto& d : catalogue.daubbers())
      if (d->id() == bot.daubber()) rare = d->category() == com::ostrevan::collectibles::ContentCategory::RARE;
    EXPECT_TRUE(rare) << bot.daubber();
    EXPECT_TRUE(bot.backer() == 0 || bot.backer() == 1) << bot.backer();
    framed += bot.backer() == 1;
  }
  // At 85 in 100, about 170 of the 200 bots are framed, with a spread of roughly 5, so 140 is far
  // below chance. The strict upper limit demands at least one bot without a frame.
  EXPECT_GT(framed, 140) << "about 85 of 100 fresh bots wear a frame";
  EXPECT_LT(framed, 200);
}

TEST_F(BingoPlayerTest, ACatalogueWithNothingToWearEndsInThePlainLook) {
  com::ostrevan::content::DownloadManager catalogue;
  catalogue.daubbers().clear();
  catalogue.backers().clear();
  BingoPlayer bot = BingoPlayer::getUser(660, -1);
  EXPECT_EQ(bot.daubber(), 0);
  EXPECT_EQ(bot.backer(), 0);
  // The avatar comes from the name's group and not from the catalogue, so it survives the empty
  // lists while daub and frame fall to 0.
  EXPECT_EQ(bot.avatar(), 2);
  EXPECT_EQ(bot.username(), nameAt(660));
}

}  // namespace
