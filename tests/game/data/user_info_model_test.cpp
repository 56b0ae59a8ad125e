/*
 * Checks the profile model in memory: its defaults, the names and order of its saved keys, the
 * copy made for the server, and the side effects of its setters and lazy getters. The key tests
 * turn a record into JSON and compare the keys as they are walked, so their order counts as much
 * as their names. The other tests mostly drive the `UserInfo` singleton, with the fixture's
 * `nowMs` and `tick` taking the place of real time.
 */
#include <vector>

#include "game/data/player_settings_context.h"
#include "game/data/safe_user_info.h"
#include "game/data/vip_manager.h"
#include "profile_test_support.h"

namespace profile_test {
namespace {

namespace json = ::platform::json;

TEST_F(ProfileTest, FreshProfileHoldsTheDefaultsAndSavesItsKeysInOrder) {
  UserInfo& u = UserInfo::instance();
  EXPECT_EQ(u.coins, 2000);
  EXPECT_EQ(u.tickets, 10);
  EXPECT_EQ(u.powerups, 10);
  EXPECT_EQ(u.unlocks, 5);
  EXPECT_EQ(u.powerPlays, 0);
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(u.experience, 0);
  EXPECT_EQ(u.vipTier, VIPTier::BRONZE);
  EXPECT_TRUE(u.isUnity);
  EXPECT_EQ(u.email, "");

  json::Json j = json::toJson(u);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // Compared as one whole list, so a key that is added, dropped, renamed or moved fails here. A
  // deliberate change to the saved form has to change this list too.
  const std::vector<std::string> expected{
      "forcePush", "username", "email", "optIn", "version", "coins", "tickets", "vipTier", "vipPoints", "vipReset",
      "collections", "achievements", "unlocks", "level", "experience", "powerups", "powerPlays", "userGroup",
      "nextCollect", "logins", "plays", "collects", "totalSpend", "totalEarn", "purchases", "tags",
      "forcePushTypes", "multiStats", "achievementStats", "leaderboards", "stamps", "isUnity", "loyaltyStartDate",
      "_hasLapsedNotifsScheduled", "totalSessionDuration", "installSource"};
  EXPECT_EQ(keys, expected);

  // The lists are compared with their contents because a fresh profile already owns some items:
  // avatars 0 and 1 but only daub 0, for example.
  const json::Json& c = j["collections"];
  EXPECT_EQ(c["unlockedAvatars"], json::Json::parse("[0,1]"));
  EXPECT_EQ(c["stampProgress"], json::Json::parse("[0,0,0,0,0,0,0,0]"));
  EXPECT_EQ(c["unlockedDaubColors"], json::Json::parse("[1]"));
  EXPECT_EQ(c["unlockedBackerColors"], json::Json::parse("[0]"));
  EXPECT_EQ(c["unlockedAvatarColors"], json::Json::parse("[0]"));
  EXPECT_EQ(c["unlockedDaubs"], json::Json::parse("[0]"));
  EXPECT_EQ(c["unlockedBackers"], json::Json::parse("[0,1]"));
  EXPECT_EQ(c["daubColor"], 1);
  EXPECT_EQ(j["achievements"]["_localPushNotifFlags"], 23);
  EXPECT_TRUE(j["multiStats"]["_buddyContext"].is_null());
  EXPECT_EQ(j["stamps"]["x"], -1);
  // Doubles keep a fractional part, as the legacy timer removal expects.
  EXPECT_NE(json::write(u.collections).find("\"doubleXPTimer\":0.0"), std::string::npos);
}

// Lists a record's saved keys in the order its JSON is walked. It stays on the top level, so a
// nested record needs a call of its own, as `_eventProgress` gets below.
template <class T>
std::vector<std::string> keysOf(const T& record) {
  std::vector<std::string> keys;
  json::Json j = json::toJson(record);
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The nested records' saved names, in the order saved profiles hold them.
TEST_F(ProfileTest, NestedRecordsSaveTheirKeysInOrder) {
  EXPECT_EQ(keysOf(Collections{}),
            (std::vector<std::string>{
                "avatar", "avatarColor", "daubber", "daubColor", "premiumDaubColor", "backerColor",
                "premiumBackerColor", "premiumAvatarColor", "backer", "team", "unlockedAvatars", "streak",
                "hasStreakResetDecision", "avatars", "premiumDaubColors", "premiumAvatarColors", "stampProgress",
                "unlockedDaubColors", "unlockedBackerColors", "unlockedAvatarColors", "unlockedDaubs",
                "unlockedBackers", "spinPur", "lastBonusLoginDate", "lastLapsedPlayerCheckDate",
                "powerSpinPurchasesAvailable", "nextPrivacyDate", "dailySpinMultiplierIndex", "lastReset", "dXPTi",
                "fCTi", "aDTi", "uPTi", "dHTi", "oMBTi", "nMTi", "fPTi", "eCTi", "eBPTi", "eLTi", "doubleXPTimer",
                "fastCollectTimer", "autoDaubTimer", "unlimitedPowerupTimer", "lastRatedVersion",
                "lastPrivacyVersion", "rateCloses", "_iosRate", "rateRewardCollected", "lastUpdatePrompt",
                "rewardUpdate", "cardsWon", "cardsPlayed", "bingosWon", "coinsSpent", "powerupsUsed", "chestsOpened",
                "ftuxFlags"}));
  EXPECT_EQ(keysOf(ExtendedCollections{}),
            (std::vector<std::string>{"_localPushNotifFlags", "_userFlags", "_readPromoIds", "_collectedPromoIds",
                                      "_eventProgress"}));
  EXPECT_EQ(keysOf(ExtendedCollections{}._eventProgress),
            (std::vector<std::string>{"_hatchEventProgress", "_attendanceEventProgress", "_marketplaceEventProgress",
                                      "_bundleSaleEventProgress", "_daubCollectEventProgress"}));
  EXPECT_EQ(keysOf(MultiplayerContext{}), std::vector<std::string>{"_buddyContext"});
  EXPECT_EQ(keysOf(PlayerSettingsContext{}),
            (std::vector<std::string>{"_sfx", "_voice", "_countSound", "_musicMuted", "_frameRate", "_musicVolume"}));
  // The server copy has its own order (`vipPoints` before `vipTier`, `tags` and `forcePushTypes`
  // moved forward) and leaves out `userGroup` and `_hasLapsedNotifsScheduled`, so it cannot share
  // the list of the saved form.
  UserInfo u;
  EXPECT_EQ(keysOf(SafeUserInfo(u)),
            (std::vector<std::string>{"forcePush", "username", "email", "optIn", "version", "coins", "tickets",
                                      "vipPoints", "vipTier", "tags", "forcePushTypes", "vipReset", "collections",
                                      "achievements", "unlocks", "level", "experience", "powerups", "powerPlays",
                                      "nextCollect", "logins", "plays", "collects", "totalSpend", "totalEarn",
                                      "purchases", "multiStats", "achievementStats", "leaderboards", "stamps",
                                      "isUnity", "loyaltyStartDate", "totalSessionDuration", "installSource"}));
}

// In the server copy `collections` is a JSON text, and a legacy timer is cut out of that text when
// it holds -1. The one set to 5 is still running down in the old form and has to stay, written as
// 5.0.
TEST_F(ProfileTest, ServerCopyCutsOnlyConvertedLegacyTimers) {
  UserInfo& u = UserInfo::instance();
  u.collections.doubleXPTimer = -1;
  u.collections.fastCollectTimer = 5;
  u.collections.autoDaubTimer = -1;
  u.collections.unlimitedPowerupTimer = -1;
  SafeUserInfo copy(u);
  EXPECT_EQ(copy.collections.find("doubleXPTimer"), std::string::npos);
  EXPECT_NE(copy.collections.find("\"fastCollectTimer\":5.0"), std::string::npos);
  EXPECT_EQ(copy.collections.find("autoDaubTimer"), std::string::npos);
  EXPECT_EQ(copy.collections.find("unlimitedPowerupTimer"), std::string::npos);
  // Cutting a key out of a text can leave a stray comma or brace behind, which the searches above
  // would not notice; parsing does.
  EXPECT_TRUE(json::parse(copy.collections)) << "what is left is still a record";
  EXPECT_TRUE(copy.forcePushTypes.empty());
}

// Tickets go 10 to 4 (6 spent), then 4 to 10 (6 earned). Coins go 2000 to 2500, which spends
// nothing, then down to 2100, which spends 400. The accounts therefore follow the difference
// between the old and the new balance, not the value passed in.
TEST_F(ProfileTest, TicketAndCoinSettersKeepTheAccounts) {
  UserInfo& u = UserInfo::instance();
  std::vector<UserInfo::UserInfoData> seen;
  u.UserInfoUpdatedEvent.add(this, [&](UserInfo::UserInfoData d) { seen.push_back(d); });
  u.setTickets(4);
  EXPECT_EQ(u.totalSpend, 6);
  u.setTickets(10);
  EXPECT_EQ(u.totalEarn, 6);
  u.setCoins(2500);
  EXPECT_EQ(u.collections.coinsSpent, 0);
  u.setCoins(2100);
  EXPECT_EQ(u.collections.coinsSpent, 400);
  // Counts as earned (6 + 5 = 11) but raises no event, which is why the list below holds two
  // ticket entries and not three.
  u.addCurrencyWithoutUpdate(UserInfo::UserInfoData::TICKETS, 5);
  EXPECT_EQ(u.totalEarn, 11);
  using D = UserInfo::UserInfoData;
  EXPECT_EQ(seen, (std::vector<D>{D::TICKETS, D::TICKETS, D::COINS, D::COINS}));
  EXPECT_FALSE(prefs().hasKey(UserInfo::USER_SAVE_KEY)) << "currency setters do not save";
}

// The balance changes at once and only the announcement waits. With a delay of 1.5 s, 14 ticks of
// 0.1 s reach 1.4 s and nothing is announced; two more pass the mark and announce once.
TEST_F(ProfileTest, DelayedAdditionsAnnounceOnlyWhenTheirTimerFires) {
  makeMainObject();
  UserInfo& u = UserInfo::instance();
  int announced = 0;
  u.UserInfoUpdatedEvent.add(this, [&](UserInfo::UserInfoData d) { announced += d == UserInfo::UserInfoData::COINS; });
  u.addCoinsDelayed(100, 1.5f);
  EXPECT_EQ(u.coins, 2100);
  EXPECT_EQ(u.collections.coinsSpent, 0);
  tick(14, 0.1f);
  EXPECT_EQ(announced, 0);
  tick(2, 0.1f);
  EXPECT_EQ(announced, 1);
  // A delayed call outliving its profile touches nothing.
  u.addTicketsDelayed(1, 0.5f);
  UserInfo::teardown();
  // Runs a full second, well past the 0.5 s delay, so the pending call comes due after its profile
  // has been torn down.
  tick(10, 0.1f);
}

// The first `Name()` picks a number from 100 to 4999 and keeps the result; a getter that drew
// again on each call would fail the second comparison.
TEST_F(ProfileTest, GuestNameIsCreatedOnceAndPurchaserClassesFollowTheCounts) {
  UserInfo& u = UserInfo::instance();
  std::string name = u.Name();
  ASSERT_EQ(name.rfind("Guest", 0), 0u);
  int n = std::stoi(name.substr(5));
  EXPECT_GE(n, 100);
  EXPECT_LE(n, 4999);
  EXPECT_EQ(u.Name(), name);

  using P = UserInfo::PurchaserStatus;
  // The pairs 19 and 20 sit on either side of the step from MINNOW to WHALE; 10 is already a
  // MINNOW.
  const std::pair<int, P> table[] = {{0, P::NOT_A_PURCHASER}, {5, P::SMALL_PURCHASER}, {10, P::MINNOW}, {19, P::MINNOW}, {20, P::WHALE}};
  for (auto [count, status] : table) {
    u.purchases = count;
    EXPECT_EQ(u.purchaserStatus(), status) << count;
  }
}

TEST_F(ProfileTest, LoyaltyDateAndLazyVipReset) {
  UserInfo& u = UserInfo::instance();
  EXPECT_FALSE(u.LoyaltyStartDate());
  u.loyaltyStartDate = "2024-05-06";
  ASSERT_TRUE(u.LoyaltyStartDate());
  EXPECT_EQ(u.LoyaltyStartDate()->year(), 2024);
  EXPECT_EQ(u.LoyaltyStartDate()->day(), 6);
  u.loyaltyStartDate = "someday";
  ASSERT_TRUE(u.LoyaltyStartDate()) << "a text that does not parse is not none";
  // Callers cannot take a present date as a valid one: an empty text gives none, while a text that
  // does not parse gives a date with zero ticks.
  EXPECT_EQ(u.LoyaltyStartDate()->ticks, 0);

  // Tiers up to GOLD have no maintenance date; above it an unset one is filled on first read.
  u.vipTier = VIPTier::GOLD;
  EXPECT_EQ(u.VipReset(), 0);
  u.vipTier = VIPTier::SAPPHIRE;
  const int days = VipExtensions::getContext(VIPTier::SAPPHIRE)->resetDays();
  // The first read stores now plus the tier's reset days, each 86,400,000 ms.
  EXPECT_DOUBLE_EQ(u.VipReset(), nowMs + days * 86400000.0);
  // Moves the clock on by an hour. A getter that worked the date out afresh would now return a
  // value one hour later than the one expected below.
  nowMs += 3600000.0;
  EXPECT_DOUBLE_EQ(u.VipReset(), kStartMs + days * 86400000.0) << "filled once";
  EXPECT_DOUBLE_EQ(SafeUserInfo(u).vipReset, u.vipReset);
}

}  // namespace
}  // namespace profile_test
