// The download registry and the content manifest chain, over small fixture manifests and a
// real file cache in a scratch data directory.

#include "game/content/download_context.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/content/cache_manager.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using namespace com::ostrevan;
using content::CacheManager;
using content::DownloadContext;
using server::Json;

namespace {

// Times are doubles in milliseconds since the Unix epoch, so 1.8e12 is 1.8e9 seconds. The
// fixture's clock starts here.
constexpr double kNow = 1.8e12;  // early 2027
constexpr double kHour = 3600.0 * 1000.0;

// The room's name doubles as its registry key and its cache file name, which is why tests can call
// cacheFile("Moon Base") for this entry. The default expiration of -1 sets no time limit.
Json roomEntry(const std::string& name, const std::string& md5, double expiration = -1, int displayIndex = 30) {
  return Json{{"_url", "https://content.example/" + name},
              {"_md5", md5},
              {"_expiration", expiration},
              {"_locationContext",
               {{"_name", name}, {"_location", 28}, {"_cardTicketCosts", {2, 4, 6, 8}},
                {"_displayIndex", displayIndex}, {"_isDownloadedLevel", true}}},
              {"_updateText", "New look for " + name + "!"}};
}

// The record key decides which kind of cosmetic the entry describes, because the record sits under
// it. No expiration or update text is written, so these entries also show that both may be absent.
Json cosmeticEntry(const char* recordKey, int id, const std::string& md5, int category = 2) {
  return Json{{"_url", "https://content.example/c" + std::to_string(id)},
              {"_md5", md5},
              {recordKey, {{"_id", id}, {"_category", category}, {"_isDownloadedContent", true}}}};
}
Json daub(int id, const std::string& md5) { return cosmeticEntry("_daubContext", id, md5); }
Json avatar(int id, const std::string& md5) { return cosmeticEntry("_avatarContext", id, md5); }
Json backer(int id, const std::string& md5) { return cosmeticEntry("_backerContext", id, md5); }

// A test keeps one of these, edits a list and applies it again, the way a server would send
// successive manifests. build() copies the lists, so a later edit cannot reach a response already
// handed over.
struct Manifest {
  std::vector<Json> rooms, daubs, avatars, backers;
  std::string updateText = "Fresh rooms!";
  server::ContentMessageResponse build() const {
    server::ContentMessageResponse m;
    m.locations = rooms;
    m.daubs = daubs;
    m.avatars = avatars;
    m.backers = backers;
    m.updateText = updateText;
    return m;
  }
};

// Runs the registry against a clock, a preference store and a cache directory that belong to one
// test. The five change events go into a single list, so the tests can check the order between
// different events as well as their presence.
class ManifestChainTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The clock reads the member on every call, so a test moves time by assigning to now. It
    // captures this, so TearDown has to clear it before the fixture is gone.
    engine::setWallClock([this] { return now; });
    // The scratch directory is made before the cache component, which then never starts out on the
    // real data directory.
    dataDir = std::make_unique<testsupport::TempDataDirectory>();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    data::UserInfo::setInstance(nullptr);
    // A fixed figure keeps the results independent of how full the machine's disk is.
    CacheManager::setFreeSpaceSource([] { return std::optional<std::int64_t>(4000); });
    cache = engine::GameObject::create("CacheManager")->addComponent<CacheManager>();
    // This registry is installed without load(), so a test begins with nothing registered.
    DownloadContext::setInstance(std::make_shared<DownloadContext>());
    // The events are static and outlive the fixture. Each handler is added under this as its key,
    // which is what TearDown uses to take it off again.
    DownloadContext::LocationChangesFoundEvent.add(this, [this](const std::string& t) { heard.push_back("changes:" + t); });
    DownloadContext::LocationExpiredEvent.add(this, [this](const std::string& n) { heard.push_back("expired:" + n); });
    DownloadContext::DaubChangesFoundEvent.add(this, [this] { heard.push_back("daubs"); });
    DownloadContext::AvatarChangesFoundEvent.add(this, [this] { heard.push_back("avatars"); });
    DownloadContext::BackerChangesFoundEvent.add(this, [this] { heard.push_back("backers"); });
  }
  void TearDown() override {
    // Two loops are needed because a braced list must have one element type: the two room events
    // carry a string and the three cosmetic events carry nothing.
    for (auto* e : {&DownloadContext::LocationChangesFoundEvent, &DownloadContext::LocationExpiredEvent}) e->remove(this);
    for (auto* e : {&DownloadContext::DaubChangesFoundEvent, &DownloadContext::AvatarChangesFoundEvent,
                    &DownloadContext::BackerChangesFoundEvent})
      e->remove(this);
    DownloadContext::dropInstance();
    // Undoes the build version a test may have set. It is static state, so it would otherwise leak
    // into the tests that run next in this process.
    DownloadContext::setBuildVersionForTesting(std::nullopt);
    CacheManager::setFreeSpaceSource(nullptr);
    data::UserInfo::setInstance(nullptr);
    engine::setWallClock(nullptr);
    EngineTest::TearDown();
    // The directory goes last, so whatever the engine's teardown still runs has it in place.
    dataDir.reset();
  }

  DownloadContext& registry() { return DownloadContext::instance(); }
  // The completion callback writes to a local, so it has to run before the call returns. Repeated
  // calls use the same "m1" by default and still take effect: the update compares entries and is
  // not skipped because the manifest's own MD5 is unchanged.
  void apply(const Manifest& m, const std::string& md5 = "m1") {
    bool completed = false;
    registry().updateDownloadableContent(m.build(), md5, [&] { completed = true; });
    EXPECT_TRUE(completed) << "the chain completes before it returns";
  }
  /// Puts a file in the cache as if it had been downloaded.
  void cacheFile(const std::string& name) {
    ASSERT_TRUE(cache->saveData("bytes", CacheManager::cacheDirectoryPath(), name, "tag"));
  }
  // Returns the events heard since the last call and leaves the list empty, so each check sees
  // only what its own step caused.
  std::vector<std::string> take() { return std::exchange(heard, {}); }
  static platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
  /// A fresh registry loaded from the store, as the next start makes it.
  std::shared_ptr<DownloadContext> reloaded() {
    // The new registry becomes the instance before it loads, so code that reaches for the instance
    // during load() finds this one. Event handlers, stored preferences and cached files all carry
    // over, as the static events and the store are not touched.
    auto next = std::make_shared<DownloadContext>();
    DownloadContext::setInstance(next);
    next->load();
    return next;
  }

  double now = kNow;
  std::unique_ptr<testsupport::TempDataDirectory> dataDir;
  // Owned by its game object, not by the fixture.
  CacheManager* cache = nullptr;
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(ManifestChainTest, FirstApplyRegistersEverythingSavesItAndAnnouncesIt) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1"), roomEntry("Sea Floor", "r2")};
  m.daubs = {daub(40, "d40"), daub(41, "d41")};
  m.avatars = {avatar(300, "a300")};
  m.backers = {backer(4, "b4")};
  auto manifest = m.build();
  // The fields from here on have no counterpart in the Manifest helper, so they are set on the
  // built response.
  manifest.privacyMd5 = "p1";
  manifest.inactiveThreshold = 7;
  manifest.lobbyParticleUrl = "https://content.example/particle.png";
  manifest.promo._msg = "Half price!";
  manifest.experiments = {Json{{"name", "bigger_buttons"}}};
  data::VIPTierContext tier;
  tier._vipPoints = 10;
  manifest.vipTiers = {tier};
  std::vector<data::UserInfo::UserInfoData> notified;
  // The handler refers to a local vector, so it is removed at the end of this test and not left to
  // the fixture.
  data::UserInfo::instance().UserInfoUpdatedEvent.add(this, [&](data::UserInfo::UserInfoData d) { notified.push_back(d); });

  // A null completion callback is accepted.
  registry().updateDownloadableContent(manifest, "m1", nullptr);

  // Rooms are announced first, then daubs, avatars and backers, with one event per kind however
  // many entries changed.
  EXPECT_EQ(take(), (std::vector<std::string>{"changes:Fresh rooms!", "daubs", "avatars", "backers"}));
  EXPECT_EQ(notified, std::vector<data::UserInfo::UserInfoData>{data::UserInfo::UserInfoData::ALL});
  // The stored value is the highest id of its list: daubs 40 and 41 give 41.
  EXPECT_EQ(prefs().getInt("NewestDaubId", -1), 41);
  EXPECT_EQ(prefs().getInt("NewestAvatarId", -1), 300);
  EXPECT_EQ(prefs().getInt("NewestBackerId", -1), 4);
  EXPECT_EQ(registry().locations().keys(), (std::vector<std::string>{"Moon Base", "Sea Floor"}));
  EXPECT_EQ(registry().contentMd5(), "m1");

  // Everything comes back at the next start, in the saved dictionary form.
  auto stored = platform::json::parse(prefs().getString("DownloadContext"));
  ASSERT_TRUE(stored);
  // A dictionary is saved as two parallel arrays, _keys and _values, in registration order.
  // Position i in one belongs to position i in the other.
  EXPECT_EQ((*stored)["_locations"]["_keys"], Json({"Moon Base", "Sea Floor"}));
  EXPECT_EQ((*stored)["_daubs"]["_keys"], Json({40, 41}));
  auto next = reloaded();
  EXPECT_EQ(next->locations().keys(), (std::vector<std::string>{"Moon Base", "Sea Floor"}));
  EXPECT_EQ(next->daubs().keys(), (std::vector<int>{40, 41}));
  // A cosmetic's file name is made from its kind and its id, so avatar 300 is "Avatar300".
  EXPECT_EQ(next->avatars().get(300)->fileName(), "Avatar300");
  EXPECT_EQ(next->backers().get(4)->md5(), "b4");
  EXPECT_EQ(next->locations().get("Sea Floor")->locationContext()->cardTicketCosts(), (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(next->privacyMd5(), "p1");
  EXPECT_EQ(next->inactiveThreshold(), 7);
  EXPECT_EQ(next->lobbyParticleURL(), "https://content.example/particle.png");
  EXPECT_EQ(next->promo().msg(), "Half price!");
  ASSERT_EQ(next->experiments().size(), 1u);
  ASSERT_EQ(next->vipTiers().size(), 1u);
  EXPECT_EQ(next->vipTiers()[0].vipPoints(), 10);
  EXPECT_EQ(next->contentMd5(), "m1");
  EXPECT_EQ(next->unityVersion(), DownloadContext::buildVersion());
  data::UserInfo::instance().UserInfoUpdatedEvent.remove(this);
}

TEST_F(ManifestChainTest, ReapplyingTheSameManifestChangesNothing) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1")};
  m.daubs = {daub(40, "d40")};
  m.avatars = {avatar(300, "a300")};
  apply(m);
  take();
  // With the key gone, any write by the second apply would bring it back. Its absence afterwards
  // proves that nothing was written.
  prefs().deleteKey("NewestDaubId");
  cacheFile("Moon Base");
  apply(m, "m2");
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(prefs().hasKey("NewestDaubId"));
  EXPECT_TRUE(cache->hasFile("Moon Base"));
  EXPECT_FALSE(registry().locations().get("Moon Base")->updated());
  // The manifest's MD5 is recorded even when no entry differs.
  EXPECT_EQ(registry().contentMd5(), "m2");
}

TEST_F(ManifestChainTest, ChangedRoomLosesItsCachedFilesAndIsMarkedUpdatedOnlyWhenItWasDownloaded) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1")};
  apply(m);
  cacheFile("Moon Base");
  cacheFile("Moon Base_Preview");
  take();

  // The name is unchanged and the MD5 goes from r1 to r2, which is what makes this a change and
  // not a new room.
  m.rooms = {roomEntry("Moon Base", "r2")};
  apply(m);
  EXPECT_EQ(take(), std::vector<std::string>{"changes:Fresh rooms!"});
  EXPECT_FALSE(cache->hasFile("Moon Base"));
  // The preview is a separate file named after the room, and it has to go along with the main one
  // or it would show the old look.
  EXPECT_FALSE(cache->hasFile("Moon Base_Preview"));
  auto updated = registry().locations().get("Moon Base");
  EXPECT_TRUE(updated->updated());
  EXPECT_EQ(updated->md5(), "r2");
  EXPECT_EQ(updated->updateText(), "New look for Moon Base!");

  // Changed again before the new version came down: nothing was on the device this time.
  m.rooms = {roomEntry("Moon Base", "r3")};
  apply(m);
  EXPECT_FALSE(registry().locations().get("Moon Base")->updated());
}

TEST_F(ManifestChainTest, RoomsLeavingTheManifestExpireWithTheirFiles) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1"), roomEntry("Sea Floor", "r2"), roomEntry("Jungle", "r3")};
  apply(m);
  cacheFile("Sea Floor");
  take();

  // Against the three registered rooms, Moon Base is unchanged, Volcano is new, and Sea Floor and
  // Jungle are missing.
  m.rooms = {roomEntry("Moon Base", "r1"), roomEntry("Volcano", "r4")};
  m.updateText = "Rooms moved!";
  apply(m);
  // Expiries come one per room in registry order, before the single change event. Jungle had no
  // cached file and expires just the same.
  EXPECT_EQ(take(), (std::vector<std::string>{"expired:Sea Floor", "expired:Jungle", "changes:Rooms moved!"}));
  EXPECT_FALSE(cache->hasFile("Sea Floor"));
  EXPECT_EQ(registry().locations().keys(), (std::vector<std::string>{"Moon Base", "Volcano"}));

  // An empty list expires every room.
  m.rooms.clear();
  apply(m);
  EXPECT_EQ(take(), (std::vector<std::string>{"expired:Moon Base", "expired:Volcano", "changes:Rooms moved!"}));
  EXPECT_TRUE(registry().locations().empty());
}

TEST_F(ManifestChainTest, ExpiryTimes) {
  Manifest m;
  // One deadline lies an hour behind the clock, one an hour ahead, and one is negative.
  m.rooms = {roomEntry("Old News", "r1", kNow - kHour), roomEntry("Until Tonight", "r2", kNow + kHour),
             roomEntry("Forever", "r3", -5)};
  apply(m);
  // A new room that has already expired is neither registered nor a change by itself.
  EXPECT_EQ(registry().locations().keys(), (std::vector<std::string>{"Until Tonight", "Forever"}));
  // At -5 the room counts as limited in time yet never expires, so the two questions have separate
  // answers. Only the default context is unlimited.
  auto forever = registry().locations().get("Forever");
  EXPECT_TRUE(forever->isLimitedTime());
  EXPECT_FALSE(forever->isExpired());
  // Zero is a real time, the epoch itself, and so lies in the past.
  content::DownloadableContext zero;
  zero.setExpiration(0);
  EXPECT_TRUE(zero.isExpired());
  EXPECT_FALSE(content::DownloadableContext().isLimitedTime());

  take();
  // The deadline was kNow plus one hour, so it is now an hour old. No manifest is applied here:
  // loading the registry finds the expiry and raises the event by itself.
  now = kNow + 2 * kHour;
  auto next = reloaded();
  EXPECT_EQ(take(), std::vector<std::string>{"expired:Until Tonight"});
  EXPECT_EQ(next->locations().keys(), std::vector<std::string>{"Forever"});
  // The removal was saved: the start after that finds the same.
  EXPECT_EQ(reloaded()->locations().keys(), std::vector<std::string>{"Forever"});
}

TEST_F(ManifestChainTest, CosmeticsAreReplacedByIdAppendedAndNeverDropped) {
  Manifest m;
  m.daubs = {daub(40, "d40"), daub(41, "d41")};
  m.avatars = {avatar(300, "a300")};
  apply(m);
  cacheFile("Daub40");
  cacheFile("Daub41");
  take();
  // No id in this test is 7, so any rewrite of the key would show.
  prefs().setInt("NewestDaubId", 7);

  // Only an MD5 changes: the old package goes, the event fires, the newest id stays.
  m.daubs = {daub(40, "d40b")};
  // An empty avatar list removes nothing and raises no event. Rooms behave differently, where an
  // empty list expires them all.
  m.avatars = {};
  apply(m);
  EXPECT_EQ(take(), std::vector<std::string>{"daubs"});
  EXPECT_EQ(prefs().getInt("NewestDaubId", -1), 7);
  EXPECT_FALSE(cache->hasFile("Daub40"));
  EXPECT_TRUE(cache->hasFile("Daub41"));
  EXPECT_EQ(registry().daubs().keys(), (std::vector<int>{40, 41}));
  EXPECT_EQ(registry().avatars().keys(), std::vector<int>{300});

  // Daub 42 is listed first but is appended after 40 and 41, because known ids keep their places.
  // Daub 40 has the same MD5 as before, so 42 alone causes the event.
  m.daubs = {daub(42, "d42"), daub(40, "d40b")};
  apply(m);
  EXPECT_EQ(take(), std::vector<std::string>{"daubs"});
  EXPECT_EQ(prefs().getInt("NewestDaubId", -1), 42);
  EXPECT_EQ(registry().daubs().keys(), (std::vector<int>{40, 41, 42}));
}

TEST_F(ManifestChainTest, BadEntriesAreLeftOutAndTheRestIsApplied) {
  Manifest good;
  good.rooms = {roomEntry("Moon Base", "r1")};
  apply(good);
  take();

  // The new MD5 would normally replace the installed r1, but the costs are a string and the record
  // cannot be read.
  Json brokenMoonBase = roomEntry("Moon Base", "r9");
  brokenMoonBase["_locationContext"]["_cardTicketCosts"] = "lots";
  Json noRecord = roomEntry("Ghost", "g");
  noRecord.erase("_locationContext");
  Json wrongType = roomEntry("Typo", "t");
  wrongType["_md5"] = 5;
  Json noCosts = roomEntry("Free Lunch", "f");
  // An empty list has the right type but is still refused: a room needs card costs.
  noCosts["_locationContext"]["_cardTicketCosts"] = Json::array();
  Json unknownCategory = daub(43, "d43");
  unknownCategory["_daubContext"]["_category"] = 9;
  Json unknownMethod = avatar(301, "a301");
  unknownMethod["_avatarContext"]["_obtainMethod"] = 42;

  Manifest bad;
  // Names become file names, so parent paths, leading dots and slashes are refused, and so is a
  // time as large as 1e300. Of two entries named Twice the first is kept, with t1. It is the only
  // one of the twelve that is registered.
  bad.rooms = {Json("not a room"), Json(nullptr), noRecord, wrongType, noCosts, brokenMoonBase,
               roomEntry("../../prefs.sqlite", "x"), roomEntry(".hidden", "x"), roomEntry("Cache/inside", "x"),
               roomEntry("Far Future", "x", 1e300), roomEntry("Twice", "t1"), roomEntry("Twice", "t2")};
  // Only the first daub 44 survives. The others have a negative id, an unknown category, a
  // repeated id, or are no object at all.
  bad.daubs = {daub(-3, "neg"), unknownCategory, daub(44, "d44"), daub(44, "d44again"), Json(17)};
  bad.avatars = {unknownMethod, avatar(-1, "neg")};
  std::vector<std::string> logged;
  // The sink refers to a local, so it is reset right after the apply.
  engine::Log::setSink([&](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
  apply(bad);
  engine::Log::setSink(nullptr);

  // The server still names the broken Moon Base: its installed version stays as it was.
  EXPECT_EQ(registry().locations().keys(), (std::vector<std::string>{"Moon Base", "Twice"}));
  EXPECT_EQ(registry().locations().get("Moon Base")->md5(), "r1");
  EXPECT_EQ(registry().locations().get("Twice")->md5(), "t1");
  EXPECT_EQ(registry().daubs().keys(), std::vector<int>{44});
  EXPECT_EQ(registry().daubs().get(44)->md5(), "d44");
  EXPECT_TRUE(registry().avatars().empty());
  // The avatar event is absent because neither avatar entry was accepted.
  EXPECT_EQ(take(), (std::vector<std::string>{"changes:Fresh rooms!", "daubs"}));
  EXPECT_GE(logged.size(), 15u) << "every entry left out is logged";
}

TEST_F(ManifestChainTest, HugeManifestIsCutAtItsBound) {
  Manifest m;
  // The ids run from 40 to 12039. The first 10000 are kept, so the last one registered is 10039.
  for (int i = 0; i < 12000; ++i) m.daubs.push_back(daub(40 + i, "d"));
  apply(m);
  EXPECT_EQ(registry().daubs().size(), 10000u);
  // The newest id is taken from the kept entries, not from the whole list, or it would be 12039.
  EXPECT_EQ(prefs().getInt("NewestDaubId", -1), 40 + 9999);
  EXPECT_EQ(reloaded()->daubs().size(), 10000u);
}

TEST_F(ManifestChainTest, AnotherBuildClearsTheCacheButKeepsTheRegistry) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1")};
  apply(m);
  cacheFile("Moon Base");
  ASSERT_TRUE(registry().locations().get("Moon Base")->downloaded());

  EXPECT_TRUE(reloaded()->locations().get("Moon Base")->downloaded()) << "the same build keeps the cache";
  // The stored registry still carries the earlier version, so the next load sees a mismatch and
  // empties the cache.
  DownloadContext::setBuildVersionForTesting("next-build");
  auto next = reloaded();
  ASSERT_TRUE(next->locations().contains("Moon Base"));
  // The room's entry survives, but downloaded() follows the file, which is gone.
  EXPECT_FALSE(next->locations().get("Moon Base")->downloaded());
  EXPECT_FALSE(cache->hasFile("Moon Base"));
  next->save();
  EXPECT_EQ(reloaded()->unityVersion(), "next-build");
}

TEST_F(ManifestChainTest, DamagedStoredRegistry) {
  Manifest m;
  m.rooms = {roomEntry("Moon Base", "r1"), roomEntry("Sea Floor", "r2")};
  m.daubs = {daub(40, "d40")};
  apply(m);
  cacheFile("Moon Base");
  auto stored = *platform::json::parse(prefs().getString("DownloadContext"));

  // One damaged entry and one mistyped field cost only themselves.
  stored["_locations"]["_values"][1]["_locationContext"] = "gone";
  stored["_inactiveThreshold"] = "seven";
  prefs().setString("DownloadContext", stored.dump());
  auto next = reloaded();
  EXPECT_EQ(next->locations().keys(), std::vector<std::string>{"Moon Base"});
  EXPECT_EQ(next->daubs().keys(), std::vector<int>{40});
  // Partial damage leaves the rest of the record readable, so it does not count as a reason to
  // empty the cache.
  EXPECT_TRUE(cache->hasFile("Moon Base"));

  // Text that is not a record at all: an empty registry and an emptied cache, never a crash.
  for (const char* text : {"{not json", "[1, 2]", ""}) {
    // The file is put back on each round, because the round before removed it.
    cacheFile("Moon Base");
    prefs().setString("DownloadContext", text);
    EXPECT_TRUE(reloaded()->locations().empty()) << text;
    EXPECT_FALSE(cache->hasFile("Moon Base")) << text;
  }
}

TEST_F(ManifestChainTest, MissingManifestAppliesNothingAndKeepsTheOldMd5) {
  // An empty manifest is still a manifest, so its MD5 is recorded. The missing one below runs its
  // callback but leaves that MD5 alone.
  apply(Manifest{}, "m1");
  bool completed = false;
  registry().updateDownloadableContent(std::nullopt, "m2", [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(registry().contentMd5(), "m1");
}

TEST_F(ManifestChainTest, DownloadedCosmeticsReportTheirDescriptorAndMissingPackage) {
  content::DownloadManager catalogue;
  Manifest m;
  // The id equals the current list size, which is the next free place. The daub list keeps index
  // equal to id, so the merge appends this one and back() finds it.
  m.daubs = {daub(static_cast<int>(catalogue.daubbers().size()), "dn")};
  m.avatars = {avatar(300, "a300")};
  apply(m);
  // Applying the manifest only fills the registry. This call brings the entries into the
  // catalogue.
  catalogue.initDownloadedContent();
  auto& downloaded = catalogue.daubbers().back();
  EXPECT_TRUE(downloaded->missingDownload());
  EXPECT_FALSE(downloaded->isExpired());
  ASSERT_TRUE(downloaded->downloadableDaubContext());
  // Nothing is merged again after this, so missingDownload() has to look at the cache on each
  // call.
  cacheFile(downloaded->downloadableDaubContext()->fileName());
  EXPECT_FALSE(downloaded->missingDownload());
  EXPECT_TRUE(catalogue.avatars().at(300)->missingDownload());
  EXPECT_FALSE(catalogue.daubbers().front()->missingDownload()) << "built-in content is never missing";
}
