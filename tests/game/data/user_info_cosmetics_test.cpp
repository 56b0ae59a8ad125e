// What the player wears and owns, tags and flags, the VIP tier chain, the collections record's
// own rules, player settings and the login finalisation.

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/content/download_manager.h"
#include "game/data/player_settings_context.h"
#include "game/data/reward_records.h"
#include "game/data/vip_manager.h"
#include "game/shell/error.h"
#include "game/shell/popup_manager.h"
#include "profile_test_support.h"

namespace profile_test {
namespace {

namespace json = ::platform::json;
using Json = json::Json;
using D = UserInfo::UserInfoData;
using F = UserInfo::UserFlags;
using com::ostrevan::collectibles::PremiumColor;

// Subscribes a listener that appends announcements to the caller's vector. The vector is held by
// reference, so it must outlive the subscription. The return value is a copy taken at
// registration; tests read their own vector instead.
std::vector<D> recordAnnouncements(UserInfo& u, void* owner, std::vector<D>& into) {
  u.UserInfoUpdatedEvent.add(owner, [&into](D d) { into.push_back(d); });
  return into;
}

// ---- Selections -----------------------------------------------------------------------------

TEST_F(ProfileTest, SelectionSettersStoreAnnounceAndSave) {
  using com::ostrevan::collectibles::AvatarColor;
  using com::ostrevan::collectibles::BackerColor;
  using com::ostrevan::collectibles::DaubColor;
  // One row per setter: the call, a reader that brings the stored field back as an int, and the
  // single announcement expected. A premium colour sends the same announcement as the plain colour
  // of its slot, so a listener has to look at the profile to tell which of the two changed.
  struct Case {
    const char* what;
    std::function<void(UserInfo&)> set;
    std::function<int(UserInfo&)> stored;
    int value;
    D announced;
  };
  const Case cases[] = {
      {"avatar", [](UserInfo& u) { u.setAvatar(7); }, [](UserInfo& u) { return u.collections.avatar; }, 7, D::AVATAR},
      {"avatar colour", [](UserInfo& u) { u.setAvatarColor(static_cast<AvatarColor>(3)); },
       [](UserInfo& u) { return static_cast<int>(u.collections.avatarColor); }, 3, D::AVATAR_COLOR},
      {"premium avatar colour", [](UserInfo& u) { u.setPremiumAvatarColor(PremiumColor::COLOR_11); },
       [](UserInfo& u) { return static_cast<int>(u.collections.premiumAvatarColor); }, 1024, D::AVATAR_COLOR},
      {"daub", [](UserInfo& u) { u.setDaubber(2); }, [](UserInfo& u) { return u.collections.daubber; }, 2, D::DAUBBER},
      {"daub colour", [](UserInfo& u) { u.setDaubColor(static_cast<DaubColor>(4)); },
       [](UserInfo& u) { return static_cast<int>(u.collections.daubColor); }, 4, D::DAUB_COLOR},
      {"premium daub colour", [](UserInfo& u) { u.setPremiumDaubColor(static_cast<PremiumColor>(8)); },
       [](UserInfo& u) { return static_cast<int>(u.collections.premiumDaubColor); }, 8, D::DAUB_COLOR},
      {"frame", [](UserInfo& u) { u.setBacker(5); }, [](UserInfo& u) { return u.collections.backer; }, 5, D::BACKER},
      {"frame colour", [](UserInfo& u) { u.setBackerColor(static_cast<BackerColor>(2)); },
       [](UserInfo& u) { return static_cast<int>(u.collections.backerColor); }, 2, D::BACKER_COLOR},
      {"premium frame colour", [](UserInfo& u) { u.setPremiumBackerColor(static_cast<PremiumColor>(16)); },
       [](UserInfo& u) { return static_cast<int>(u.collections.premiumBackerColor); }, 16, D::BACKER_COLOR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new profile per row keeps the save count and the announcements of one setter apart from
    // those of the row before.
    UserInfo::teardown();
    UserInfo& u = UserInfo::instance();
    std::vector<D> seen;
    recordAnnouncements(u, this, seen);
    c.set(u);
    EXPECT_EQ(c.stored(u), c.value);
    EXPECT_EQ(seen, std::vector<D>{c.announced});
    // plays goes up with a save, and the tests here use it as their save counter: 1 means the
    // setter saved exactly once.
    EXPECT_EQ(u.plays, 1);
    auto stored = json::parse(prefs().getString(UserInfo::USER_SAVE_KEY));
    ASSERT_TRUE(stored);
  }
  // Colour 11 is 2 to the power of 10, so a premium colour is a single bit and several can be held
  // in one number.
  EXPECT_EQ(static_cast<int>(PremiumColor::COLOR_11), 1024);
}

TEST_F(ProfileTest, LegacySelectionKeysMoveIntoTheProfileOnFirstRead) {
  // Older selections lie in the preference store under a key of their own. The getter named in the
  // row is expected to bring that value into the profile.
  struct Case {
    const char* key;
    std::function<int(UserInfo&)> read;
  };
  const Case cases[] = {
      {"avatar", [](UserInfo& u) { return u.Avatar(); }},
      {"avatarColor", [](UserInfo& u) { return static_cast<int>(u.AvatarColor()); }},
      {"daubber", [](UserInfo& u) { return u.Daubber(); }},
      {"daubColor", [](UserInfo& u) { return static_cast<int>(u.DaubColor()); }},
      {"backer", [](UserInfo& u) { return u.Backer(); }},
      {"backerColor", [](UserInfo& u) { return static_cast<int>(u.BackerColor()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    UserInfo::teardown();
    prefs().setInt(c.key, 5);
    UserInfo& u = UserInfo::instance();
    // This read has side effects: it takes the 5 from the preference store, deletes the key and
    // saves the profile. The read further down gets its 5 from the profile itself.
    EXPECT_EQ(c.read(u), 5);
    EXPECT_FALSE(prefs().hasKey(c.key));
    EXPECT_EQ(u.plays, 1) << "the move is saved";
    EXPECT_EQ(c.read(u), 5);
    EXPECT_EQ(u.plays, 1) << "later reads find no key";
  }
}

TEST_F(ProfileTest, SelectionsMissingFromTheCatalogueReadAsTheFirstItemAndAreKept) {
  UserInfo& u = UserInfo::instance();
  u.collections.avatar = 7;
  u.collections.daubber = 12;
  EXPECT_EQ(u.Avatar(), 7) << "no catalogue yet: the stored selection is all there is";
  EXPECT_EQ(u.Daubber(), 12);

  com::ostrevan::content::DownloadManager catalogue;
  catalogue.avatars().clear();
  // Null entries are enough, because the getters ask whether an id is present and do not look at
  // the item.
  catalogue.avatars()[0] = nullptr;
  catalogue.avatars()[3] = nullptr;
  // Daubers are found by list position, unlike avatars, which are found by key. With ten entries
  // the stored 12 is out of range and reads as 0.
  catalogue.daubbers().assign(10, nullptr);
  EXPECT_EQ(u.Avatar(), 0);
  EXPECT_EQ(u.Daubber(), 0);
  EXPECT_EQ(u.collections.avatar, 7) << "a selection downloaded before the catalogue merge survives";
  EXPECT_EQ(u.collections.daubber, 12);
  // A negative selection is caught as well, not just one past the end.
  u.collections.daubber = -2;
  EXPECT_EQ(u.Daubber(), 0);
  // Once the catalogue holds them, the selections read as stored.
  catalogue.avatars()[7] = nullptr;
  // Thirteen entries make position 12 the last valid one.
  catalogue.daubbers().assign(13, nullptr);
  u.collections.daubber = 12;
  EXPECT_EQ(u.Avatar(), 7);
  EXPECT_EQ(u.Daubber(), 12);
  EXPECT_EQ(u.plays, 0) << "reading never saves";
}

// ---- Gains ----------------------------------------------------------------------------------

TEST_F(ProfileTest, GainsCountCopiesAndMarkWhatIsNew) {
  UserInfo& u = UserInfo::instance();
  std::vector<D> seen;
  recordAnnouncements(u, this, seen);
  u.gainAvatar(7);
  EXPECT_EQ(prefs().getInt("newAvatar", -1), 7);
  // Deleted so that a second marking by the next gain would show up.
  prefs().deleteKey("newAvatar");
  u.gainAvatar(7);
  EXPECT_EQ(u.collections.avatarDictionary().at(7), 2);
  EXPECT_FALSE(prefs().hasKey("newAvatar")) << "only the first copy is new";
  EXPECT_EQ(seen, (std::vector<D>{D::COLLECTIONS, D::COLLECTIONS}));
  EXPECT_EQ(u.plays, 2);

  // Avatar 9 is listed with no copies, which tests that removal stops at 0 and does not go to -1.
  // Avatar 7 is named twice and loses both copies. Entries stay in the dictionary with a count of
  // 0, so finding an id there does not mean that the player owns it.
  u.collections.avatarDictionary()[9] = 0;
  u.removeAvatars({7, 7, 9});
  EXPECT_EQ(u.collections.avatarDictionary().at(7), 0);
  EXPECT_EQ(u.collections.avatarDictionary().at(9), 0);
  EXPECT_EQ(u.plays, 2) << "the trade-in saves afterwards";

  u.gainDaub(3);
  u.gainDaub(3);
  // Daubs and frames are kept as plain lists in which a second copy is a repeated id, with no
  // counts as for avatars. The leading 0, and 0 and 1 for frames, are what a new profile owns from
  // the start.
  EXPECT_EQ(u.collections.unlockedDaubs, (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(prefs().getInt("newDaub", -1), 3);
  u.gainBacker(4);
  EXPECT_EQ(u.collections.unlockedBackers, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(prefs().getInt("newBacker", -1), 4);
  const auto& log = com::ostrevan::analytics::EventLogger::instance().entries();
  // Three calls touched avatars above, two gains and one removal, but the log holds two avatar
  // entries.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.tag.find("avatar") != std::string::npos; }), 2);

  // The owned copies are what the next start finds.
  UserInfo::teardown();
  // The removal did not save by itself. Its zero count is found again because the later daub and
  // frame gains saved, and a save writes the whole profile.
  UserInfo::instance().restore({});
  EXPECT_EQ(UserInfo::instance().collections.avatarDictionary().at(7), 0);
  EXPECT_EQ(UserInfo::instance().collections.unlockedDaubs, (std::vector<int>{0, 3, 3}));
}

TEST_F(ProfileTest, BoughtPremiumColoursAreSavedAtOnce) {
  UserInfo& u = UserInfo::instance();
  u.gainPremiumDaubColor(4, static_cast<PremiumColor>(1));
  EXPECT_EQ(u.plays, 1) << "even the first colour of an item is saved when it is bought";
  u.gainPremiumDaubColor(4, static_cast<PremiumColor>(2));
  u.gainPremiumAvatarColor(9, PremiumColor::COLOR_11);
  EXPECT_EQ(u.plays, 3);
  // Dropping the profile and restoring it from the store shows that the colour dictionaries were
  // copied into their saved lists, not just changed in memory.
  UserInfo::teardown();
  UserInfo::instance().restore({});
  UserInfo& back = UserInfo::instance();
  // Colours of one item are combined as bits: 1 and then 2 give 3.
  EXPECT_EQ(static_cast<int>(back.collections.premiumDaubColorDictionary().get(4)), 3);
  EXPECT_EQ(static_cast<int>(back.collections.premiumAvatarColorDictionary().get(9)), 1024);
}

TEST_F(ProfileTest, SavedPremiumColourListsReadAMalformedIdAsZero) {
  // The saved texts come back from the preference store and from the server's copy of the
  // profile, so a damaged id must land on a defined key rather than an unusable one.
  Collections c;
  // An entry is an id, a colon and a colour, which may be a name or a number. "x" and the blank id
  // are read as 0, and "junk" has no colon and adds nothing, so two daub entries remain. Unlike
  // gains, repeated ids in a saved list are not combined.
  c.setPremiumDaubColors({"x:COLOR_2", "4:COLOR_1", "4:COLOR_5", "junk"});
  c.setPremiumAvatarColors({"  :8", "9:1024"});
  EXPECT_EQ(c.premiumDaubColorDictionary().get(0), PremiumColor::COLOR_2);
  EXPECT_FALSE(c.premiumDaubColorDictionary().ContainsKey(-1));
  EXPECT_EQ(c.premiumDaubColorDictionary().get(4), PremiumColor::COLOR_1) << "a repeated id keeps its first colour";
  EXPECT_EQ(c.premiumDaubColorDictionary().size(), 2u);
  EXPECT_EQ(static_cast<int>(c.premiumAvatarColorDictionary().get(0)), 8);
  EXPECT_EQ(c.premiumAvatarColorDictionary().get(9), PremiumColor::COLOR_11);
}

// ---- Tags and flags -------------------------------------------------------------------------

TEST_F(ProfileTest, TagsSplitOnceAndAreWrittenBackOnSave) {
  UserInfo& u = UserInfo::instance();
  EXPECT_TRUE(u.Tags().empty());
  u.tags = "A,,B";
  UserInfo::teardown();
  prefs().setString(UserInfo::USER_SAVE_KEY, R"({"tags":"A,,B,A"})");
  UserInfo::instance().restore({});
  UserInfo& r = UserInfo::instance();
  // Empty pieces and repeated tags are kept, so the text gives four entries, one of them empty.
  EXPECT_EQ(r.Tags(), (std::vector<std::string>{"A", "", "B", "A"}));
  EXPECT_TRUE(r.hasTag(""));
  EXPECT_FALSE(r.hasTag("a")) << "tags match case-sensitively";
  r.addTag("B");
  EXPECT_EQ(r.plays, 0) << "a tag already held is not added again";
  r.addTag("C");
  EXPECT_EQ(r.plays, 1);
  r.removeTag("A");
  EXPECT_EQ(r.plays, 2);
  r.removeTag("Z");
  EXPECT_EQ(r.plays, 2);
  // Removing "A" took out the first match and left the later one. The list A, empty, B, A became
  // empty, B, A, then C was added at the end, and the join starts with a comma because of the
  // empty tag.
  EXPECT_EQ(r.tags, ",B,A,C");
}

TEST_F(ProfileTest, FlagOperationsNeedEveryBit) {
  UserInfo& u = UserInfo::instance();
  // A mask of two flags: the check for it succeeds when both are set, and adding it still counts
  // as a change when one of them is missing.
  const F pair = F::CONVERT_LEGACY_PURCHASES_TO_VIP | F::SHOW_VIP_LOBBY_BUTTON_NOTIF;
  u.addUserFlag(F::CONVERT_LEGACY_PURCHASES_TO_VIP);
  EXPECT_EQ(u.plays, 1);
  EXPECT_FALSE(u.hasUserFlag(pair));
  u.addUserFlag(pair);
  EXPECT_TRUE(u.hasUserFlag(pair));
  EXPECT_EQ(u.plays, 2);
  u.addUserFlag(F::SHOW_VIP_LOBBY_BUTTON_NOTIF);
  EXPECT_EQ(u.plays, 2) << "nothing missing: nothing saved";
  // Taking away a flag that is not set changes nothing, and so it does not save.
  u.removeUserFlag(F::SEEN_YOUR_STUFF_FTUX);
  EXPECT_EQ(u.plays, 2);
  u.removeUserFlag(pair);
  EXPECT_EQ(static_cast<int>(u.achievements._userFlags), 0);
  EXPECT_EQ(u.plays, 3);

  EXPECT_EQ(static_cast<int>(u.achievements._localPushNotifFlags), 23);
  EXPECT_FALSE(u.hasPushNotifFlag(PushNotifFlags::SUPPORT_MESSAGES));
  u.addPushNotifFlag(PushNotifFlags::SUPPORT_MESSAGES);
  EXPECT_EQ(static_cast<int>(u.achievements._localPushNotifFlags), 31);
  u.removePushNotifFlag(PushNotifFlags::HOURLY_BONUS | PushNotifFlags::IN_GAME);
  // The masks in numbers: a new profile starts with 23, SUPPORT_MESSAGES adds 8 to make 31, and
  // the two flags removed here are worth 18 together, which leaves 13.
  EXPECT_EQ(static_cast<int>(u.achievements._localPushNotifFlags), 13);
  EXPECT_EQ(u.plays, 5);
}

TEST_F(ProfileTest, TeamAndStreakFlagsSaveAndAnnounce) {
  UserInfo& u = UserInfo::instance();
  std::vector<D> seen;
  recordAnnouncements(u, this, seen);
  u.setTeam(Team::VEXLO);
  u.setPossibleToSaveStoredStreak(4);
  u.setHasStreakResetDecision(true);
  EXPECT_EQ(u.collections.team, Team::VEXLO);
  EXPECT_EQ(u.PossibleToSaveStoredStreak(), 4);
  EXPECT_TRUE(u.HasStreakResetDecision());
  // The three setters share one announcement, so listeners must read the profile to learn which
  // value changed.
  EXPECT_EQ(seen, (std::vector<D>(3, D::COLLECTIONS)));
  EXPECT_EQ(u.plays, 3);
}

// ---- VIP ------------------------------------------------------------------------------------

/// A tier table with the given point requirements for SILVER and GOLD (the built-in rows else).
std::vector<VIPTierContext> tiersWith(int silver, int gold) {
  std::vector<VIPTierContext> rows;
  int i = 0;
  for (const auto& row : VipManager::builtInTiers()) {
    // Going through JSON changes the point requirement alone and carries the row's other saved
    // values over. The rows are picked by position, so SILVER must be at index 1 and GOLD at index
    // 2 in the built-in table.
    Json j = json::toJson(row);
    if (i == 1) j["_vipPoints"] = silver;
    if (i == 2) j["_vipPoints"] = gold;
    rows.push_back(*json::readJson<VIPTierContext>(j));
    ++i;
  }
  return rows;
}

TEST_F(ProfileTest, VipPointsClimbTiersAndCarryOver) {
  auto* vip = engine::GameObject::create("Vip")->addComponent<VipManager>();
  // The climb is measured against this table, so it has to be in place before points are set.
  ASSERT_TRUE(vip->init(tiersWith(1000, 400)));
  std::vector<VIPTier> popups, tierUps;
  services().queueVipTierUp = [&](VIPTier t) { popups.push_back(t); };
  UserInfo& u = UserInfo::instance();
  u.VipTierUpEvent.add(this, [&](VIPTier t) { tierUps.push_back(t); });
  std::vector<D> seen;
  recordAnnouncements(u, this, seen);
  // SILVER costs 1000 of the 1500 points and GOLD takes 400 of the remaining 500, so 100 are
  // carried over.
  u.setVipPoints(1500);
  EXPECT_EQ(u.vipTier, VIPTier::GOLD);
  EXPECT_EQ(u.vipPoints, 100);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), D::VIP), 2);
  // The chain announces VIP and writes a log entry for both steps, but the popup and the tier-up
  // event come once, with the final tier.
  EXPECT_EQ(popups, std::vector<VIPTier>{VIPTier::GOLD});
  EXPECT_EQ(tierUps, std::vector<VIPTier>{VIPTier::GOLD});
  const auto& log = com::ostrevan::analytics::EventLogger::instance().entries();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.tag.find("tier") != std::string::npos; }), 2);
  EXPECT_EQ(u.plays, 0) << "the chain itself does not save";

  // BLACK has nothing above it here, so even a huge sum does not move the tier and the points
  // still needed are 0. Setting the tier directly raises no tier-up event either.
  u.setVipTier(VIPTier::BLACK);
  u.setVipPoints(10'000'000);
  EXPECT_EQ(u.vipTier, VIPTier::BLACK);
  EXPECT_EQ(u.vipPointsTillNextTier(), 0);
  EXPECT_EQ(tierUps.size(), 1u);
}

// ---- Counters -------------------------------------------------------------------------------

TEST_F(ProfileTest, RecentPurchasesAreReadFromTheirDateKeys) {
  using com::ostrevan::data::ItemType;
  UserInfo& u = UserInfo::instance();
  EXPECT_FALSE(u.hasRecentlyPurchased(ItemType::TICKETS));
  prefs().setString("lastTicketPurchase", "03/14/2026 09:30:00");
  // The purchase was on 14 March: two days later it still counts as recent, four days later it
  // does not. The April date has the same day of the month as the first row, so a check that
  // ignored the month would fail here.
  const std::pair<double, bool> table[] = {
      {1773655200000.0, true},   // 16 March
      {1773828000000.0, false},  // 18 March
      {1776333600000.0, false},  // 16 April
  };
  for (auto [when, expected] : table) {
    nowMs = when;
    EXPECT_EQ(u.hasRecentlyPurchased(ItemType::TICKETS), expected) << when;
  }
  // The clock goes back to a time at which the ticket purchase was recent, so the answers below
  // cannot be false merely because too much time has passed.
  nowMs = 1773655200000.0;
  EXPECT_FALSE(u.hasRecentlyPurchased(ItemType::COINS));
  EXPECT_FALSE(u.hasRecentlyPurchased(ItemType::POWERUPS));
  prefs().setString("lastCoinPurchase", "3/1");
  EXPECT_FALSE(u.hasRecentlyPurchased(ItemType::COINS)) << "a text too short to hold a date";
}

// ---- The collections record -----------------------------------------------------------------

TEST_F(ProfileTest, CollectionsRecordRules) {
  Collections c;
  // An end time of 0 means that no boost ran, which differs from one that has run out, even though
  // 0 also lies in the past.
  c.dXPTi = 0;
  EXPECT_FALSE(c.doubleXPExpired()) << "a boost that never ran";
  c.dXPTi = nowMs + 60000;
  EXPECT_FALSE(c.doubleXPExpired());
  c.dXPTi = nowMs - 60000;
  EXPECT_TRUE(c.doubleXPExpired());

  // Asking for a stamp's progress grows the list when it is too short: stamp 12 needs twelve
  // entries, so stamps count from one and this getter changes the record.
  EXPECT_EQ(c.getStampProgress(12), 0);
  EXPECT_EQ(c.stampProgress.size(), 12u);

  c.ResetPowerSpins();
  EXPECT_EQ(c.powerSpinPurchasesAvailable, 1) << "no experiment value: one purchase";

  // The older timer fields are copied to the current end times and then set to CONVERTED, which
  // keeps a second conversion from copying them again.
  c.fastCollectTimer = nowMs + 5000;
  c.doubleXPTimer = 0;
  c.dXPTi = 77;
  c.convertLegacyBoostTimers();
  EXPECT_EQ(c.fCTi, nowMs + 5000);
  EXPECT_EQ(c.dXPTi, 77) << "a legacy 0 leaves the current end alone";
  EXPECT_EQ(c.fastCollectTimer, Collections::CONVERTED);
  EXPECT_EQ(c.doubleXPTimer, Collections::CONVERTED);

  EXPECT_EQ(c.NextPrivacyDate().ticks, 0);
  auto spin = c.LastBonusLoginDate();
  // The result can be empty, so it is checked before use; a player who has not spun still gets a
  // date, the earliest one.
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->ticks, 0) << "never spun: the earliest date";
}

TEST_F(ProfileTest, LegacyAvatarListConvertsOnRestore) {
  prefs().setString(UserInfo::USER_SAVE_KEY, R"({"collections":{"unlockedAvatars":[0,1,4]}})");
  UserInfo& u = UserInfo::instance();
  u.restore({});
  // An older save lists the owned ids; each becomes one copy in the dictionary. The list is
  // emptied afterwards, so ids are not kept in two places.
  EXPECT_EQ(u.collections.avatarDictionary(), (std::map<int, int>{{0, 1}, {1, 1}, {4, 1}}));
  EXPECT_TRUE(u.collections.unlockedAvatars.empty());
  // Called for its side effect: a date that was not set is filled with the current time.
  u.collections.LastLapsedPlayerCheckDate();
  EXPECT_EQ(u.collections.lastLapsedPlayerCheckDate, nowMs) << "the first read records now";
  EXPECT_EQ(u.plays, 1) << "and saves";
}

// ---- Player settings ------------------------------------------------------------------------

TEST_F(ProfileTest, PlayerSettingsApplyTheFrameRateAndSaveEveryChange) {
  std::vector<int> targets;
  services().setTargetFrameRate = [&](int fps) { targets.push_back(fps); };
  PlayerSettingsContext s;
  int changes = 0;
  s.SettingsChangedEvent.add(this, [&] { ++changes; });
  s.toggleFPS();
  EXPECT_EQ(s.frameRate(), 30);
  s.toggleFPS();
  EXPECT_EQ(s.frameRate(), 60);
  // A rate of 30 is handed on as -1, while 60 is passed as it is.
  EXPECT_EQ(targets, (std::vector<int>{-1, 60}));
  s.setMusicVolume(0.0f);
  EXPECT_EQ(changes, 3) << "a volume set to its own value still saves and announces";

  prefs().setString(PlayerSettingsContext::PLAYER_PREF_KEY, R"({"_sfx":true,"_frameRate":45})");
  PlayerSettingsContext loaded;
  // Stands for a value set before loading; the stored text has no volume key and must not reset
  // it.
  loaded._musicVolume = 0.7f;
  loaded.load();
  EXPECT_EQ(loaded.frameRate(), 45);
  EXPECT_TRUE(loaded.sfx());
  EXPECT_FLOAT_EQ(loaded.musicVolume(), 0.7f) << "a missing key keeps the scene's value";
  // The stored 45 stays in the record, but the service is given 60. The next toggle goes from 45
  // to 30.
  EXPECT_EQ(targets.back(), 60);
  loaded.toggleFPS();
  EXPECT_EQ(loaded.frameRate(), 30);
  auto saved = json::parse(prefs().getString(PlayerSettingsContext::PLAYER_PREF_KEY));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["_frameRate"], 30);
  // Saving writes the full set of six keys, though the text loaded above had two.
  EXPECT_EQ(saved->size(), 6u);
}

// ---- Login finalisation ---------------------------------------------------------------------

TEST_F(ProfileTest, FirstLoginCountsMovesTheResetDateAndSavesOnce) {
  UserInfo& u = UserInfo::instance();
  u.restore({});
  // Restoring leaves the reset date under a key of its own. The login then moves it into the
  // collections record and deletes the key.
  ASSERT_TRUE(prefs().hasKey(UserInfo::LAST_RESET_KEY));
  int loggedIn = 0;
  u.UserLoggedInEvent.add(this, [&] { ++loggedIn; });
  std::vector<std::string> started;
  // The hooks note their names so that the order in which the services start can be compared, not
  // just the fact that they did.
  services().loadAchievements = [&] { started.push_back("achievements"); };
  services().loadLeaderboards = [&] { started.push_back("leaderboards"); };
  services().loadBuddyChallenge = [&] { started.push_back("buddies"); };
  services().startPushMessages = [&] { started.push_back("push"); };
  u.finalizeLogin();
  EXPECT_TRUE(u.loggedIn());
  EXPECT_EQ(u.logins, 1);
  EXPECT_TRUE(u.firstSession());
  EXPECT_EQ(loggedIn, 1);
  EXPECT_EQ(u.collections.lastReset, "03/14/2026 10:00:00");
  EXPECT_FALSE(prefs().hasKey(UserInfo::LAST_RESET_KEY));
  EXPECT_EQ(u.plays, 1) << "frame 1 is owned from the start: one save";
  EXPECT_EQ(started, (std::vector<std::string>{"achievements", "leaderboards", "buddies", "push"}));
  EXPECT_EQ(u.collectBonusMax(), 12);
  EXPECT_EQ(u.collections.fastCollectTimer, Collections::CONVERTED);
  // A repeated call must change nothing: neither the login count nor the number of login events
  // may go up.
  u.finalizeLogin();
  EXPECT_EQ(u.logins, 1) << "once per start-up";
  EXPECT_EQ(loggedIn, 1);
}

TEST_F(ProfileTest, LoginMigrations) {
  // ftux and backers are the state before the login, ftuxAfter and saves what is expected after
  // it. The tutorial marks are filled in from level 6 and only when none is set, so level 5 keeps
  // 0 and level 9 with a 2 keeps its 2. The filled value, 32759, is the lowest fifteen bits
  // without the one worth 8.
  struct Case {
    const char* what;
    int level;
    int ftux;
    std::vector<int> backers;
    int ftuxAfter;
    int saves;
  };
  const Case cases[] = {
      {"level 6, no tutorial marks: all marked", 6, 0, {0, 1}, 32759, 1},
      {"level 5 keeps its tutorial", 5, 0, {0, 1}, 0, 1},
      {"a mark already set stays as it is", 9, 2, {0, 1}, 2, 1},
      {"frame 1 missing: gained and saved once more", 1, 0, {0}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserInfo::teardown();
    UserInfo& u = UserInfo::instance();
    u.level = c.level;
    u.collections.ftuxFlags = c.ftux;
    u.collections.unlockedBackers = c.backers;
    u.finalizeLogin();
    EXPECT_EQ(u.collections.ftuxFlags, c.ftuxAfter);
    EXPECT_EQ(u.plays, c.saves);
    // Frame 1 is at the end in every row, either because the list already held it or because the
    // login added it.
    EXPECT_EQ(u.collections.unlockedBackers.back(), 1);
  }
}

TEST_F(ProfileTest, LegacyStampCountIsConvertedOnceAndAFailureIsLogged) {
  std::vector<std::string> errors;
  engine::Log::setSink([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  // The hook reports a failure by returning nothing and writing its reason into the argument; the
  // login adds its own prefix and logs the line as it came.
  services().convertLegacyStampCollection = [](std::string& failure) -> std::optional<int> {
    failure = "Utils   no rooms";
    return std::nullopt;
  };
  UserInfo::instance().finalizeLogin();
  // A failed conversion leaves -1 here rather than a stamp count, and the login still runs to its
  // end.
  EXPECT_EQ(UserInfo::instance().stamps.x, -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Error converting legacy stamps: Utils   no rooms");

  // finalizeLogin works once per start-up, so the second half needs a new profile.
  UserInfo::teardown();
  services().convertLegacyStampCollection = [](std::string&) -> std::optional<int> { return 2; };
  UserInfo::instance().finalizeLogin();
  EXPECT_EQ(UserInfo::instance().stamps.x, 2);
  // The maximum is 14 with a converted count of 2, against 12 after the plain first login tested
  // above.
  EXPECT_EQ(UserInfo::instance().collectBonusMax(), 14);
  // The sink writes into a local vector by reference and must be removed before that vector goes
  // away.
  engine::Log::setSink({});
}

TEST_F(ProfileTest, VipWelcomeAfterAConversion) {
  using com::ostrevan::system::Error;
  using com::ostrevan::system::PopupManager;
  auto* manager = engine::GameObject::create("PopupManager")->addComponent<PopupManager>();
  auto* vip = engine::GameObject::create("Vip")->addComponent<VipManager>();
  // With these requirements 150 points reach SILVER and leave 50, too few for GOLD.
  ASSERT_TRUE(vip->init(tiersWith(100, 400)));
  struct Case {
    const char* what;
    int points, purchases;
    bool alreadyConverted;
    const char* opening;  // none: no dialog
  };
  const Case cases[] = {
      {"points, no purchases", 150, 0, false, "<size=80%>Your past gameplay"},
      {"points and purchases", 150, 2, false, "<size=80%>Your past purchases and gameplay"},
      {"no points at BRONZE: nothing shown", 0, 0, false, nullptr},
      {"converted before", 150, 0, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserInfo::teardown();
    UserInfo& u = UserInfo::instance();
    u.vipPoints = c.points;
    u.purchases = c.purchases;
    // With the flag already set the conversion has nothing to do, so this row's 150 points must
    // not lead to a dialog.
    if (c.alreadyConverted) u.achievements._userFlags = F::CONVERT_LEGACY_PURCHASES_TO_VIP;
    // The conversion has to come before the login: it decides the tier and sets the flag, and the
    // login then shows the welcome.
    u.convertLegacyToVIP();
    EXPECT_TRUE(u.hasUserFlag(F::CONVERT_LEGACY_PURCHASES_TO_VIP));
    u.finalizeLogin();
    // The dialog is not looked for until some frames have passed, since popups open over time.
    tick(5);
    Error* dialog = manager->getOpenPopup<Error>(PopupManager::PopupId::ERROR);
    if (!c.opening) {
      EXPECT_EQ(dialog, nullptr);
      EXPECT_FALSE(u.hasUserFlag(F::SHOW_VIP_LOBBY_BUTTON_NOTIF));
      continue;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(u.vipTier, VIPTier::SILVER);
    const std::string body = dialog->messageText->getComponent<engine::ui::Text>()->text();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests how the text begins.
    EXPECT_EQ(body.rfind(c.opening, 0), 0u) << body;
    EXPECT_NE(body.find("YOUR NEW VIP TIER IS.."), std::string::npos);
    EXPECT_NE(body.find(*com::ostrevan::data::VipExtensions::toSpriteTaggedString(VIPTier::SILVER)), std::string::npos);
    EXPECT_NE(dialog->titleText->getComponent<engine::ui::Text>()->text().find("WELCOME TO VIP"), std::string::npos);
    EXPECT_TRUE(u.hasUserFlag(F::SHOW_VIP_LOBBY_BUTTON_NOTIF));
    std::vector<VIPTier> queued;
    // Set after the login, so it records what confirming the dialog queues and nothing from the
    // conversion before it.
    services().queueVipTierUp = [&](VIPTier t) { queued.push_back(t); };
    dialog->onConfirmClick();
    tick(5);
    EXPECT_EQ(queued, std::vector<VIPTier>{VIPTier::SILVER});
    // The hook refers to this pass's local vector, so it is cleared before the vector goes out of
    // scope.
    services().queueVipTierUp = nullptr;
  }
}

TEST_F(ProfileTest, VipWelcomeForAPlayerGivenATierWithoutPoints) {
  using com::ostrevan::system::Error;
  using com::ostrevan::system::PopupManager;
  // No VipManager is created here, unlike in the test above: the tier is already given and there
  // are no points to climb with.
  auto* manager = engine::GameObject::create("PopupManager")->addComponent<PopupManager>();
  UserInfo& u = UserInfo::instance();
  u.vipTier = VIPTier::GOLD;  // given by the server, no points to convert
  u.convertLegacyToVIP();
  u.finalizeLogin();
  tick(5);
  Error* dialog = manager->getOpenPopup<Error>(PopupManager::PopupId::ERROR);
  ASSERT_NE(dialog, nullptr);
  const std::string body = dialog->messageText->getComponent<engine::ui::Text>()->text();
  // The wording differs from the converted case: the text invites the player to start collecting
  // and speaks of a starting tier, not a new one.
  EXPECT_EQ(body.rfind("<size=80%>Start collecting", 0), 0u) << body;
  EXPECT_NE(body.find("YOUR STARTING VIP TIER IS.."), std::string::npos);
}

}  // namespace
}  // namespace profile_test
