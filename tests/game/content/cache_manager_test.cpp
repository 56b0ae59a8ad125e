/*
 * Drives the file cache over real HTTP against a loopback store and compares three views of the
 * result: the cache's own answers, the files and index on disk, and the store's request count.
 * Packages and images are put into the store, fetched through the cache while frames run, then
 * checked. Failures come from the store (bad tag, short body, error status, stall) or from an
 * obstacle on disk. The last two tests go one level up, to the lobby's banner and particles, which
 * read their addresses from a saved download state and must find nothing cached from the round
 * before.
 */
#include "game/content/cache_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "game/content/asset_package.h"
#include "game/content/download_context.h"
#include "game/content/plain_name.h"
#include "game/events/event_manager.h"
#include "game/shell/lobby_banner.h"
#include "game/shell/lobby_layout.h"
#include "game/shell/main_lobby.h"
#include "platform/crypto/md5.h"
#include "tests/game/content/cache_fixture.h"

namespace content = com::ostrevan::content;
namespace fs = std::filesystem;
using content::CacheManager;
using contentfixtures::ContentStore;

namespace {

// A file that cannot be opened gives an empty string instead of an error, so compare the result
// with content known not to be empty.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds a blocking download and a path builder to the cache fixture. The path builder never asks
// the cache about a file, so a test can check the disk separately from the index.
class FileCache : public contentfixtures::CacheTest {
 protected:
  // Downloads a package through the cache and waits for its outcome: 1 stored, -1 failed, 0 none.
  int download(const std::string& fileName, const std::string& path, const std::string& md5,
               std::optional<double> timeout = std::nullopt) {
    int outcome = 0;
    CacheManager::PackageDownload d;
    d.fileName = fileName;
    d.url = store.url(path);
    // This value is recorded as the file's version and is not compared with the body: tests pass
    // "v1" and still expect a stored file. The body is checked against the entity tag that the
    // store sends.
    d.md5 = md5;
    d.timeoutSeconds = timeout;
    auto request = cache->downloadPackage(d, [&] { outcome = 1; }, [&] { outcome = -1; });
    // No request means that no callback will come, so waiting would only use up the time limit.
    // The caller also gets 0 when neither callback arrives within runUntil's five seconds.
    if (!request) return 0;
    runUntil([&] { return outcome != 0; });
    return outcome;
  }
  fs::path cached(const std::string& name) const { return CacheManager::cacheDirectoryPath() / name; }
};

// Follows a room through the whole path: a request that is returned unsent, the send, the stored
// file and its index entry, the opened package, and a second call that has nothing to do.
TEST_F(FileCache, RoomPackageIsDownloadedVerifiedIndexedAndOpened) {
  const std::string body = contentfixtures::roomPackage(data->path(), "Candy Land", 1);
  ASSERT_FALSE(body.empty());
  const std::string md5 = platform::crypto::md5Hex(body);
  store.put("/rooms/candy.pkg", body);

  bool completed = false;
  auto request = cache->downloadLevel("Candy Land", store.url("/rooms/candy.pkg"), md5, [&] { completed = true; });
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->isSent()) << "a room's request waits for the progress popup to send it";
  EXPECT_EQ(request->request().timeout, 600.0);
  // downloadLevel only prepares the request. Without this call the store would never be asked and
  // the wait would run out.
  request->send();
  runUntil([&] { return completed; });
  ASSERT_TRUE(completed);

  EXPECT_TRUE(cache->hasFile("Candy Land"));
  EXPECT_EQ(cache->getFileMd5("Candy Land"), md5);
  EXPECT_EQ(slurp(cached("Candy Land")), body);
  auto pkg = content::AssetPackage::open(cached("Candy Land"));
  ASSERT_TRUE(pkg);
  EXPECT_TRUE(pkg->find("Background.prefab"));

  // The index on disk, in its documented form.
  auto index = platform::json::parse(slurp(CacheManager::cachePath()));
  ASSERT_TRUE(index);
  // The index keeps its entries as two parallel arrays: the value at position n belongs to the key
  // at position n. With one room stored, both checks look at position 0.
  EXPECT_EQ((*index)["_items"]["_keys"], platform::json::Json::array({"Candy Land"}));
  const auto& entry = (*index)["_items"]["_values"][0];
  EXPECT_EQ(entry["_fileName"], "Candy Land");
  EXPECT_EQ(entry["_md5"], md5);
  EXPECT_EQ(entry["_fileSize"], body.size());

  // Current now: no second download.
  EXPECT_FALSE(cache->downloadLevel("Candy Land", store.url("/rooms/candy.pkg"), md5, nullptr));
  // The recorded MD5 equals the requested one, so the call above returned no request. The count
  // shows that nothing was sent behind the caller's back either.
  EXPECT_EQ(store.requestsFor("/rooms/candy.pkg"), 1u);
  EXPECT_EQ(dialog(), nullptr);
}

// A good version "v1" is stored first, then each kind of failure tries to replace it with "v2".
// After each attempt the entry, the file's bytes and the whole index text must still be those of
// "v1".
TEST_F(FileCache, AFailedDownloadLeavesTheCacheAsItWas) {
  const std::string oldBody = contentfixtures::cosmeticPackage(data->path(), "Avatar3", 1);
  const std::string newBody = contentfixtures::cosmeticPackage(data->path(), "Avatar3", 2);
  store.put("/old", oldBody);
  ASSERT_EQ(download("Avatar3", "/old", "v1"), 1);
  const std::string indexBefore = slurp(CacheManager::cachePath());

  // The wrong-MD5 case serves the complete new body under a tag of 32 letters a, so only the
  // comparison with the tag can refuse it. The truncated case promises the full length and sends
  // half. The time-out case stalls the reply and gives the client 0.3 seconds, well within
  // runUntil's five.
  struct Case {
    const char* what;
    ContentStore::File file;
    std::optional<double> timeout;
  } cases[] = {
      {"wrong MD5", {newBody, std::string(32, 'a')}, {}},
      {"truncated body", {newBody, "", 200, static_cast<long>(newBody.size() / 2)}, {}},
      {"error status", {"<html>oops</html>", "", 500}, {}},
      {"not found", {"", "", 404}, {}},
      {"time-out", {newBody, "", 200, -1, true}, 0.3},
  };
  for (const auto& c : cases) {
    store.put("/new", c.file);
    // Asking for "v2" is what makes a premature index update visible: the next check would then
    // read "v2" instead of "v1".
    EXPECT_EQ(download("Avatar3", "/new", "v2", c.timeout), -1) << c.what;
    EXPECT_EQ(cache->getFileMd5("Avatar3"), "v1") << c.what;
    EXPECT_EQ(slurp(cached("Avatar3")), oldBody) << c.what;
    EXPECT_EQ(slurp(CacheManager::cachePath()), indexBefore) << c.what;
    // A default directory_iterator is the end iterator, so false here means that the folder is not
    // empty. The count below then shows that the old file is the only one, with no partial
    // download beside it.
    EXPECT_EQ(fs::directory_iterator(CacheManager::cacheDirectoryPath()) == fs::directory_iterator(), false);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(CacheManager::cacheDirectoryPath())) ++files;
    EXPECT_EQ(files, 1u) << c.what << ": nothing is left behind";
  }
}

// The download itself succeeds; only the last step fails. The folder in the way has a child, so a
// plain remove could not clear it. As nothing was stored before in this fresh data directory, a
// failed write must leave no index file at all.
TEST_F(FileCache, AFileThatCannotBeWrittenCountsAsAFailedDownload) {
  const std::string body = contentfixtures::cosmeticPackage(data->path(), "Daub4", 4);
  store.put("/daub", body);
  // A folder in the file's place: the move into place fails as on a full or broken disk.
  fs::create_directories(cached("Daub4") / "in the way");
  EXPECT_EQ(download("Daub4", "/daub", "v1"), -1);
  EXPECT_FALSE(cache->hasFile("Daub4"));
  EXPECT_FALSE(fs::exists(CacheManager::cachePath()));
}

TEST_F(FileCache, ARoomDownloadThatFailsShowsTheDialogNamingTheRoom) {
  store.put("/broken", ContentStore::File{"x", std::string(32, '0')});
  // The null callback is the one for completion. The failure comes out through the dialog, which
  // the test therefore polls for. The served tag is not the MD5 of "x", so the check after the
  // transfer fails.
  auto request = cache->downloadLevel("Candy Land", store.url("/broken"), "v1", nullptr);
  ASSERT_TRUE(request);
  request->send();
  runUntil([&] { return dialog() != nullptr; });
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialogText(dialog()->titleText), "UH OH!");
  EXPECT_NE(dialogText(dialog()->messageText).find("<color=yellow>Candy Land</color>"), std::string::npos);
  EXPECT_FALSE(cache->hasFile("Candy Land"));
}

TEST_F(FileCache, ARestartFindsEveryIndexedFile) {
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Backer" + std::to_string(i);
    store.put("/" + name, contentfixtures::cosmeticPackage(data->path(), name, i));
    ASSERT_EQ(download(name, "/" + name, "md5-" + std::to_string(i)), 1);
  }
  restartCache();
  // instance() must name the new component, since code that goes through the singleton would
  // otherwise still reach the destroyed one.
  ASSERT_EQ(CacheManager::instance(), cache);
  EXPECT_EQ(cache->items().keys(), (std::vector<std::string>{"Backer0", "Backer1", "Backer2"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cache->getFileMd5("Backer" + std::to_string(i)), "md5-" + std::to_string(i));
    EXPECT_TRUE(content::AssetPackage::open(cached("Backer" + std::to_string(i))));
  }
}

// The three texts are broken JSON, a name that leads out of the cache folder, and two keys with
// only one value. The last one shows that an index is refused as a whole: the pair for "a" would
// fit by itself, yet no item is kept.
TEST_F(FileCache, AnUnreadableOrForeignIndexIsIgnored) {
  for (const char* text : {"{not json", R"({"_items":{"_keys":["../../x"],"_values":[{"_fileName":"../../x"}]}})",
                           R"({"_items":{"_keys":["a","b"],"_values":[{"_fileName":"a"}]}})"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // new cache component reads it.
    std::ofstream(CacheManager::cachePath()) << text;
    restartCache();
    EXPECT_EQ(cache->items().size(), 0u) << text;
  }
}

TEST_F(FileCache, ClearEmptiesFolderIndexAndRegistryKey) {
  store.put("/a", contentfixtures::cosmeticPackage(data->path(), "Avatar1", 1));
  ASSERT_EQ(download("Avatar1", "/a", "v"), 1);
  // Set by hand because this test creates no download state. Without the key in place, the check
  // that clear removes it would prove nothing.
  platform::PreferenceStore::instance().setString("DownloadContext", "{}");
  cache->clear();
  // The folder itself must survive, emptied. The index lies outside it and so needs its own check.
  EXPECT_TRUE(fs::is_directory(CacheManager::cacheDirectoryPath()));
  EXPECT_TRUE(fs::is_empty(CacheManager::cacheDirectoryPath()));
  EXPECT_FALSE(fs::exists(CacheManager::cachePath()));
  EXPECT_FALSE(platform::PreferenceStore::instance().hasKey("DownloadContext"));
  EXPECT_FALSE(cache->hasFile("Avatar1"));
  EXPECT_EQ(CacheManager::cachePath().parent_path(), data->path()) << "the index lies beside the folder";
}

// The names cover a step to the parent, an absolute path, a subfolder, a leading dot and an empty
// name. Both ways into the folder, download and direct save, must refuse each of them.
TEST_F(FileCache, NamesThatAreNotPlainNeverBecomeFiles) {
  store.put("/x", "bytes");
  for (const char* bad : {"../escape", "/etc/x", "a/b", ".hidden", ""}) {
    CacheManager::PackageDownload d;
    d.fileName = bad;
    d.url = store.url("/x");
    EXPECT_FALSE(cache->downloadPackage(d, nullptr, nullptr)) << bad;
    EXPECT_FALSE(cache->saveData("bytes", CacheManager::cacheDirectoryPath(), bad, "t")) << bad;
  }
  // Here the name is acceptable and the folder is not: the data directory is the parent of the
  // cache folder.
  EXPECT_FALSE(cache->saveData("bytes", data->path(), "outside", "t")) << "only the cache folder is written";
  EXPECT_EQ(cache->items().size(), 0u);
  // Zero requests shows that a bad name is refused before any network traffic, not after the bytes
  // have arrived.
  EXPECT_EQ(store.requestsFor("/x"), 0u);
}

// The limit is inclusive: 50 passes and 49 fails. One failure lowers a flag, and from then on the
// answer is no without measuring, even with 5000 free. Going into pause does not raise the flag;
// only the return from it does, after which 5000 is measured and passes.
TEST_F(FileCache, TheFreeSpaceRuleHoldsItsNoUntilTheGameResumes) {
  freeMegabytes = 50;
  EXPECT_TRUE(cache->hasMinimumRequiredDiskSpace());
  freeMegabytes = 49;
  EXPECT_FALSE(cache->hasMinimumRequiredDiskSpace());
  freeMegabytes = 5000;
  EXPECT_FALSE(cache->hasMinimumRequiredDiskSpace()) << "no new measurement while the flag is down";
  engine::Engine::sendApplicationPause(true);
  EXPECT_FALSE(cache->hasMinimumRequiredDiskSpace());
  engine::Engine::sendApplicationPause(false);
  EXPECT_TRUE(cache->hasMinimumRequiredDiskSpace());
  // With no measurement the value falls back to 50, which is exactly the limit, so a device that
  // cannot report its space is not blocked.
  freeMegabytes = std::nullopt;
  EXPECT_EQ(cache->currentDiskSpaceMegabytes(), 50) << "a failed measurement counts as 50";
  EXPECT_TRUE(cache->hasMinimumRequiredDiskSpace());
}

TEST_F(FileCache, TooLittleSpaceShowsTheDialogWithTheMeasuredSpace) {
  freeMegabytes = 40;
  EXPECT_FALSE(cache->hasMinimumRequiredDiskSpace());
  // The argument is the noun placed in the sentence, here "download this level!". The 40 in the
  // expected text is the faked measurement and the 50 is the required minimum.
  CacheManager::showNotEnoughSpaceMessage("level");
  tick(5);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialogText(dialog()->titleText), "UH OH ):");
  EXPECT_EQ(dialogText(dialog()->messageText),
            "<b>\nLooks like you don't have enough space on your device to download this level!\n<color=yellow> "
            "<size=+50>You need at least 50<sub>MB!</sub></size></color>\n <color=#FFC733FF><size=+15>You only "
            "have 40<sub>MB</sub> right now..</size></color>\n\n<color=#04FFEAFF>Please clear up some space and "
            "try again!</color>");
  EXPECT_EQ(dialogText(dialog()->confirmText), "GOT IT!");
}

TEST_F(FileCache, ImagesByAddressComeFromMemoryTheSecondTime) {
  const std::string png = contentfixtures::pngBytes(contentfixtures::drawPicture(20, {1, 2, 3, 255}, 0));
  store.put("/icon.png", png);
  // The empty address already accounts for one call, made before getTextureByUrl returned, so the
  // wait for the real picture below ends at two.
  int calls = 0;
  content::TexturePtr got;
  cache->getTextureByUrl("", [&](content::TexturePtr t) {
    ++calls;
    got = t;
  });
  EXPECT_EQ(calls, 1) << "an empty address answers at once";
  EXPECT_EQ(got, nullptr);

  cache->getTextureByUrl(store.url("/icon.png"), [&](content::TexturePtr t) {
    ++calls;
    got = t;
  });
  runUntil([&] { return calls == 2; });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 20);
  // The call gave no file name, so the cache derives one from the address. The test uses the same
  // function to find the entry.
  const std::string file = content::fileNameForUrl(store.url("/icon.png"));
  EXPECT_TRUE(cache->hasFile(file));
  fs::remove(cached(file));  // the second answer must not need the disk
  content::TexturePtr again;
  // No frames run between this call and the check, so the answer has to come before the call
  // returns. Equality of the pointers shows that it is the same texture and not a second decoding.
  cache->getTextureByUrl(store.url("/icon.png"), [&](content::TexturePtr t) { again = t; });
  EXPECT_EQ(again, got);
  EXPECT_EQ(store.requestsFor("/icon.png"), 1u);
}

TEST_F(FileCache, ABrokenImageIsDeletedAndReplacedByABlankOne) {
  // The store tags these bytes with their own MD5, so the download passes its check and only the
  // decoding fails.
  store.put("/broken.png", "these bytes are no picture");
  struct Case {
    bool useBlank;
    bool expectImage;
  } cases[] = {{true, true}, {false, false}};
  // Both rounds use the same address and the same explicit name "Broken", so the second also
  // depends on the first having left nothing behind. With useBlank the callback gets a picture one
  // pixel wide marked blank; without it, a null pointer. The callback comes in both cases.
  for (const auto& c : cases) {
    bool answered = false;
    content::TexturePtr got;
    cache->getTextureByUrl(store.url("/broken.png"), [&](content::TexturePtr t) {
      answered = true;
      got = t;
    }, "Broken", c.useBlank);
    runUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_EQ(got != nullptr, c.expectImage);
    if (got) {
      EXPECT_TRUE(got->blank);
      EXPECT_EQ(got->width, 1);
    }
    EXPECT_FALSE(cache->hasFile("Broken"));
    EXPECT_FALSE(fs::exists(cached("Broken")));
  }
}

TEST_F(FileCache, SavedTexturesAndDeletionByKind) {
  engine::render::Bitmap bm(8, 8, {10, 20, 30, 255});
  ASSERT_TRUE(cache->saveTexture(bm, "b_3.png", "blur"));
  auto t = cache->getTexture("b_3.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 8);
  EXPECT_FALSE(t->blank);

  // A room owns four entries: its package under the plain name and three pictures with the
  // suffixes _Preview, _Title and _Postcard. deleteLevel takes only the room's name and must
  // remove all four, leaving the unrelated b_3.png.
  for (const char* name : {"Candy Land", "Candy Land_Preview", "Candy Land_Title", "Candy Land_Postcard"})
    ASSERT_TRUE(cache->saveData("x", CacheManager::cacheDirectoryPath(), name, "m"));
  cache->deleteLevel("Candy Land");
  EXPECT_EQ(cache->items().keys(), std::vector<std::string>{"b_3.png"});
  // Deleting a name that was never stored must do nothing, and in particular must not disturb the
  // remaining file.
  cache->deleteData(CacheManager::cacheDirectoryPath(), "never there");
  EXPECT_TRUE(fs::exists(cached("b_3.png")));
}

}  // namespace

// Each round saves a banner record to the preferences, loads it as the download state and lets a
// banner built by hand fetch its picture. A broken picture still has to end in a visible banner,
// with the neutral sprite.
TEST_F(FileCache, TheLobbyBannerTakesItsPictureFromTheSavedRecordsAddress) {
  store.put("/banner.png", contentfixtures::pngBytes(contentfixtures::drawPicture(40, {200, 40, 90, 255}, 0)));
  store.put("/broken.png", "these bytes are no picture");
  struct Case {
    const char* path;
    bool neutral;  // a broken picture shows the banner's neutral drawing
  } cases[] = {{"/banner.png", false}, {"/broken.png", true}};
  for (const auto& c : cases) {
    // The saved download state keeps the banner record with its serialised field names.
    auto registry = std::make_shared<content::DownloadContext>();
    // Must come before load, which reads this key. The click action 1 saved here comes back as
    // GO_TO_LOCATION below.
    platform::PreferenceStore::instance().setString(
        content::DownloadContext::PLAYER_PREF_KEY,
        platform::json::Json{{"_lobbyBanner", {{"_url", store.url(c.path)}, {"_clickAction", 1}, {"_locationIndex", 3}}}}.dump());
    registry->load();
    content::DownloadContext::setInstance(registry);
    // Without this the second round could be answered with the first round's good picture and
    // never ask for the broken one.
    cache->deleteLobbyBannerTexture();

    auto context = com::ostrevan::system::LobbyBanner::savedBannerContext();
    EXPECT_EQ(context.clickAction(), com::ostrevan::system::LobbyBannerContext::ClickAction::GO_TO_LOCATION);
    EXPECT_EQ(context.locationIndex(), 3);
    engine::GameObject* object = engine::GameObject::create("LobbyBanner");
    engine::GameObject* picture = engine::GameObject::create("Picture", object);
    auto* pictureImage = picture->addComponent<engine::ui::Image>();
    auto* banner = object->addComponent<com::ostrevan::system::LobbyBanner>();
    // The test builds the objects itself, so it also has to connect the banner to its root and
    // picture before init uses them.
    banner->_mainRect = object;
    banner->_bannerImage = picture;
    banner->init(context);
    EXPECT_FALSE(object->activeSelf()) << "hidden until the picture arrives";
    // hasBanner becomes true for a broken picture as well, so one wait serves both cases and the
    // sprite tells them apart.
    runUntil([&] { return banner->hasBanner(); });
    ASSERT_TRUE(banner->hasBanner()) << c.path;
    EXPECT_TRUE(object->activeSelf());
    if (c.neutral) EXPECT_EQ(pictureImage->sprite(), com::ostrevan::system::LobbyBanner::NEUTRAL_SPRITE);
    else EXPECT_NE(pictureImage->sprite(), com::ostrevan::system::LobbyBanner::NEUTRAL_SPRITE);
    EXPECT_FALSE(pictureImage->sprite().empty());
    engine::destroy(object);
  }
  content::DownloadContext::dropInstance();
}

TEST_F(FileCache, TheLobbyParticlesShowOnceTheirPictureArrivesAndNotBefore) {
  store.put("/sparkle.png", contentfixtures::pngBytes(contentfixtures::drawPicture(16, {255, 255, 255, 255}, 0)));
  struct Case {
    const char* url;  // empty: the manifest names no particle picture
    bool shown;
  } cases[] = {{"", false}, {"/sparkle.png", true}};
  for (const auto& c : cases) {
    auto registry = std::make_shared<content::DownloadContext>();
    // The first round stores the key with an empty address instead of leaving the key out.
    platform::PreferenceStore::instance().setString(
        content::DownloadContext::PLAYER_PREF_KEY,
        platform::json::Json{{"_lobbyParticleURL", *c.url ? store.url(c.url) : std::string()}}.dump());
    registry->load();
    content::DownloadContext::setInstance(registry);
    cache->deleteLobbyParticleTexture();

    auto* lobby = com::ostrevan::system::buildMainLobby();
    lobby->init({}, false, false);
    // Something that must not happen has no event to wait for, so the negative case runs frames
    // for its full 300 ms. The positive case stops as soon as the particles are ready, with 5000
    // ms as the limit.
    runUntil([&] { return lobby->particlesInitialized(); }, std::chrono::milliseconds(c.shown ? 5000 : 300));
    EXPECT_EQ(lobby->particlesInitialized(), c.shown) << c.url;
    EXPECT_EQ(lobby->_lobbyParticles->activeSelf(), c.shown) << c.url;
    // The cached texture is dereferenced, so this is read only in the round that downloads one.
    // Equal sprite names tie the particles to the cached picture.
    if (c.shown)
      EXPECT_EQ(lobby->_lobbyParticleSystem->sprite,
                cache->getTexture(CacheManager::LOBBY_PARTICLE_FILENAME)->spriteName);
    engine::destroy(lobby->gameObject());
    tick(1);
  }
  com::ostrevan::events::EventManager::dropInstance();
  content::DownloadContext::dropInstance();
}
