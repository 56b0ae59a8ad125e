// The bot profile popup: the badge and the VIP tier line of the player it is opened with.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/bots/bingo_player_profile.h"
#include "game/content/user_display.h"
#include "game/data/buddy_challenge_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

using com::ostrevan::bots::BingoPlayer;
using com::ostrevan::bots::BingoPlayerProfile;
using com::ostrevan::data::VIPTier;
using com::ostrevan::system::PopupManager;

namespace {

// Builds a small lobby with a popup manager for each test, backed by in-memory preferences and a
// fake HTTP client.
class BingoPlayerProfileTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The stores, shared instances and HTTP client are process-wide, so they are replaced before
    // the lobby exists; MainGame then starts without a user or login state from an earlier test.
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    com::ostrevan::system::PostLoginManager::dropInstance();
    testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    engine::GameObject* lobby = engine::GameObject::create("MainGame");
    manager = lobby->addComponent<PopupManager>();
    lobby->addComponent<com::ostrevan::system::MainGame>();
    // Runs one frame with the lobby in place before a test opens its popup.
    tick();
  }
  void TearDown() override {
    // The engine fixture comes down first; then the shared user, login state, HTTP client and
    // server settings are cleared so that they don't reach the next test.
    EngineTest::TearDown();
    com::ostrevan::system::PostLoginManager::dropInstance();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
  }
  // Looks the popup up on each call instead of keeping a pointer, because a test may close one and
  // open another under the same id. The result can be null, so tests check it before using it.
  BingoPlayerProfile* popup() const {
    return manager->getOpenPopup<BingoPlayerProfile>(PopupManager::PopupId::BINGO_PLAYER_PROFILE);
  }
  // Reads the raw markup of the tier line, tags included. It needs an open popup, since the
  // pointer is used unchecked.
  std::string vipText() const { return popup()->_vipText->getComponent<engine::ui::Text>()->text(); }
  PopupManager* manager = nullptr;
};

TEST_F(BingoPlayerProfileTest, ShowsTheBotsBadgeAndItsTierInCapitals) {
  auto bot = BingoPlayer::fromSaveString("660:7:RED:0:12:NONE:2");
  // A save string may fail to parse, so this check comes before the result is dereferenced.
  ASSERT_TRUE(bot);
  BingoPlayerProfile::open(*bot);
  tick(3);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->userDisplay()->shownName(), bot->username());
  const std::string tagged = *com::ostrevan::data::VipExtensions::toColorTaggedString(VIPTier::GOLD);
  // The whole tagged string is put in capitals, colour tags as well as the tier name; the rich
  // text parser accepts tag names in either case. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  std::string upper = tagged;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Only the tier part is in capitals. The VIP label before it keeps its mixed case, as its font
  // and material are looked up by name.
  EXPECT_EQ(vipText(), "<font=\"Dimbo Regular SDF\" material=\"Dimbo Gold Gradient\">VIP </font>" + upper);
  EXPECT_NE(vipText().find("GOLD"), std::string::npos);

  popup()->close();
  // Gives the closed popup some frames to go away, so that the lookup after the next open finds
  // the new one.
  tick(10);
  // A guest shows BRONZE whatever its text says; a buddy shows its own tier.
  BingoPlayerProfile::open(*BingoPlayer::fromSaveString("40:0:RED:0:12:NONE:6"));
  tick(3);
  ASSERT_NE(popup(), nullptr);
  EXPECT_NE(vipText().find("BRONZE"), std::string::npos);
  popup()->close();
  tick(10);
  // A buddy goes through the same popup by another overload of open(), here with tags in its name
  // to show that the name is not read as markup.
  com::ostrevan::data::BuddyBingoPlayer buddy;
  buddy._u = "Buddy <b>Bold</b>";
  buddy._t = VIPTier::SAPPHIRE;
  BingoPlayerProfile::open(buddy);
  tick(3);
  ASSERT_NE(popup(), nullptr);
  EXPECT_NE(vipText().find("SAPPHIRE"), std::string::npos);
  EXPECT_EQ(popup()->userDisplay()->shownName(), "Buddy <b>Bold</b>") << "the name is shown literally";
}

TEST_F(BingoPlayerProfileTest, ATierWithoutANameShowsNoTierLine) {
  // 42 is cast to a tier that has no name. tierText is static, so neither check needs an open
  // popup, and an empty string stands for no tier line.
  EXPECT_EQ(BingoPlayerProfile::tierText(static_cast<VIPTier>(42)), "");
  EXPECT_EQ(BingoPlayerProfile::tierText(VIPTier::NONE), "");
}

// With BINGO_SHOTS set the popup is drawn there for a person to look at.
TEST_F(BingoPlayerProfileTest, DrawsOverTheLobby) {
  // Headless rendering draws without a window. It must be running before capture() and is stopped
  // at the end of the test.
  engine::render::RenderSystem::start({.headless = true});
  auto* bg = engine::GameObject::create("Backdrop");
  auto* canvas = bg->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(0);
  auto* picture = bg->addChild("Picture");
  // Anchors from corner to corner with a zero size delta make the picture fill its canvas at
  // whatever size the screen has.
  picture->rectTransform().setAnchorMin({0, 0});
  picture->rectTransform().setAnchorMax({1, 1});
  picture->rectTransform().setSizeDelta({0, 0});
  picture->addComponent<engine::ui::Image>()->setSprite("lobby_background");
  BingoPlayerProfile::open(*BingoPlayer::fromSaveString("700:3:BLUE:2:40:GLITCH:6"));
  // Twenty frames of 0.05 s give the popup one second of game time before the picture is taken.
  tick(20, 0.05f);
  ASSERT_NE(popup(), nullptr);
  auto shot = engine::render::RenderSystem::capture();
  EXPECT_GT(shot.width(), 0);
  // getenv returns null when the variable is unset; the test then still draws and captures but
  // writes no file.
  if (const char* dir = std::getenv("BINGO_SHOTS")) {
    EXPECT_TRUE(engine::render::RenderSystem::screenshot(std::string(dir) + "/bot_profile.png"));
  }
  engine::render::RenderSystem::stop();
}

}  // namespace
