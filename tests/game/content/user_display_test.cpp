// The player badge: names shown literally, colours applied once a picture has loaded (premium
// or plain), the previews of the select popups, stand-ins where no loader is placed, VIP look.

#include "game/content/user_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/text.h"
#include "game/content/async_content_image.h"
#include "game/content/download_manager.h"
#include "game/data/buddy_challenge_context.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/ui_fixture.h"

using namespace com::ostrevan;
using collectibles::AvatarColor;
using collectibles::BackerColor;
using collectibles::ContentCategory;
using collectibles::DaubColor;
using collectibles::PremiumColor;
using content::UserDisplay;
using engine::Color;

namespace {

/// A loader that answers when the test says so.
class FakeLoader : public content::CosmeticImageLoader {
 public:
  // Keeps the callback instead of running it, so a test can look at the badge between the request
  // and the answer. A second init replaces a callback that is still waiting.
  void init(int id, std::function<void(bool)> onComplete) override {
    ids.push_back(id);
    pending = std::move(onComplete);
  }
  std::shared_ptr<collectibles::ContentItemContext> shownContext() const override { return record; }
  void applyPlainColor(int color) override { plain.push_back(color); }
  void applyPremiumColor(PremiumColor color) override { premium.push_back(color); }
  void finish(bool success) {
    // Empties pending before the call, so a callback that starts another load keeps its new entry,
    // and a second finish without a new init does nothing.
    auto done = std::exchange(pending, nullptr);
    if (done) done(success);
  }

  std::vector<int> ids;
  std::vector<int> plain;
  std::vector<PremiumColor> premium;
  // What shownContext() reports. Null, the default, plays a loader that knows no record.
  std::shared_ptr<collectibles::ContentItemContext> record;
  std::function<void(bool)> pending;
};

// Gives each test a fresh badge on a canvas with clean player, preference and download state.
// Tests then choose between fake loaders, no loaders, or the ones the builder set up.
class UserDisplayTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Preferences stay in memory and the singletons are cleared, so nothing saved on the machine
    // or left by an earlier test reaches the badge.
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    data::UserInfo::setInstance(nullptr);
    content::DownloadContext::dropInstance();
    catalogue = std::make_unique<content::DownloadManager>();
    root = canvas();
    badge = content::buildUserDisplay(root, "Badge", {0, 0}, 120);
  }
  void TearDown() override {
    content::AsyncCosmeticImage::resetShared();
    catalogue.reset();
    content::DownloadContext::dropInstance();
    data::UserInfo::setInstance(nullptr);
    UiTest::TearDown();
  }
  /// Places fake loaders on the three pictures.
  void withLoaders() {
    // The badge's fields take over ownership; avatar, daub and backer only observe, and are valid
    // just as long as those fields keep the loaders.
    auto a = std::make_shared<FakeLoader>(), d = std::make_shared<FakeLoader>(), b = std::make_shared<FakeLoader>();
    avatar = a.get();
    daub = d.get();
    backer = b.get();
    badge->_avatarAsyncImage = a;
    badge->_daubberAsyncImage = d;
    badge->_backerAsyncImage = b;
  }
  void withoutLoaders() {
    badge->_avatarAsyncImage.reset();
    badge->_daubberAsyncImage.reset();
    badge->_backerAsyncImage.reset();
  }
  // Searches the catalogue instead of fixing an id, so the tests survive a change in the list.
  // Returns -1 when the category is absent.
  int firstDaubOf(ContentCategory category) {
    for (auto& d : catalogue->daubbers())
      if (d->category() == category) return d->id();
    return -1;
  }

  std::unique_ptr<content::DownloadManager> catalogue;
  engine::GameObject* root = nullptr;
  UserDisplay* badge = nullptr;
  FakeLoader* avatar = nullptr;
  FakeLoader* daub = nullptr;
  FakeLoader* backer = nullptr;
};

}  // namespace

TEST_F(UserDisplayTest, NameIsShownLiterallyEvenWhenItLooksLikeMarkup) {
  UserDisplay::Look look;
  look.name = "<color=red>Boss</color> & <b>co";
  badge->init(look);
  EXPECT_EQ(badge->shownName(), look.name);
  EXPECT_EQ(badge->usernameText()->color(), Color::white());
}

TEST_F(UserDisplayTest, ColoursFollowTheLoadAndTheItemsCategory) {
  withLoaders();
  auto premiumAvatar = std::make_shared<collectibles::AvatarContext>(181);
  // The look below carries a plain and a premium colour for the avatar; the category of the
  // loader's record decides which one is applied.
  premiumAvatar->_category = ContentCategory::PREMIUM;
  avatar->record = premiumAvatar;
  int premiumDaub = firstDaubOf(ContentCategory::PREMIUM);
  UserDisplay::Look look;
  look.avatar = 181;
  look.daubber = premiumDaub;
  look.backer = 1;
  look.avatarColor = AvatarColor::GLITCH;
  look.daubColor = DaubColor::BLUE;
  look.backerColor = BackerColor::OUTLINE_LAVA;
  look.premiumAvatarColor = PremiumColor::COLOR_3;
  look.premiumDaubColor = PremiumColor::COLOR_2;
  badge->init(look);
  EXPECT_EQ(avatar->ids, std::vector<int>{181});
  EXPECT_EQ(daub->ids, std::vector<int>{premiumDaub});
  EXPECT_TRUE(avatar->premium.empty()) << "nothing is coloured before the picture is there";

  // Two loads succeed and one fails, so a single pass covers both outcomes.
  avatar->finish(true);
  daub->finish(true);
  backer->finish(false);
  EXPECT_EQ(avatar->premium, std::vector<PremiumColor>{PremiumColor::COLOR_3});
  EXPECT_TRUE(avatar->plain.empty());
  EXPECT_EQ(daub->premium, std::vector<PremiumColor>{PremiumColor::COLOR_2});
  EXPECT_TRUE(backer->plain.empty() && backer->premium.empty()) << "a failed load is not coloured";

  // A common avatar, and an avatar loader that knows no record, take the plain colour.
  for (auto record : {std::make_shared<collectibles::AvatarContext>(5), std::shared_ptr<collectibles::AvatarContext>()}) {
    // Only the record changes here. The look still names COLOR_3, so getting GLITCH shows that the
    // record makes the choice.
    avatar->record = record;
    // Cleared on each pass because the check expects exactly one entry.
    avatar->plain.clear();
    badge->init(look);
    avatar->finish(true);
    EXPECT_EQ(avatar->plain, std::vector<int>{static_cast<int>(AvatarColor::GLITCH)});
  }
}

TEST_F(UserDisplayTest, ALoadThatEndsAfterTheBadgeWentDoesNothing) {
  withLoaders();
  badge->init(UserDisplay::Look{});
  // Copied out first, because the loader may go together with the badge and avatar would then
  // dangle.
  auto done = avatar->pending;
  engine::destroy(root);
  // Gives the engine a frame to carry out the destruction before the late answer arrives.
  tick(1);
  done(true);  // must not touch the destroyed badge
  SUCCEED();
}

TEST_F(UserDisplayTest, LocalPlayerAndBuddy) {
  withLoaders();
  auto& me = data::UserInfo::instance();
  me.username = "Dana";
  me.collections.avatar = 7;
  me.collections.daubber = 3;
  me.collections.daubColor = DaubColor::PINK;
  me.vipTier = data::VIPTier::GOLD;
  badge->init(me);
  EXPECT_EQ(badge->shownName(), "Dana");
  EXPECT_EQ(avatar->ids.back(), 7);
  // The fake loader has no record, so the player's plain colour is used.
  daub->finish(true);
  EXPECT_EQ(daub->plain, std::vector<int>{static_cast<int>(DaubColor::PINK)});
  EXPECT_EQ(badge->shownVipTier(), data::VIPTier::GOLD);
  EXPECT_TRUE(badge->_vipText->activeSelf());
  EXPECT_EQ(badge->usernameText()->color(), Color::rgb(0xF5C542));

  // The cast selects the buddy overload explicitly. The count of one id below shows that no new
  // load was started.
  badge->init(static_cast<const data::BuddyBingoPlayer*>(nullptr));
  EXPECT_EQ(badge->shownName(), "Dana") << "an empty buddy changes nothing";
  EXPECT_EQ(avatar->ids.size(), 1u);

  data::BuddyBingoPlayer buddy;
  buddy._u = "Buddy Bot";
  buddy._a = 12;
  // The badge still wears the gold look, so this also checks that init takes it back: the VIP
  // label hides and the name turns white.
  badge->init(&buddy);
  EXPECT_EQ(badge->shownName(), "Buddy Bot");
  EXPECT_EQ(avatar->ids.back(), 12);
  EXPECT_FALSE(badge->_vipText->activeSelf());
  EXPECT_EQ(badge->usernameText()->color(), Color::white());
}

TEST_F(UserDisplayTest, PreviewsOfTheSelectPopups) {
  withLoaders();
  auto* avatarImage = badge->avatarImage();
  auto* daubImage = badge->daubImage();

  // A plain colour on an avatar the player does not own: white, no material.
  data::UserInfo::instance().collections.avatarDictionary() = {{4, 1}};
  // Set beforehand, so that finding null later proves the preview removed it.
  avatarImage->setMaterial(std::make_shared<engine::ui::Material>());
  // Only avatar 4 is in the dictionary, so 9 counts as not owned.
  badge->setAvatar(9, AvatarColor::HOLOGRAM);
  avatar->finish(true);
  EXPECT_EQ(avatarImage->color(), Color::white());
  EXPECT_EQ(avatarImage->material(), nullptr);

  // A daub in a plain colour takes its tint; a downloadable daub not on the device stays white.
  badge->setDaub(1, DaubColor::RED);
  // The tint is set on the image itself once the load ends, not passed on through the loader.
  daub->finish(true);
  EXPECT_EQ(daubImage->color(), (Color{1, 0, 0, 1}));
  // Takes the list's size as id, so after push_back the id equals the index: in a list of 10 it
  // would be id 10 at index 10.
  auto downloaded = std::make_shared<collectibles::DaubContext>(static_cast<int>(catalogue->daubbers().size()));
  // Marked as downloadable while no package was ever stored, which is the case under test.
  downloaded->_isDownloadedContent = true;
  catalogue->daubbers().push_back(downloaded);
  badge->setDaub(downloaded->id(), DaubColor::RED);
  daub->finish(true);
  EXPECT_EQ(daubImage->color(), Color::white());
  badge->setDaub(downloaded->id(), PremiumColor::COLOR_4);
  daub->finish(true);
  EXPECT_TRUE(daub->premium.empty()) << "a missing package is shown white, whatever the colour";

  badge->setAvatar(4, PremiumColor::COLOR_5);
  // The avatar loader has no record here and the premium colour is applied all the same: a preview
  // goes by the colour type it was given, unlike init(), which asks the record.
  avatar->finish(true);
  EXPECT_EQ(avatar->premium, std::vector<PremiumColor>{PremiumColor::COLOR_5});
  badge->setBacker(2, PremiumColor::COLOR_1);
  backer->finish(false);
  EXPECT_TRUE(backer->premium.empty());
}

TEST_F(UserDisplayTest, StandInsWhereNoLoaderIsPlaced) {
  withoutLoaders();
  UserDisplay::Look look;
  look.name = "  zoe";
  look.avatar = 3;
  badge->init(look);
  EXPECT_EQ(badge->_avatarInitial->getComponent<engine::ui::Text>()->text(), "Z");
  // A copy of the colour, because the next init repaints the same image.
  Color three = badge->avatarImage()->color();
  look.avatar = 4;
  badge->init(look);
  EXPECT_NE(badge->avatarImage()->color(), three) << "neighbouring avatars are told apart";
  // The colour previews still tint the picture itself.
  badge->setDaub(0, DaubColor::BLACK);
  // No finish() is needed: without a loader the tint is applied at once. BLACK is a dark grey of
  // 69/255, about 0.27, per channel.
  EXPECT_EQ(badge->daubImage()->color(), (Color{69 / 255.0f, 69 / 255.0f, 69 / 255.0f, 1}));
}

TEST_F(UserDisplayTest, BuiltBadgeShowsTheBuiltInPicturesInTheirColours) {
  UserDisplay::Look look;
  look.avatar = 3;
  look.daubber = 1;
  look.backer = 2;
  look.daubColor = DaubColor::BLUE;
  // Neither withLoaders nor withoutLoaders was called, so this runs on what buildUserDisplay sets
  // up by itself. The ids turn up in the sprite names, 3 as Avatar3.
  badge->init(look);
  tick(2);
  EXPECT_EQ(badge->avatarImage()->sprite(), "Content/Avatars/Avatar3");
  EXPECT_EQ(badge->backerImage()->sprite(), "Content/Backers/Backer2");
  EXPECT_EQ(badge->daubImage()->color(), (Color{0, 192 / 255.0f, 1, 1}));
}

TEST_F(UserDisplayTest, TapBouncesTheBadge) {
  badge->onClick();
  // The shrink happens inside onClick, before any tick; the animation only has to bring the scale
  // back to 1.
  EXPECT_FLOAT_EQ(badge->gameObject()->rectTransform().localScale().x, 0.6f);
  tick(10, 0.05f);
  EXPECT_FLOAT_EQ(badge->gameObject()->rectTransform().localScale().x, 1.0f);
}

// Draws badges as they sit on the lobby and on a light panel; with BINGO_SHOTS set the picture
// is written there for a person to look at.
TEST_F(UserDisplayTest, BadgesDrawOnDarkAndLight) {
  engine::render::RenderSystem::start({.headless = true});
  auto* bg = root->addChild("Backdrop");
  // Anchors at opposite corners with a zero size delta stretch the backdrop over its whole parent.
  bg->rectTransform().setAnchorMin({0, 0});
  bg->rectTransform().setAnchorMax({1, 1});
  bg->rectTransform().setSizeDelta({0, 0});
  bg->addComponent<engine::ui::Image>()->setSprite("lobby_background");
  // Siblings draw in order, so the backdrop must come first or it would cover the badges.
  bg->setAsFirstSibling();
  // Removes the fixture's own badge from the picture; the badge pointer must not be used after
  // this.
  engine::destroy(badge->gameObject());
  struct Row {
    const char* name;
    data::VIPTier tier;
    int avatar;
    int backer;
  } rows[] = {{"Dana", data::VIPTier::BRONZE, 3, 0},
              {"<b>NotBold</b>", data::VIPTier::GOLD, 11, 2},
              {"Maximilian Longname", data::VIPTier::DIAMOND, 40, 3}};
  float y = 320;
  for (const auto& r : rows) {
    auto* b = content::buildUserDisplay(root, r.name, {-480, y}, 120);
    UserDisplay::Look look;
    look.name = r.name;
    look.vipTier = r.tier;
    look.avatar = r.avatar;
    look.backer = r.backer;
    b->init(look);
    // The rows sit at 320, 100 and -120, one 220 step apart for badges of size 120.
    y -= 220;
  }
  auto* panel = root->addChild("Panel");
  panel->rectTransform().setAnchoredPosition({480, 0});
  panel->rectTransform().setSizeDelta({640, 720});
  auto* panelImage = panel->addComponent<engine::ui::Image>();
  panelImage->setSprite("panel");
  panelImage->setType(engine::ui::Image::Type::Sliced);
  auto* light = content::buildUserDisplay(panel, "ProfileBadge", {0, 60}, 200, UserDisplay::Layout::NameBelow, false);
  UserDisplay::Look look;
  look.name = "Profile Player";
  look.vipTier = data::VIPTier::RUBY;
  look.backer = 1;
  light->init(look);
  tick(1);
  auto shot = engine::render::RenderSystem::capture();
  // The automatic check covers only that a picture was produced; how it looks is left to the
  // person viewing the saved file.
  EXPECT_GT(shot.width(), 0);
  if (const char* dir = std::getenv("BINGO_SHOTS")) {
    EXPECT_TRUE(engine::render::RenderSystem::screenshot(std::string(dir) + "/user_display.png"));
  }
  engine::render::RenderSystem::stop();
}
