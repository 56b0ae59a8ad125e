/*
 * Follows the images that show a cosmetic by its id. init answers at once when the picture is in
 * memory, loads a built-in one asynchronously, and otherwise shows a placeholder and joins or
 * starts a download for that id. Requests and loaded pictures are kept in static tables per kind,
 * which is why the fixture resets them around each test. The download side needs the descriptor in
 * DownloadContext, the catalogue and an AssetBundleManager, all set up first. Badges and room
 * backdrops are tested on the same fixture.
 */
#include "game/content/async_content_image.h"

#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/download_context.h"
#include "game/content/download_manager.h"
#include "game/content/user_display.h"
#include "game/data/user_info.h"
#include "platform/crypto/md5.h"
#include "tests/game/content/cache_fixture.h"

namespace content = com::ostrevan::content;
using com::ostrevan::collectibles::AvatarContext;
using com::ostrevan::collectibles::DaubContext;
using content::AsyncAvatarImage;
using content::AsyncCosmeticImage;
using content::AsyncDaubberImage;
using content::CosmeticKind;
using content::DownloadContext;

namespace {

// The id also forms the package and cache file name, Avatar900, which some tests spell out, so the
// two must change together.
constexpr int kNewAvatar = 900;

class CosmeticImages : public contentfixtures::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // The singletons and static tables outlive a test, so leftovers are dropped before the new
    // catalogue and descriptor are built.
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    DownloadContext::dropInstance();
    AsyncCosmeticImage::resetShared();
    catalogue = std::make_unique<content::DownloadManager>();
    engine::GameObject::create("AssetBundleManager")->addComponent<content::AssetBundleManager>();
    canvas = engine::GameObject::create("Canvas");
    // A downloadable avatar, registered with its package on the content store.
    package = contentfixtures::cosmeticPackage(data->path(), "Avatar" + std::to_string(kNewAvatar), 5);
    store.put("/avatar.pkg", package);
    descriptor = std::make_shared<content::DownloadableAvatarContext>();
    descriptor->record() = std::make_shared<AvatarContext>(kNewAvatar);
    descriptor->record()->_isDownloadedContent = true;
    descriptor->_url = store.url("/avatar.pkg");
    // The sum is taken over the exact bytes put into the store, so an ordinary download passes its
    // check.
    descriptor->_md5 = platform::crypto::md5Hex(package);
    // The descriptor and the catalogue share one record: the context knows how to fetch the
    // avatar, the catalogue knows that it exists.
    DownloadContext::instance().avatars().set(kNewAvatar, descriptor);
    catalogue->avatars()[kNewAvatar] = descriptor->record();
  }
  void TearDown() override {
    // Pending requests and shared pictures go first, while the catalogue and the context they
    // belong to still exist; the base fixture is taken down last.
    AsyncCosmeticImage::resetShared();
    catalogue.reset();
    DownloadContext::dropInstance();
    CacheTest::TearDown();
  }
  // The object gets its Image before T, so the loader has a picture to work on from the start.
  template <class T = AsyncAvatarImage>
  T* makeImage(const std::string& name) {
    auto* o = canvas->addChild(name);
    o->rectTransform().setSizeDelta({128, 128});
    o->addComponent<engine::ui::Image>();
    return o->addComponent<T>();
  }
  static std::string sprite(AsyncCosmeticImage* image) { return image->image()->sprite(); }

  std::unique_ptr<content::DownloadManager> catalogue;
  engine::GameObject* canvas = nullptr;
  std::string package;
  std::shared_ptr<content::DownloadableAvatarContext> descriptor;
};

TEST_F(CosmeticImages, FiveImagesOfOneMissingAvatarShareOneDownloadAndAllShowThePicture) {
  std::vector<AsyncAvatarImage*> images;
  // -1 means no answer yet, which keeps it apart from a reported failure, stored as 0.
  std::vector<int> answers(5, -1);
  for (int i = 0; i < 5; ++i) {
    images.push_back(makeImage("Avatar" + std::to_string(i)));
    images.back()->init(kNewAvatar, [&answers, i](bool ok) { answers[i] = ok; });
  }
  for (auto* image : images) {
    EXPECT_EQ(sprite(image), AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
    ASSERT_TRUE(image->currentDownloadRequest());
    // Comparing the request itself shows that the images wait on one shared download and not on
    // five equal ones.
    EXPECT_EQ(image->currentDownloadRequest(), images[0]->currentDownloadRequest());
  }
  EXPECT_TRUE(descriptor->downloading());
  // Twelve ticks of 0.05 advance 0.6 seconds of game time before the fill is read.
  tick(12, 0.05f);
  EXPECT_NEAR(images[3]->undownloadedMaterial()->getFloat("_FillAmount"), 0.5f, 1e-3) << "the placeholder fills";

  runUntil([&] { return std::count(answers.begin(), answers.end(), 1) == 5; });
  EXPECT_EQ(answers, std::vector<int>(5, 1));
  EXPECT_EQ(store.requestsFor("/avatar.pkg"), 1u);
  const std::string shown = sprite(images[0]);
  EXPECT_NE(shown, AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
  for (auto* image : images) {
    EXPECT_EQ(sprite(image), shown);
    // The fill material belongs to the placeholder; left in place, it would still affect the
    // finished picture.
    EXPECT_EQ(image->image()->material(), nullptr);
    EXPECT_FALSE(image->currentDownloadRequest());
  }
  // A request that stayed in the table would be joined by later images although it can never
  // answer again.
  EXPECT_TRUE(AsyncCosmeticImage::downloadRequests(CosmeticKind::AVATAR).empty());
  EXPECT_FALSE(descriptor->downloading());
  EXPECT_TRUE(cache->hasFile("Avatar900"));

  // The picture is in memory now: a new image answers at once, before init returns.
  int now = -1;
  // No frame is run between init and the check, so the answer has to come from inside the call.
  makeImage("Later")->init(kNewAvatar, [&](bool ok) { now = ok; });
  EXPECT_EQ(now, 1);
}

TEST_F(CosmeticImages, AFailedDownloadKeepsThePlaceholderAndTheNextInitTriesAgain) {
  // The package bytes are unchanged; only the 32-character value beside them is wrong, so the
  // transfer itself works and the check afterwards fails.
  store.put("/avatar.pkg", contentfixtures::ContentStore::File{package, std::string(32, 'f')});
  auto* a = makeImage("A");
  auto* b = makeImage("B");
  int answerA = -1, answerB = -1;
  a->init(kNewAvatar, [&](bool ok) { answerA = ok; });
  b->init(kNewAvatar, [&](bool ok) { answerB = ok; });
  runUntil([&] { return answerA != -1 && answerB != -1; });
  EXPECT_EQ(answerA, 0);
  EXPECT_EQ(answerB, 0);
  EXPECT_EQ(sprite(a), AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
  EXPECT_EQ(sprite(b), AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
  EXPECT_FALSE(cache->hasFile("Avatar900"));
  EXPECT_FALSE(descriptor->downloading());
  // With the failed request gone, the next init starts a new download instead of joining a dead
  // one.
  EXPECT_TRUE(AsyncCosmeticImage::downloadRequests(CosmeticKind::AVATAR).empty());

  store.put("/avatar.pkg", package);
  answerA = -1;
  a->init(kNewAvatar, [&](bool ok) { answerA = ok; });
  runUntil([&] { return answerA != -1; });
  EXPECT_EQ(answerA, 1);
  // One request served both A and B in the failed round, and the retry made the second.
  EXPECT_EQ(store.requestsFor("/avatar.pkg"), 2u);
}

TEST_F(CosmeticImages, TooLittleSpaceOrNoRecordShowsThePlaceholderAndAnswersNo) {
  freeMegabytes = 40;
  auto* image = makeImage("A");
  int answer = -1;
  image->init(kNewAvatar, [&](bool ok) { answer = ok; });
  // The refusal comes inside init, and the store sees no request: space is checked before anything
  // is fetched.
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(sprite(image), AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
  EXPECT_EQ(store.requestsFor("/avatar.pkg"), 0u);

  answer = -1;
  image->init(123456, [&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, 0) << "an id the catalogue lacks";
}

// A bot's badge whose avatar cannot be had shows the initial on its colour, not the arrow of a
// download that is never coming.
TEST_F(CosmeticImages, ABadgeWhoseAvatarCannotBeHadShowsTheInitialInsteadOfThePlaceholder) {
  // arrange is stored as a function so that each fault is set up only when its case runs, not when
  // the table is built.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int avatar;
  };
  const Case cases[] = {
      {"a package that fails its check",
       [&] { store.put("/avatar.pkg", contentfixtures::ContentStore::File{package, std::string(32, 'f')}); }, kNewAvatar},
      {"no server answering", [&] { descriptor->_url = "http://127.0.0.1:9/avatar.pkg"; }, kNewAvatar},
      {"too little space", [&] { freeMegabytes = 40; }, kNewAvatar},
      {"an id the catalogue lacks", [] {}, 123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    auto* badge = content::buildUserDisplay(canvas, "Badge", {0, 0}, 120);
    com::ostrevan::content::UserDisplay::Look look;
    look.name = "pearl";
    look.avatar = c.avatar;
    badge->init(look);
    // Some cases fail at once and others only after a transfer, so the wait is for the placeholder
    // to go away.
    runUntil([&] { return badge->avatarImage()->sprite() != AsyncCosmeticImage::UNDOWNLOADED_SPRITE; });
    EXPECT_EQ(badge->avatarImage()->sprite(), "circle");
    EXPECT_EQ(badge->avatarImage()->material(), nullptr);
    ASSERT_TRUE(badge->_avatarInitial->activeSelf());
    // The name is given in lower case, so the P shows that the initial is capitalised.
    EXPECT_EQ(badge->_avatarInitial->getComponent<engine::ui::Text>()->text(), "P");
    EXPECT_NE(badge->avatarImage()->color(), engine::Color::white()) << "the disc has its colour";
    engine::destroy(badge->gameObject());
    // Undoes all three kinds of fault and clears the shared tables, so the next case meets only
    // its own.
    store.put("/avatar.pkg", package);
    descriptor->_url = store.url("/avatar.pkg");
    freeMegabytes = 4000;
    AsyncCosmeticImage::resetShared();
  }
}

TEST_F(CosmeticImages, AnImageGivenAnotherIdStopsWaitingWhileTheOthersStillGetThePicture) {
  auto* starter = makeImage("Starter");
  auto* joiner = makeImage("Joiner");
  auto* other = makeImage("Other");
  int starterAnswer = -1, joinerAnswer = -1, otherAnswer = -1;
  starter->init(kNewAvatar, [&](bool ok) { starterAnswer = ok; });
  joiner->init(kNewAvatar, [&](bool ok) { joinerAnswer = ok; });
  other->init(kNewAvatar, [&](bool ok) { otherAnswer = ok; });
  // The image that started the download moves on to a built-in avatar.
  starter->init(1, [&](bool ok) { starterAnswer = ok; });
  // Leaving the download takes effect inside init, and the request goes on for the images still
  // waiting.
  EXPECT_FALSE(starter->currentDownloadRequest());
  runUntil([&] { return joinerAnswer != -1 && otherAnswer != -1 && starterAnswer != -1; });
  EXPECT_EQ(starterAnswer, 1);
  EXPECT_EQ(sprite(starter), AsyncCosmeticImage::builtInResource(CosmeticKind::AVATAR, 1));
  EXPECT_EQ(joinerAnswer, 1);
  EXPECT_EQ(otherAnswer, 1);
  EXPECT_EQ(sprite(joiner), sprite(other));
  EXPECT_NE(sprite(joiner), AsyncCosmeticImage::UNDOWNLOADED_SPRITE);
  EXPECT_TRUE(AsyncCosmeticImage::downloadRequests(CosmeticKind::AVATAR).empty())
      << "the finished download leaves the table even though its starter moved on";
}

TEST_F(CosmeticImages, AnImageDestroyedWhileWaitingHearsNothingMore) {
  auto* gone = makeImage("Gone");
  auto* stays = makeImage("Stays");
  // A counter rather than a flag, since the point is that not even one answer arrives.
  int goneAnswers = 0, staysAnswer = -1;
  gone->init(kNewAvatar, [&](bool) { ++goneAnswers; });
  stays->init(kNewAvatar, [&](bool ok) { staysAnswer = ok; });
  // This image started the download. Its removal must neither stop the transfer for the other one
  // nor leave a callback to a destroyed object.
  engine::destroy(gone->gameObject());
  runUntil([&] { return staysAnswer != -1; });
  EXPECT_EQ(staysAnswer, 1);
  EXPECT_EQ(goneAnswers, 0);
}

TEST_F(CosmeticImages, BuiltInPicturesLoadOnTheNextFrameAndAreRemembered) {
  auto* image = makeImage<AsyncDaubberImage>("Daub");
  int answer = -1;
  image->init(2, [&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, -1) << "the built-in picture loads asynchronously";
  // Nothing is downloaded for a built-in id; two ticks are enough for the load to finish and the
  // callback to run.
  tick(2);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(sprite(image), "Content/Daubs/Daub2");
  EXPECT_TRUE(image->daubContext());
  EXPECT_TRUE(AsyncCosmeticImage::groups(CosmeticKind::DAUB).count(2));
  EXPECT_FALSE(AsyncCosmeticImage::groups(CosmeticKind::AVATAR).count(2)) << "each kind keeps its own pictures";
}

TEST_F(CosmeticImages, ColoursSetTheirMaterials) {
  auto red = std::make_shared<engine::ui::Material>("red");
  // The list is indexed by colour value, so its order matters: BLACK is 0 and takes the first
  // material, RED takes the second.
  AsyncCosmeticImage::materials(CosmeticKind::DAUB) = {std::make_shared<engine::ui::Material>("black"), red};
  auto* daub = makeImage<AsyncDaubberImage>("Daub");
  daub->applyDaubColor(com::ostrevan::collectibles::DaubColor::RED);
  EXPECT_EQ(daub->image()->material(), red);
  daub->applyDaubColor(com::ostrevan::collectibles::DaubColor::BLACK);
  EXPECT_EQ(daub->image()->material()->name(), "black") << "a daub's colour 0 is a colour";
  auto* avatar = makeImage("Avatar");
  // A material is set beforehand so that its removal can be seen. For an avatar, NONE clears the
  // material, whereas a daub's colour 0 picks one.
  avatar->image()->setMaterial(red);
  avatar->applyAvatarColor(com::ostrevan::collectibles::AvatarColor::NONE);
  EXPECT_EQ(avatar->image()->material(), nullptr);
}

}  // namespace

namespace {

TEST_F(CosmeticImages, AnAssetImageShowsTheRoomBackgroundFromItsPackage) {
  contentfixtures::roomPackage(data->path(), "room", 4);
  // Moved into the cache folder without its extension, so that the name Cache/Candy Land finds it
  // below the data folder.
  std::filesystem::rename(data->path() / "room.pkg", content::CacheManager::cacheDirectoryPath() / "Candy Land");
  auto* o = canvas->addChild("Backdrop");
  auto* img = o->addComponent<engine::ui::Image>();
  // A known starting sprite makes the later change visible.
  img->setSprite("placeholder");
  auto* loader = o->addComponent<content::AsyncAssetImage>();
  loader->Execute("Cache/Candy Land", "Background.prefab", data->path().string());
  tick(2);
  EXPECT_EQ(img->sprite(), "package/Cache/Candy Land/Background.prefab");
  // The package exists but lacks this asset, so the picture already shown has to stay rather than
  // be cleared.
  loader->Execute("Cache/Candy Land", "Missing.prefab", "");
  tick(2);
  EXPECT_EQ(img->sprite(), "package/Cache/Candy Land/Background.prefab") << "nothing changes without a picture";
}

}  // namespace
