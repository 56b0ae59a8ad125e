/*
 * Exercises the manager that opens packages by name under a root folder and hands out their assets
 * by type. A first request starts an open that needs a frame to finish, and requests made
 * meanwhile wait for that same open; once it is done, callers are answered inside the call. The
 * tests therefore turn on when tick runs: what is checked before it shows the waiting state, what
 * follows shows the result. Failure, a wrong type and an unload while opening all reach the caller
 * as a null pointer.
 */
#include "game/content/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/render/sprite_registry.h"
#include "tests/game/content/content_fixtures.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace content = com::ostrevan::content;
namespace fs = std::filesystem;
using content::AssetBundleManager;
using content::PackageImage;
using content::PackageRecord;

namespace {

class AssetPackages : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture has to be ready before a game object can be created.
    EngineTest::SetUp();
    manager = engine::GameObject::create("AssetBundleManager")->addComponent<AssetBundleManager>();
    fs::create_directories(dir / "Cache");
    contentfixtures::roomPackage(dir.path(), "room-src", 3);
    // The package sits in the cache without an extension, so the requested name, Cache/Candy Land,
    // is its exact path below the root.
    fs::rename(dir / "room-src.pkg", dir / "Cache" / "Candy Land");
  }
  testsupport::TempDir dir;
  AssetBundleManager* manager = nullptr;
};

TEST_F(AssetPackages, ThreeRequestsWhileOpeningOpenThePackageOnceAndAnswerInTheGivenOrder) {
  std::vector<std::string> answers;
  auto ask = [&](const std::string& who) {
    // who is captured by value because the callback runs in a later frame, when ask has long
    // returned; answers outlives the ticks and can be held by reference.
    manager->loadBundleAsset<PackageImage>("Cache/Candy Land", dir.path(), "Background.prefab",
                                           [&answers, who](std::shared_ptr<const PackageImage> image) {
                                             answers.push_back(who + (image ? "+" : "-"));
                                           });
  };
  ask("first");
  ask("second");
  ask("third");
  EXPECT_TRUE(answers.empty()) << "opening takes a frame";
  EXPECT_TRUE(manager->isLoading("Cache/Candy Land"));
  tick(2);
  // The caller that started the open is answered first and the waiting ones from last to first, so
  // third comes before second.
  EXPECT_EQ(answers, (std::vector<std::string>{"first+", "third+", "second+"}));
  EXPECT_EQ(manager->openCount(), 1);
  EXPECT_FALSE(manager->isLoading("Cache/Candy Land"));
}

TEST_F(AssetPackages, AnOpenPackageAnswersBeforeTheCallReturnsWithAssetsByType) {
  // A null callback is allowed: this call only opens the package ahead of the requests below.
  manager->loadPackage("Cache/Candy Land", dir.path(), nullptr);
  tick(2);
  std::shared_ptr<const PackageImage> image;
  // A separate flag tells a callback that never ran from one that ran with a null image. There is
  // no tick in between, so the answer must come inside the call.
  bool answered = false;
  manager->loadBundleAsset<PackageImage>("Cache/Candy Land", dir.path(), "Background.prefab",
                                         [&](std::shared_ptr<const PackageImage> i) {
                                           answered = true;
                                           image = i;
                                         });
  ASSERT_TRUE(answered);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 96);
  auto sprite = engine::render::SpriteRegistry::instance().find(image->spriteName);
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->placeholder);

  // The same names as other types, and names the package lacks, give none.
  std::shared_ptr<const PackageRecord> record;
  manager->loadBundleAsset<PackageRecord>("Cache/Candy Land", dir.path(), "LocationUIContext.asset",
                                          [&](auto r) { record = r; });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->json["room"], "room-src");
  int nones = 0;
  manager->loadBundleAsset<PackageRecord>("Cache/Candy Land", dir.path(), "Background.prefab",
                                          [&](auto r) { nones += !r; });
  // This request succeeds and adds nothing to nones; only the picture asked for as a record and
  // the unknown name count, which makes 2.
  manager->loadBundleAsset<engine::audio::AudioClip>("Cache/Candy Land", dir.path(), "Ready",
                                                     [&](auto clip) { nones += !clip; });
  manager->loadBundleAsset<PackageImage>("Cache/Candy Land", dir.path(), "Nothing", [&](auto i) { nones += !i; });
  EXPECT_EQ(nones, 2) << "the sound is a sound; the record and the picture are the wrong type or missing";
  EXPECT_EQ(manager->openCount(), 1);
}

TEST_F(AssetPackages, AMissingOrUnsafePackageAnswersNoneAndKeepsAnsweringNone) {
  for (const char* name : {"Cache/Missing", "Cache/../../etc/passwd", "/etc/passwd", "Cache/.hidden", ""}) {
    int nones = 0;
    manager->loadPackage(name, dir.path(), [&](auto p) { nones += !p; });
    tick(2);
    // The second request gets no tick before the count is read, so a known failure has to be
    // answered at once, without another open.
    manager->loadPackage(name, dir.path(), [&](auto p) { nones += !p; });
    EXPECT_EQ(nones, 2) << name;
  }
  std::ofstream(dir / "Cache" / "Broken") << "not a zip";
  // Starts non-null, so finding null afterwards proves that the callback ran and reported the
  // failure.
  std::shared_ptr<const PackageImage> image = std::make_shared<PackageImage>();
  manager->loadBundleAsset<PackageImage>("Cache/Broken", dir.path(), "x", [&](auto i) { image = i; });
  tick(2);
  EXPECT_EQ(image, nullptr);
  EXPECT_TRUE(manager->getBundleStatus("Cache/Broken")) << "a failed open stays recorded";
  // Unloading closes open packages but leaves the record of a failed one in place.
  manager->unload("Cache/Broken", true);
  EXPECT_TRUE(manager->getBundleStatus("Cache/Broken"));
}

TEST_F(AssetPackages, UnloadClosesThePackageAndAnswersWaitingCallers) {
  // Names that were never requested are ignored and leave no status behind.
  manager->unload("never loaded", true);
  manager->unload("", true);
  EXPECT_FALSE(manager->getBundleStatus("never loaded"));

  int nones = 0;
  manager->loadPackage("Cache/Candy Land", dir.path(), [&](auto p) { nones += !p; });
  manager->loadPackage("Cache/Candy Land", dir.path(), [&](auto p) { nones += !p; });
  // No frame has passed since the requests, so the open is still pending and both callers must be
  // answered from inside unload.
  manager->unload("Cache/Candy Land", true);
  EXPECT_EQ(nones, 2) << "the stopped load answers both callers with none";
  tick(3);
  EXPECT_EQ(nones, 2) << "and nothing more arrives";
  EXPECT_EQ(manager->openCount(), 0);

  bool opened = false;
  manager->loadPackage("Cache/Candy Land", dir.path(), [&](auto p) { opened = p != nullptr; });
  tick(2);
  EXPECT_TRUE(opened) << "a later request opens it again";
  EXPECT_TRUE(manager->getBundleStatus("Cache/Candy Land"));
  AssetBundleManager::Unload("Cache/Candy Land", false);
  EXPECT_FALSE(manager->getBundleStatus("Cache/Candy Land"));
  // The slash becomes an underscore while the space stays.
  EXPECT_EQ(AssetBundleManager::getGameObjectName("Cache/Candy Land"), "Cache_Candy Land");
}

}  // namespace
