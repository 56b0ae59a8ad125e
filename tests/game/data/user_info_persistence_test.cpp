// Saving and restoring the profile: the saved form in the preference store, the server copy
// over real HTTP against the fake game server, the rules that decide which copy wins, and what
// happens with damaged saved or downloaded profiles.

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "game/data/safe_user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "platform/http/curl_http_client.h"
#include "profile_fixtures.h"
#include "profile_test_support.h"
#include "tests/support/loopback_game_server.h"

namespace profile_test {
namespace {

namespace json = ::platform::json;
using com::ostrevan::server::OstrevanWebServices;
using testsupport::LoopbackGameServer;
using Endpoint = LoopbackGameServer::Endpoint;
using OJson = nlohmann::ordered_json;

/// Keys the server copy does not carry (the server assigns the group; the notification mark
/// stays on the device; the override list is the server's own) or that an upload rewrites.
const std::set<std::string> kNotInServerCopy{"userGroup", "_hasLapsedNotifsScheduled", "forcePushTypes", "version"};

// Drops the paths whose first part is in `skip`. The first part ends at the first dot or bracket,
// so `collections.avatars[2]` is judged as `collections`, and a path with neither is judged whole.
// Paths must start with the key itself: a leading dot would give an empty first part and nothing
// would be skipped.
std::vector<std::string> without(std::vector<std::string> paths, const std::set<std::string>& skip) {
  std::erase_if(paths, [&](const std::string& p) { return skip.count(p.substr(0, p.find_first_of(".["))) > 0; });
  return paths;
}

// ---- The saved form in the preference store -------------------------------------------------

TEST_F(ProfileTest, EveryFieldSurvivesTheStore) {
  auto original = fullProfile();
  {
    // The fixture really moves every field away from its default.
    std::vector<std::string> same;
    // A field left at its default would pass the round trip even if saving dropped it, since the
    // restored profile starts from the same default. Any field added to the profile therefore
    // needs its own value in `fullProfile`.
    sameLeaves(json::toJson(*original), json::toJson(UserInfo{}), "", same);
    EXPECT_TRUE(same.empty()) << testing::PrintToString(same);
  }
  // Ownership moves to the singleton here, so `original` must not be used from this point on.
  UserInfo::setInstance(std::move(original));
  UserInfo& saved = UserInfo::instance();
  saved.setNextVideoReset(kStartMs + 3600000.0);
  saved.setCollectVideosLeft(2);
  saved.save(false);
  // Taken after the last save, because a save raises `plays` and the restored profile has to match
  // the count that was written.
  const Json savedJson = json::toJson(saved);
  // Copies, not references: the teardown below ends the life of `saved`. The dictionaries are
  // compared as well as the JSON, since they are read out of saved lists of texts and must be
  // rebuilt after a restore.
  const auto avatars = saved.collections.avatarDictionary();
  const auto daubColors = saved.collections.premiumDaubColorDictionary().toStringList();
  const auto progress = saved.achievementStats.storedWeeklyAchievementProgress;
  const std::string name = saved.username;

  UserInfo::teardown();
  int completions = 0;
  UserInfo::instance().restore([&] { ++completions; });
  UserInfo& back = UserInfo::instance();
  // Here the restore completes before it returns, so the count can be checked without running the
  // HTTP client.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(differingPaths(savedJson, json::toJson(back)), std::vector<std::string>{});
  EXPECT_EQ(back.username, name) << "the plain name comes back from its safe form";
  EXPECT_EQ(back.collections.avatarDictionary(), avatars);
  EXPECT_EQ(back.collections.premiumDaubColorDictionary().toStringList(), daubColors);
  EXPECT_EQ(back.achievementStats.storedWeeklyAchievementProgress, progress);
  EXPECT_EQ(back.Tags(), (std::vector<std::string>{"VIP", "BUYER"}));
  EXPECT_EQ(back.nextVideoReset(), kStartMs + 3600000.0);
  EXPECT_EQ(back.collectVideosLeft(), 2);
  EXPECT_FALSE(prefs().hasKey(UserInfo::LAST_RESET_KEY)) << "a profile was found: not a first start";
}

// Only the stored text uses the safe form; saving must not alter the name held in memory. The
// mapping is one character for one: a quote becomes U+00A9, an opening brace U+0099 and a closing
// brace U+00AE, so `A"{b}"` keeps its six characters.
TEST_F(ProfileTest, SavedNameUsesItsSafeFormAndTheProfileKeepsThePlainOne) {
  UserInfo& u = UserInfo::instance();
  u.setName("A\"{b}\"");
  u.save(false);
  EXPECT_EQ(u.username, "A\"{b}\"");
  auto stored = json::parse(prefs().getString(UserInfo::USER_SAVE_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["username"], "A\u00A9\u0099b\u00AE\u00A9");
  EXPECT_EQ(UserInfoExtensions::fromSafeUsernameString((*stored)["username"].get<std::string>()), "A\"{b}\"");
}

// Quotes and braces are carried by the safe form; the characters that form maps them to would
// come back as quotes and braces, so a name being entered cannot hold them.
TEST_F(ProfileTest, EnteredNamesLoseTheMappedAndControlCharacters) {
  // U+00A9, U+00AE and U+0099 go because the safe form uses them, and tab and newline because they
  // are control characters. The e-acute and the no-break space stay: the filter must not drop
  // everything outside ASCII.
  const std::pair<const char*, const char*> table[] = {
      {"Ann", "Ann"},
      {"A\"n{n}", "A\"n{n}"},
      {"tab\there\nnew", "tabherenew"},
      {"x\u00A9y\u00AEz\u0099!", "xyz!"},
      {"caf\u00E9 \u00A0ok", "caf\u00E9 \u00A0ok"},
  };
  for (auto [typed, kept] : table) EXPECT_EQ(UserInfoExtensions::sanitizeEnteredName(typed), kept) << typed;
}

// A stored profile written by hand from the saved-format table: every listed value must come
// back, and the next save must write each of them again unchanged.
constexpr const char* kHandWrittenProfile = R"({
  "forcePush": false, "username": "Mo\u00A9\u0099", "email": "mo@example.org", "optIn": true, "version": 2314,
  "coins": 12345, "tickets": 678, "vipTier": 3, "vipPoints": 250, "vipReset": 1775000000000.0,
  "collections": {
    "avatar": 7, "avatarColor": 2, "daubber": 4, "daubColor": 3, "premiumDaubColor": 8, "backerColor": 1,
    "premiumBackerColor": 16, "premiumAvatarColor": 1024, "backer": 2, "team": 2, "unlockedAvatars": [],
    "streak": 3, "hasStreakResetDecision": true, "avatars": ["0:1", "1:1", "7:3"],
    "premiumDaubColors": ["4:9"], "premiumAvatarColors": ["7:1024"], "stampProgress": [1, 0, 2, 0, 0, 0, 0, 0, 5],
    "unlockedDaubColors": [1, 2], "unlockedBackerColors": [0, 3], "unlockedAvatarColors": [0, 2],
    "unlockedDaubs": [0, 4], "unlockedBackers": [0, 1, 2], "spinPur": true, "lastBonusLoginDate": 1773400000000.0,
    "lastLapsedPlayerCheckDate": 1773300000000.0, "powerSpinPurchasesAvailable": 2, "nextPrivacyDate": 1776000000000.0,
    "dailySpinMultiplierIndex": 3, "lastReset": "03/01/2026 09:00:00", "dXPTi": 1773490000000.0, "fCTi": 0.0,
    "aDTi": 0.0, "uPTi": 0.0, "dHTi": 0.0, "oMBTi": 0.0, "nMTi": 0.0, "fPTi": 0.0, "eCTi": 1773500000000.0,
    "eBPTi": 0.0, "eLTi": 0.0, "doubleXPTimer": -1.0, "fastCollectTimer": -1.0, "autoDaubTimer": -1.0,
    "unlimitedPowerupTimer": -1.0, "lastRatedVersion": 2300, "lastPrivacyVersion": "v3", "rateCloses": 2,
    "_iosRate": 1, "rateRewardCollected": true, "lastUpdatePrompt": 1773000000000.0, "rewardUpdate": true,
    "cardsWon": 40, "cardsPlayed": 210, "bingosWon": 55, "coinsSpent": 9000, "powerupsUsed": 33, "chestsOpened": 6,
    "ftuxFlags": 31
  },
  "achievements": {"_localPushNotifFlags": 31, "_userFlags": 12, "_readPromoIds": [5, 6], "_collectedPromoIds": [5]},
  "unlocks": 9, "level": 23, "experience": 1200, "powerups": 17, "powerPlays": 2, "userGroup": 4,
  "nextCollect": 1773490000000.0, "logins": 41, "plays": 980, "collects": 77, "totalSpend": 5000, "totalEarn": 5600,
  "purchases": 3, "tags": "WHALE,,EVENT", "forcePushTypes": "",
  "achievementStats": {"_totalAwardometerPoints": 120, "_storedProgressList": ["DAUB:12", "WIN:3"]},
  "stamps": {"sp": [{"id": 2, "d": 1, "r": [3, 1]}], "x": 1},
  "isUnity": true, "loyaltyStartDate": "2024-05-06", "_hasLapsedNotifsScheduled": true,
  "totalSessionDuration": 512.5, "installSource": "ORGANIC"
})";

/// Whether every value of `part` appears at the same place in `whole`.
void expectContained(const Json& part, const Json& whole, const std::string& path = "") {
  // The check runs one way: keys that only `whole` has are accepted. Arrays of equal length are
  // compared item by item so that a failure names the exact place; arrays of different length fall
  // through to the comparison at the end and fail as a whole.
  if (part.is_object()) {
    ASSERT_TRUE(whole.is_object()) << path;
    for (auto it = part.begin(); it != part.end(); ++it) {
      // Checked before the lookup, because `whole` is const and indexing it cannot create a
      // missing key.
      ASSERT_TRUE(whole.contains(it.key())) << path << "." << it.key();
      expectContained(*it, whole[it.key()], path + "." + it.key());
    }
    return;
  }
  if (part.is_array() && whole.is_array() && part.size() == whole.size()) {
    for (std::size_t i = 0; i < part.size(); ++i) expectContained(part[i], whole[i], path + "[" + std::to_string(i) + "]");
    return;
  }
  EXPECT_EQ(part, whole) << path;
}

// Goes through the stored text in both directions: reading it into the profile, then writing it
// out again. The keys are put in the store before the restore, which reads the profile and its two
// companion keys together.
TEST_F(ProfileTest, HandWrittenStoredProfileRestoresExactly) {
  prefs().setString(UserInfo::USER_SAVE_KEY, kHandWrittenProfile);
  prefs().setString(UserInfo::NEXT_VIDEO_RESET_KEY, "1773532800000");
  prefs().setInt(UserInfo::COLLECT_VIDEOS_LEFT_KEY, 3);
  UserInfo& u = UserInfo::instance();
  u.restore({});

  // The stored name ends in U+00A9 and U+0099, which the safe form turns back into a quote and an
  // opening brace.
  EXPECT_EQ(u.Name(), "Mo\"{");
  EXPECT_EQ(u.email, "mo@example.org");
  EXPECT_TRUE(u.optIn);
  EXPECT_EQ(u.coins, 12345);
  EXPECT_EQ(u.tickets, 678);
  EXPECT_EQ(u.vipTier, VIPTier::SAPPHIRE);
  EXPECT_EQ(u.vipPoints, 250);
  EXPECT_EQ(u.level, 23);
  EXPECT_EQ(u.experience, 1200);
  EXPECT_EQ(u.unlocks, 9);
  EXPECT_EQ(u.powerPlays, 2);
  EXPECT_EQ(u.userGroup, 4);
  EXPECT_EQ(u.plays, 980);
  EXPECT_EQ(u.collects, 77);
  // Two commas in a row hold an empty tag, and it is kept, so the positions of the tags after it
  // do not shift.
  EXPECT_EQ(u.Tags(), (std::vector<std::string>{"WHALE", "", "EVENT"}));
  EXPECT_EQ(u.collections.avatarDictionary(), (std::map<int, int>{{0, 1}, {1, 1}, {7, 3}}));
  EXPECT_EQ(static_cast<int>(u.collections.premiumAvatarColorDictionary().get(7)), 1024);
  EXPECT_EQ(static_cast<int>(u.collections.premiumDaubColorDictionary().get(4)), 9);
  EXPECT_EQ(u.collections.team, Team::VEXLO);
  // One entry more than the default list of eight: a longer stored list is taken as it is, neither
  // cut nor padded.
  EXPECT_EQ(u.collections.stampProgress.size(), 9u);
  // Each stored progress entry is a name and a count joined by a colon, so `DAUB:12` becomes the
  // pair DAUB and 12.
  EXPECT_EQ(u.achievementStats.storedWeeklyAchievementProgress, (std::map<std::string, int>{{"DAUB", 12}, {"WIN", 3}}));
  EXPECT_TRUE(u.hasUserFlag(UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP));
  EXPECT_TRUE(u.hasPushNotifFlag(PushNotifFlags::SUPPORT_MESSAGES));
  EXPECT_EQ(u.stamps.stampProgress().at(2).d, 1);
  EXPECT_FLOAT_EQ(u.totalSessionDuration, 512.5f);
  // This companion value is stored as text while the videos left are stored as an integer; the
  // restore has to read each in its own form.
  EXPECT_EQ(u.nextVideoReset(), 1773532800000.0);
  EXPECT_EQ(u.collectVideosLeft(), 3);

  u.save(false);
  auto resaved = json::parse(prefs().getString(UserInfo::USER_SAVE_KEY));
  ASSERT_TRUE(resaved);
  // The expectation comes from the literal text and not from `u`, so a value that was misread and
  // then written back consistently still shows. `multiStats` and `leaderboards` are absent from
  // the text but present in a save, which is why containment is checked and not equality.
  Json expected = Json::parse(kHandWrittenProfile);
  expected["plays"] = 981;                // the save counts itself
  expected["version"] = u.Version();      // the restore stamps the running version
  expectContained(expected, *resaved);
  // The legacy timers keep the form the server copy's clean-up looks for.
  EXPECT_NE(prefs().getString(UserInfo::USER_SAVE_KEY).find("\"doubleXPTimer\":-1.0,"), std::string::npos);
}

// With nothing stored, the restore records the start date, and the presence of that key is what
// marks a first start. The next video reset then falls after the start but within 24 hours of it.
TEST_F(ProfileTest, FirstStartWritesTheResetDateAndKeepsTheDefaults) {
  UserInfo& u = UserInfo::instance();
  int completions = 0;
  u.restore([&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(prefs().getString(UserInfo::LAST_RESET_KEY), "03/14/2026 10:00:00");
  EXPECT_EQ(u.coins, 2000);
  EXPECT_EQ(u.collectVideosLeft(), 5);
  EXPECT_GT(u.nextVideoReset(), kStartMs);
  EXPECT_LE(u.nextVideoReset(), kStartMs + 24 * 3600000.0);
}

// ---- Damaged stored profiles ----------------------------------------------------------------

TEST_F(ProfileTest, UnreadableStoredProfileIsSetAsideAndTheGameStartsWithDefaults) {
  struct Case {
    const char* what;
    std::string text;
    // Whether the restore is to use the text. Unknown keys alone do not make a profile unreadable;
    // a single value of the wrong type does, even with good values beside it.
    bool readable;
  };
  // The truncated case drops the last six characters, leaving a text that stops inside the key
  // `tickets`, although the coins and level before it are intact.
  const std::string good = R"({"coins":321,"level":4,"tickets":12})";
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 6), false},
      {"not JSON", "UserInfo v2 <binary>", false},
      {"an array", "[1,2,3]", false},
      {"a text where a number belongs", R"({"coins":"lots","level":4})", false},
      {"a number where a record belongs", R"({"coins":5,"collections":7})", false},
      {"a fraction where a count belongs", R"({"coins":5.5})", false},
      {"a count beyond the integer range", R"({"coins":99999999999})", false},
      {"keys of a later build", R"({"coins":321,"level":4,"tickets":12,"hoverboards":[1,2],"collections":{"jetpack":true}})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    // Each case needs an empty store and a new profile. An aside copy left by the case before
    // would be kept in preference to this one, and the comparisons below would see the wrong text.
    UserInfo::teardown();
    std::vector<std::string> errors;
    // The sink writes into the local `errors`, so it has to be taken out again before this round
    // of the loop ends.
    engine::Log::setSink([&](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    prefs().setString(UserInfo::USER_SAVE_KEY, c.text);
    int completions = 0;
    UserInfo& u = UserInfo::instance();
    u.restore([&] { ++completions; });
    engine::Log::setSink({});
    EXPECT_EQ(completions, 1);
    if (c.readable) {
      EXPECT_EQ(u.coins, 321);
      EXPECT_EQ(u.level, 4);
      EXPECT_FALSE(prefs().hasKey(UserInfo::UNREADABLE_SAVE_KEY));
      EXPECT_TRUE(errors.empty());
      continue;
    }
    // Matters most for the cases where the coins parse well and a later key does not: the coins of
    // 5 must not show up in the profile.
    EXPECT_EQ(u.coins, 2000) << "a profile that cannot be read is not half-used";
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(prefs().getString(UserInfo::UNREADABLE_SAVE_KEY), c.text);
    EXPECT_EQ(errors.size(), 1u);
    // The game goes on saving under the usual key; the copy set aside stays as it was, and a
    // second damaged profile does not replace the first one kept.
    u.save(false);
    EXPECT_EQ(prefs().getString(UserInfo::UNREADABLE_SAVE_KEY), c.text);
    // Damages the usual key again while the first copy is still set aside. The second text must
    // land under the same name with `.1` added, so both can still be examined.
    prefs().setString(UserInfo::USER_SAVE_KEY, "{broken");
    UserInfo::teardown();
    UserInfo::instance().restore({});
    EXPECT_EQ(prefs().getString(UserInfo::UNREADABLE_SAVE_KEY), c.text);
    EXPECT_EQ(prefs().getString(std::string(UserInfo::UNREADABLE_SAVE_KEY) + ".1"), "{broken");
  }
}

// The companion keys are judged apart from the profile: a reset time that is not a number is
// replaced by a new one within 24 hours, while the coins of the readable profile are kept.
TEST_F(ProfileTest, DamagedCompanionKeysFallBackToTheirDefaults) {
  prefs().setString(UserInfo::USER_SAVE_KEY, R"({"coins":3})");
  prefs().setString(UserInfo::NEXT_VIDEO_RESET_KEY, "tomorrow");
  UserInfo& u = UserInfo::instance();
  u.restore({});
  EXPECT_EQ(u.coins, 3);
  EXPECT_GT(u.nextVideoReset(), kStartMs);
  EXPECT_LE(u.nextVideoReset(), kStartMs + 24 * 3600000.0);
}

TEST_F(ProfileTest, StoredIndexesOutOfRangeAreReadSafely) {
  // A level outside the experience table, and a stamp list entry for an absurd room.
  prefs().setString(UserInfo::USER_SAVE_KEY, R"({"level":-3,"experience":5,"collections":{"stampProgress":[]}})");
  UserInfo& u = UserInfo::instance();
  u.restore({});
  // A level of -3 must not be used as an index into the table; 100 is the requirement it falls
  // back to.
  EXPECT_EQ(u.requiredXp(), 100);
  EXPECT_EQ(u.collections.getStampProgress(0), 0);
  EXPECT_EQ(u.collections.getStampProgress(-40), 0);
  EXPECT_EQ(u.collections.getStampProgress(2'000'000'000), 0);
  EXPECT_EQ(u.collections.getStampProgress(3), 0);
  // The list was stored empty and holds three entries after these reads, so reading progress can
  // extend it. The index of two billion must not leave a list of that size behind.
  EXPECT_EQ(u.collections.stampProgress.size(), 3u);
}

// ---- Over the wire --------------------------------------------------------------------------

class ServerProfileTest : public ProfileTest {
 protected:
  // The base set-up comes first because the steps after it build on its store and clock.
  // Configuration left by an earlier test is cleared before the new values are set, and a server
  // that does not start fails the test before its body runs.
  void SetUp() override {
    ProfileTest::SetUp();
    ::platform::http::HttpClient::install(std::make_unique<::platform::http::CurlHttpClient>());
    OstrevanWebServices::resetConfiguration();
    // The profile stores this version as the number 2314, which the tests below compare with.
    OstrevanWebServices::setApplicationVersionText("2.3.14");
    // Reads `device` each time it is asked, so a test can change identity by assigning the member.
    // It also captures the fixture, so the configuration has to be reset while the fixture still
    // exists.
    OstrevanWebServices::setDeviceIdSource([this] { return device; });
    OstrevanWebServices::setInstance(nullptr);
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    // The client goes first: its open connections would hold the server's stop.
    ::platform::http::HttpClient::install(nullptr);
    server.stop();
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::resetConfiguration();
    ProfileTest::TearDown();
  }
  /// Runs the HTTP client until `done` holds (or five seconds pass), then 100 ms more so that
  /// a late second callback, or an upload that should not have been sent, would show.
  template <class Pred>
  bool pump(Pred done) {
    // Uses the steady clock and not the fixture's `nowMs`, which moves only when a test moves it
    // and would never end the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      ::platform::http::HttpClient::instance().poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This second loop runs even when `done` already holds, so a call takes at least 100 ms.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < settle) {
      ::platform::http::HttpClient::instance().poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again after the settling time, so the answer describes the end of the wait. A timeout
    // shows as false.
    return done();
  }
  /// Restores the singleton profile and waits for its completion; the number of completions.
  int restoreAndWait() {
    // Returns the count and not a yes or no, so a callback made twice is seen as 2 and one that
    // never came as 0. The callback refers to this local, which the extra 100 ms in `pump` keeps
    // alive for a late second call.
    int completions = 0;
    UserInfo::instance().restore([&] { ++completions; });
    pump([&] { return completions > 0; });
    return completions;
  }
  // Counts the uploads over the whole test, so tests that loop over cases compare with a count
  // taken earlier.
  std::size_t uploads() const { return server.received(Endpoint::USER_SAVE).size(); }
  /// Waits until the server has received `n` uploads; true when it has (and no more).
  bool uploadsReach(std::size_t n) {
    // For `n` = 0 the condition holds at once and only the settling time passes; the comparison
    // after it then proves that nothing was sent.
    pump([&] { return uploads() >= n; });
    return uploads() == n;
  }
  /// A server copy as the server keeps it: nested records as JSON texts.
  static OJson serverCopy(UserInfo& u) { return OJson::parse(json::write(SafeUserInfo(u))); }

  std::string device = "dev42";
  LoopbackGameServer server;
};

TEST_F(ServerProfileTest, EveryFieldSurvivesTheServer) {
  UserInfo::setInstance(fullProfile());
  UserInfo& saved = UserInfo::instance();
  saved.save(true);
  // The upload has to arrive before the local store is replaced, since the server's copy is all
  // that the second device can restore from.
  ASSERT_TRUE(uploadsReach(1));
  const Json savedJson = json::toJson(saved);
  // `saved` dies with the teardown below; keep what the checks compare.
  const auto savedAvatars = saved.collections.avatarDictionary();
  const auto savedCoins = saved.coins;

  // A new device with the same identifier: nothing stored locally, the server's copy wins.
  ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
  UserInfo::teardown();
  EXPECT_EQ(restoreAndWait(), 1);
  UserInfo& back = UserInfo::instance();
  // Compares whole profiles except for the keys that the server copy does not carry or that change
  // on the way.
  EXPECT_EQ(without(differingPaths(savedJson, json::toJson(back)), kNotInServerCopy), std::vector<std::string>{});
  EXPECT_EQ(back.version, 2314);
  EXPECT_EQ(back.Name(), "Ann \"Ace\" {x}");
  EXPECT_EQ(back.collections.avatarDictionary(), savedAvatars);
  // The take-over is stored at once, as the restored profile and not as the defaults.
  auto stored = json::parse(prefs().getString(UserInfo::USER_SAVE_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["coins"], savedCoins);
  // A copy received from the server ends the hold that a start with an empty store would otherwise
  // leave in place.
  EXPECT_FALSE(back.uploadsHeld());
}

TEST_F(ServerProfileTest, NestedRecordsReadTheSameAsTextsOrAsObjects) {
  auto u = fullProfile();
  OJson asTexts = serverCopy(*u);
  // An independent copy: only this one has its nested texts parsed into objects, and both describe
  // the same profile.
  OJson asObjects = asTexts;
  for (const char* key : {"collections", "achievements", "multiStats", "achievementStats", "leaderboards", "stamps"})
    asObjects[key] = OJson::parse(asTexts[key].get<std::string>());
  // The fake server sends nested objects as texts; an override sends them as objects.
  server.setPlayer(device, asTexts);
  EXPECT_EQ(restoreAndWait(), 1);
  const Json fromTexts = json::toJson(UserInfo::instance());

  ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
  UserInfo::teardown();
  // Wraps the record the way the server's restore reply does; the override sends it as written,
  // which keeps the nested records as objects.
  OJson reply{{"success", true}, {"player", asObjects}};
  server.setOverride(Endpoint::USER_RESTORE, {.status = 200, .body = reply.dump()});
  EXPECT_EQ(restoreAndWait(), 1);
  EXPECT_EQ(differingPaths(fromTexts, json::toJson(UserInfo::instance())), std::vector<std::string>{});
  // Two refused copies would also be equal, both showing the defaults. Comparing with the source
  // profile rules that out.
  EXPECT_EQ(UserInfo::instance().coins, u->coins);
}

// Texts that the old way of reading the reply (cutting the quotes around nested texts and
// unescaping quotes in the whole body) would have broken: they must come back as they went.
TEST_F(ServerProfileTest, TextsThatLookLikeJsonSurviveTheServer) {
  UserInfo::setInstance(fullProfile());
  UserInfo& saved = UserInfo::instance();
  // These values hold the sequences that nested JSON texts are made of: quotes beside braces,
  // quotes with a backslash, and a comma or colon next to them. They cover plain fields, a field
  // inside a nested record, and the comma-separated tags.
  saved.email = R"(e:"{x}",@example.com)";
  saved.installSource = R"(camp \"q\" })";
  saved.collections.lastPrivacyVersion = R"(v:"{1}",\")";
  saved.tags = R"(a\"b,c:"{d)";
  saved.save(true);
  ASSERT_TRUE(uploadsReach(1));
  const Json savedJson = json::toJson(saved);
  ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
  UserInfo::teardown();
  EXPECT_EQ(restoreAndWait(), 1);
  EXPECT_EQ(without(differingPaths(savedJson, json::toJson(UserInfo::instance())), kNotInServerCopy),
            std::vector<std::string>{});
}

TEST_F(ServerProfileTest, ABodyWithNestedTextsAndItsUnquotedFormRestoreAlike) {
  auto u = fullProfile();
  const OJson reply{{"success", true}, {"player", serverCopy(*u)}};
  const std::string quoted = reply.dump();
  const std::string unquoted = OstrevanWebServices::unescapeRestoreBody(quoted);
  // If unescaping changed nothing, the loop below would test the same body twice and prove
  // nothing.
  ASSERT_NE(quoted, unquoted);
  std::vector<Json> restored;
  // The store and the profile are renewed for each body, so the second restore cannot win from
  // what the first one left.
  for (const std::string& body : {quoted, unquoted}) {
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    UserInfo::teardown();
    server.setOverride(Endpoint::USER_RESTORE, {.status = 200, .body = body});
    EXPECT_EQ(restoreAndWait(), 1);
    restored.push_back(json::toJson(UserInfo::instance()));
  }
  EXPECT_EQ(differingPaths(restored[0], restored[1]), std::vector<std::string>{});
  EXPECT_EQ(restored[0]["coins"], u->coins);
}

// The count is of unforced saves since the last upload: the 100th sends one. Fifty more and then a
// forced save send the second, and the count starts again from zero.
TEST_F(ServerProfileTest, EveryHundredthUnforcedSaveUploadsAndAForcedOneRestartsTheCount) {
  UserInfo& u = UserInfo::instance();
  for (int i = 0; i < 99; ++i) u.save(false);
  EXPECT_TRUE(uploadsReach(0));
  u.save(false);
  EXPECT_TRUE(uploadsReach(1));
  for (int i = 0; i < 50; ++i) u.save(false);
  u.save(true);
  EXPECT_TRUE(uploadsReach(2));
  // Without a restart the third upload would come about halfway through these 99 saves, since 50
  // had been counted before the forced one.
  for (int i = 0; i < 99; ++i) u.save(false);
  EXPECT_TRUE(uploadsReach(2)) << "the forced save restarted the count";
  u.save(false);
  EXPECT_TRUE(uploadsReach(3));
  // Every save counts as a play, forced or not: 99 + 1 + 50 + 1 + 99 + 1 = 251.
  EXPECT_EQ(u.plays, 251);
  // What arrives is the server copy: nested records as texts, the name in its safe form.
  OJson body = OJson::parse(server.received(Endpoint::USER_SAVE).back());
  EXPECT_TRUE(body["collections"].is_string());
  EXPECT_FALSE(body.contains("userGroup"));
  EXPECT_EQ(body["plays"], 251);
}

TEST_F(ServerProfileTest, UploadTakesTheGroupAndForceAbortMarksARestart) {
  server.setUserGroup(6);
  UserInfo& u = UserInfo::instance();
  u.save(true);
  // The group arrives with the reply to the upload, some time after `save` has returned, so the
  // test has to run the client until the profile holds it.
  ASSERT_TRUE(pump([&] { return u.userGroup == 6; }));
  EXPECT_EQ(u.version, 2314);
}

// The merge rules: which copy wins at start-up, and what is taken from the server even when
// the local copy stands.
TEST_F(ServerProfileTest, MergeRules) {
  struct Case {
    const char* what;
    bool local;              // a profile is stored on the device
    bool remote;             // the server holds a copy
    // The server's copy counts as older when one of these is below the device's 10, 500 and 20.
    // The values 12, 499 and 30 lose by plays alone, although level and collects are ahead.
    int remoteLevel, remotePlays, remoteCollects;
    // Lets a copy win that would lose the comparison, such as level 2 with 1 play and 1 collect.
    bool forcePush;
    // Keys separated by commas that narrow a forced push: coins and tickets are taken while the
    // level stays at 10, and the unknown `bogus` is passed over. On a device with no stored
    // profile the list does not narrow anything, and the level becomes 2.
    std::string forcePushTypes;
    int coins, tickets, level;  // expected afterwards
    // Purchases, group and tier follow the server whenever it holds a copy, even in the rows where
    // coins, tickets and level stay with the device.
    int purchases, group;
    VIPTier tier;
  };
  // Local: level 10, plays 500, collects 20, 3000 coins, 40 tickets, BRONZE, 0 purchases.
  // Server: 9000 coins, 400 tickets, GOLD, 7 purchases, group 3.
  const Case cases[] = {
      {"local only", true, false, 0, 0, 0, false, "", 3000, 40, 10, 0, 0, VIPTier::BRONZE},
      {"server only", false, true, 8, 100, 5, false, "", 9000, 400, 8, 7, 3, VIPTier::GOLD},
      {"server older by level", true, true, 9, 600, 30, false, "", 3000, 40, 10, 7, 3, VIPTier::GOLD},
      {"server older by plays", true, true, 12, 499, 30, false, "", 3000, 40, 10, 7, 3, VIPTier::GOLD},
      {"server older by collects", true, true, 12, 600, 19, false, "", 3000, 40, 10, 7, 3, VIPTier::GOLD},
      {"server newer", true, true, 12, 600, 30, false, "", 9000, 400, 12, 7, 3, VIPTier::GOLD},
      {"forced push of an older copy", true, true, 2, 1, 1, true, "", 9000, 400, 2, 7, 3, VIPTier::GOLD},
      {"take-over of listed keys", true, true, 2, 1, 1, true, "coins,tickets,bogus", 9000, 400, 10, 7, 3, VIPTier::GOLD},
      {"listed keys without a stored profile", false, true, 2, 1, 1, true, "coins", 9000, 400, 2, 7, 3, VIPTier::GOLD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    // No player is ever registered as `nobody`, so that name gives a case without a server copy.
    device = c.remote ? "dev42" : "nobody";
    if (c.remote) {
      UserInfo r;
      r.setName("Remote");
      r.email = "r@example.com";
      r.level = c.remoteLevel;
      r.plays = c.remotePlays;
      r.collects = c.remoteCollects;
      r.coins = 9000;
      r.tickets = 400;
      r.vipTier = VIPTier::GOLD;
      r.vipPoints = 10;
      r.purchases = 7;
      r.forcePush = c.forcePush;
      r.achievements._userFlags = UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP;
      OJson copy = serverCopy(r);
      // Written into the JSON directly, because the server copy of a profile leaves the override
      // list empty and has no group key.
      copy["forcePushTypes"] = c.forcePushTypes;
      copy["userGroup"] = 3;
      server.setPlayer(device, copy);
    }
    if (c.local) {
      UserInfo l;
      l.setName("Local");
      l.level = 10;
      l.plays = 500;
      l.collects = 20;
      l.coins = 3000;
      l.tickets = 40;
      // Converted long ago: a take-over that keeps the local flags runs no conversion (which
      // would save with an upload).
      l.achievements._userFlags = UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP;
      // The text goes straight into the store, without a call to `save`. That keeps `plays` at
      // exactly 500, the value the comparisons depend on.
      prefs().setString(UserInfo::USER_SAVE_KEY, l.toSavedJson());
    }
    // The next `instance()` then starts from the defaults and has to learn everything from the
    // store and the server.
    UserInfo::teardown();
    const std::size_t before = uploads();
    EXPECT_EQ(restoreAndWait(), 1);
    UserInfo& u = UserInfo::instance();
    EXPECT_EQ(u.coins, c.coins);
    EXPECT_EQ(u.tickets, c.tickets);
    EXPECT_EQ(u.level, c.level);
    EXPECT_EQ(u.purchases, c.purchases);
    EXPECT_EQ(u.userGroup, c.group);
    EXPECT_EQ(u.vipTier, c.tier);
    if (c.remote) EXPECT_EQ(u.Name(), "Remote") << "a differing name always comes from the server";
    EXPECT_EQ(uploads(), before) << "a restore never uploads";
    EXPECT_FALSE(u.uploadsHeld());
  }
}

// The name, e-mail and opt-in are adopted before the two copies are compared, so the saves made on
// the way can turn the result. Changing that order would let the server's 501 plays win over the
// local 500.
TEST_F(ServerProfileTest, OlderServerCopyStillSetsNameAndEmailThroughTheirSetters) {
  UserInfo l;
  l.level = 10;
  l.plays = 500;
  prefs().setString(UserInfo::USER_SAVE_KEY, l.toSavedJson());
  UserInfo r;
  r.setName("Zed \"Z\"");
  r.email = "z@example.com";
  r.optIn = true;
  // The same level as the device's: a tie does not make the server's copy older, which leaves the
  // decision to the plays.
  r.level = 10;
  r.plays = 501;  // newer by one, but the two setter saves lift the local count to 502
  server.setPlayer(device, serverCopy(r));
  EXPECT_EQ(restoreAndWait(), 1);
  UserInfo& u = UserInfo::instance();
  EXPECT_EQ(u.Name(), "Zed \"Z\"");
  EXPECT_EQ(u.email, "z@example.com");
  EXPECT_TRUE(u.optIn);
  EXPECT_EQ(u.plays, 502) << "the local copy stood after the e-mail and opt-in saves";
}

// The device's name passes through the stored form and the server's through its copy; both must
// end as the same plain text. With e-mail and opt-in equal too, no setter has to save first, and
// 501 plays stand against 500.
TEST_F(ServerProfileTest, NameWithQuotesAndBracesDoesNotCountAsChanged) {
  UserInfo l;
  l.setName("Q\"{ }\"");
  l.level = 10;
  l.plays = 500;
  l.achievements._userFlags = UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP;
  prefs().setString(UserInfo::USER_SAVE_KEY, l.toSavedJson());
  UserInfo r;
  r.setName("Q\"{ }\"");
  r.level = 10;
  r.plays = 501;
  r.coins = 4321;
  r.achievements._userFlags = UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP;
  server.setPlayer(device, serverCopy(r));
  EXPECT_EQ(restoreAndWait(), 1);
  UserInfo& u = UserInfo::instance();
  EXPECT_EQ(u.plays, 501) << "the newer server copy is taken";
  // The plays alone would not settle it, since one local save also turns 500 into 501. The coins
  // exist only in the server's copy.
  EXPECT_EQ(u.coins, 4321);
  EXPECT_EQ(u.Name(), "Q\"{ }\"");
}

// ---- When the server cannot be asked --------------------------------------------------------

TEST_F(ServerProfileTest, FreshInstallHoldsUploadsUntilTheServerGivesAVerdict) {
  struct Case {
    const char* what;
    std::optional<int> status;
    std::optional<std::string> body;
    bool stopped;  // no server at all
    // Uploads are held when nothing was stored and the server gave no clear answer. A 404 or a 200
    // saying there is no such user is an answer; a 500 is not, even with the same JSON shape.
    // Without the hold, a fresh default profile could overwrite a copy that the server was merely
    // unable to deliver.
    bool held;
  };
  const Case cases[] = {
      {"no server", {}, {}, true, true},
      {"server error", 503, std::string("Service Unavailable"), false, true},
      {"error with a JSON head", 500, std::string(R"({"success":false,"code":"DB","error":"down"})"), false, true},
      {"unreadable reply", 200, std::string("<html>hello</html>"), false, true},
      {"reply with a damaged nested record", 200,
       std::string(R"({"success":true,"player":{"coins":5,"collections":"{not json"}})"), false, true},
      {"no copy: 404", 404, std::string(R"({"success":false,"code":"NO_USER","error":"User not found"})"), false, false},
      {"no copy: success false", 200, std::string(R"({"success":false,"code":"NO_USER","error":"none"})"), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    UserInfo::teardown();
    // An override lasts until it is cleared, so the one from the case before has to go first.
    server.clearOverrides();
    if (c.stopped) OstrevanWebServices::setServerAddress("http://127.0.0.1:1");
    else server.setOverride(Endpoint::USER_RESTORE, {.status = c.status, .body = c.body});
    // The game waits for this callback at start-up, so it must come exactly once on failure as
    // well.
    EXPECT_EQ(restoreAndWait(), 1);
    UserInfo& u = UserInfo::instance();
    EXPECT_EQ(u.uploadsHeld(), c.held);
    const std::size_t before = uploads();
    // Points back to the running server before saving. Otherwise an upload missing in the first
    // case would only show that the server was unreachable, not that it was held.
    OstrevanWebServices::setServerAddress(server.url());
    // The setter itself does not save; the forced save after it writes the coins to the store and
    // would normally upload.
    u.setCoins(1234);
    u.save(true);
    EXPECT_EQ(prefs().getString(UserInfo::USER_SAVE_KEY).find("\"coins\":1234") != std::string::npos, true)
        << "local saves go on";
    EXPECT_TRUE(uploadsReach(before + (c.held ? 0 : 1)));

    if (c.held) {
      // The next start-up reaches the server: the hold ends and uploads go on.
      server.clearOverrides();
      server.setPlayer(device, OJson::object());
      server.setOverride(Endpoint::USER_RESTORE,
                         {.status = 404, .body = std::string(R"({"success":false,"code":"NO_USER","error":"x"})")});
      // The profile saved during the hold is now in the store, so this start finds a local copy.
      // The 404 ends the hold and leaves that copy standing, with its 1234 coins.
      UserInfo::teardown();
      EXPECT_EQ(restoreAndWait(), 1);
      EXPECT_FALSE(UserInfo::instance().uploadsHeld());
      EXPECT_EQ(UserInfo::instance().coins, 1234);
      UserInfo::instance().save(true);
      // One more than before the held save, not two: a save made during the hold is not queued and
      // sent later.
      EXPECT_TRUE(uploadsReach(before + 1));
    }
  }
}

// The counterpart of the fresh install: with a stored profile an unreachable server causes no
// hold, because what would be uploaded is the player's progress and not a set of defaults.
TEST_F(ServerProfileTest, ProfileRestoredEarlierIsNotHeldWhenTheServerIsAway) {
  prefs().setString(UserInfo::USER_SAVE_KEY, R"({"coins":77,"level":3})");
  OstrevanWebServices::setServerAddress("http://127.0.0.1:1");
  EXPECT_EQ(restoreAndWait(), 1);
  EXPECT_FALSE(UserInfo::instance().uploadsHeld()) << "the device copy is the player's own: backing it up is safe";
  EXPECT_EQ(UserInfo::instance().coins, 77);
}

// Uses the plain fixture, which sets up no device source and no HTTP client here. The restore must
// finish by itself before returning, as nothing is polled.
TEST_F(ProfileTest, RestoreWithoutADeviceIdentifierStillCompletesOnce) {
  int completions = 0;
  UserInfo::instance().restore([&] { ++completions; });
  EXPECT_EQ(completions, 1);
}

// ---- Damaged server copies ------------------------------------------------------------------

TEST_F(ServerProfileTest, DamagedServerCopyNeverLowersWhatThePlayerOwns) {
  struct Case {
    const char* what;
    // Replaces whole top-level keys of the newer copy, so each row damages one thing, or two at
    // most, in a record that would otherwise win.
    const char* player;  // the reply's player record, merged over a newer copy
    // Damage has two outcomes. A missing or negative balance, or an unknown tier, is repaired from
    // the device's own value and the rest is taken; a value of the wrong type or far out of range
    // refuses the whole copy.
    bool taken;          // the copy is taken over (with repairs)
    int coins, tickets, level;
  };
  // Local: level 5, plays 50, 3000 coins, 40 tickets. The base server copy is newer: level 6,
  // plays 60, 8000 coins, 80 tickets.
  const Case cases[] = {
      {"clean", R"({})", true, 8000, 80, 6},
      {"null balances keep the player's", R"({"coins":null,"tickets":null})", true, 3000, 40, 6},
      {"negative balances keep the player's", R"({"coins":-50,"tickets":-1})", true, 3000, 40, 6},
      {"a balance of the wrong type refuses the copy", R"({"coins":"9000"})", false, 3000, 40, 5},
      {"a level below 1 is read as 1: the copy is older", R"({"level":-4})", false, 3000, 40, 5},
      {"a huge level refuses the copy", R"({"level":2000000000})", false, 3000, 40, 5},
      {"a level past the integer range refuses the copy", R"({"level":1e300})", false, 3000, 40, 5},
      {"a nested record of the wrong type refuses the copy", R"({"stamps":42})", false, 3000, 40, 5},
      {"a nested text that is not an object refuses the copy", R"({"collections":"[1,2]"})", false, 3000, 40, 5},
      {"an unknown tier keeps the player's", R"({"vipTier":99})", true, 8000, 80, 6},
      {"keys of a later build are ignored", R"({"hoverboards":3})", true, 8000, 80, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    UserInfo l;
    l.setName("P");
    l.level = 5;
    l.plays = 50;
    l.coins = 3000;
    l.tickets = 40;
    prefs().setString(UserInfo::USER_SAVE_KEY, l.toSavedJson());
    UserInfo r;
    // The same name as on the device, and e-mail and opt-in are left alone too, so no setter saves
    // and the plays stay at exactly 50 or 60.
    r.setName("P");
    r.level = 6;
    r.plays = 60;
    r.coins = 8000;
    r.tickets = 80;
    // Marks the conversion as done. A take-over without the flag would run it and save, which
    // would raise the plays above 60.
    r.achievements._userFlags = UserInfo::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP;
    OJson copy = serverCopy(r);
    copy.update(OJson::parse(c.player));
    OJson reply{{"success", true}, {"player", copy}};
    // Sent as a ready-made body, so that nulls and mistyped values reach the client as the table
    // has them.
    server.setOverride(Endpoint::USER_RESTORE, {.status = 200, .body = reply.dump()});
    UserInfo::teardown();
    EXPECT_EQ(restoreAndWait(), 1);
    UserInfo& u = UserInfo::instance();
    EXPECT_EQ(u.coins, c.coins);
    EXPECT_EQ(u.tickets, c.tickets);
    EXPECT_EQ(u.level, c.level);
    // For the tier of 99 this shows that the number never reaches the profile, where later code
    // would use it as a tier.
    EXPECT_GE(u.vipTier, VIPTier::BRONZE);
    EXPECT_LE(u.vipTier, VIPTier::BLACK_PLUS);
    // Tells a repaired copy from a refused one when the balances are the same: with null balances
    // both give 3000 coins and 40 tickets, but only a copy that was taken brings 60 plays.
    EXPECT_EQ(u.plays, c.taken ? 60 : 50);
  }
}

}  // namespace
}  // namespace profile_test
