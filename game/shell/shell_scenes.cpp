/*
 * Builds the object trees of the three shell scenes in code and registers one builder per scene
 * name. A builder creates objects and components, then hands their references to the screen's main
 * component, which works on them afterwards. The managers that outlast a builder are looked up
 * through instance() first and made when absent, so a scene entered again reuses the living ones.
 * Two of them, the content catalogue and the boost timers, are plain C++ objects owned by static
 * holders here; dropSessionManagers empties those holders and destroys the VIP manager's object at
 * a restart.
 */
#include "game/shell/shell_scenes.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/cache_manager.h"
#include "game/content/download_manager.h"
#include "game/data/profile_services.h"
#include "game/data/vip_manager.h"
#include "game/progression/boost_manager.h"
#include "game/shell/curtain.h"
#include "game/shell/game_reset.h"
#include "game/shell/login.h"
#include "game/shell/main_game.h"
#include "game/shell/lobby_layout.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/uuid_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using namespace screen;
using engine::Color;
using engine::GameObject;

namespace {

// Owns the catalogue, which is no component and so has no game object to keep it alive. The holder
// starts empty; returning a reference lets ensureContentCatalogue fill it and dropSessionManagers
// reset it.
std::unique_ptr<com::ostrevan::content::DownloadManager>& catalogue() {
  static std::unique_ptr<com::ostrevan::content::DownloadManager> c;
  return c;
}

// The same kind of holder for the boost timers, filled by buildLobby.
std::unique_ptr<com::ostrevan::progression::BoostManager>& boostManager() {
  static std::unique_ptr<com::ostrevan::progression::BoostManager> b;
  return b;
}

// Called by both the loading and the lobby builder, so the lobby also gets its catalogue when the
// loading scene did not run first. Each manager is tested on its own, and one that lives is left
// as it is.
void ensureContentCatalogue() {
  // The file cache wakes first: loading the download registry may clear it.
  if (!com::ostrevan::content::CacheManager::instance())
    GameObject::create("CacheManager")->addComponent<com::ostrevan::content::CacheManager>();
  if (!com::ostrevan::content::AssetBundleManager::instance())
    GameObject::create("AssetBundleManager")->addComponent<com::ostrevan::content::AssetBundleManager>();
  // Going on with a living catalogue would replace the object in the holder and start a second
  // one.
  if (com::ostrevan::content::DownloadManager::instance()) return;
  catalogue() = std::make_unique<com::ostrevan::content::DownloadManager>();
  catalogue()->start();
}

// The orders stack the full-screen canvases: the login at 100, the curtain at 400 above it, the
// restart screen at 700 above both.
engine::ui::Canvas* canvasOn(GameObject* root, int order) {
  auto* c = root->addComponent<engine::ui::Canvas>();
  c->setSortingOrder(order);
  return c;
}

// ---- Loading -------------------------------------------------------------------------------

const char* const kBallLetters[5] = {"B", "I", "N", "G", "O"};
// Read with the same index as the letters and colours. Each number lies in its letter's column of
// a 75-ball card (B 1-15, I 16-30, N 31-45, G 46-60, O 61-75) and also names an image, so 7 needs
// "ball_7".
const int kBallNumbers[5] = {7, 22, 38, 51, 69};
const unsigned kBallColors[5] = {0x1E88E5, 0xE53935, 0xECEFF1, 0x43A047, 0xFDD835};

// Login's fields are assigned after addComponent has returned, so code that runs inside that call
// can't rely on them.
void buildLogin() {
  GameObject* root = GameObject::create("Login");
  auto* canvas = canvasOn(root, 100);
  root->addComponent<engine::ui::CanvasGroup>();
  Login* login = root->addComponent<Login>();
  login->_canvas = canvas;
  login->_canvasGroup = root;

  image(stretch(root, "Background"), "lobby_background");
  GameObject* content = stretch(root, "Content");
  // A second canvas group, below the root's: the logo, balls and status line can fade on their own
  // while the background and the version text stay.
  content->addComponent<engine::ui::CanvasGroup>();
  login->_mainContainerCanvasGroup = content;

  GameObject* logo = box(content, "Logo", {0, 250}, {1400, 260});
  text(box(logo, "Title", {0, 30}, {1400, 200}), "<color=#FFD23F>BINGO</color> ADVENTURE", 120, true, colors::white);
  text(box(logo, "Tagline", {0, -90}, {1400, 60}), "Daub your way around the world", kBody, false,
       Color::rgb(0xE0D4F5));

  GameObject* bar = box(content, "LoadingBar", {0, -130}, {1200, 260});
  image(box(bar, "Track", {0, 0}, {1120, 190}), "pill", true, Color{0.0f, 0.0f, 0.0f, 0.25f});
  for (int i = 0; i < 5; ++i) {
    // Centres run from -440 to 440 in steps of 220. A ball is 160 wide, which leaves gaps of 60,
    // and the outer edges at 520 stay inside the track's half width of 560.
    GameObject* ball = box(bar, std::string("Ball") + kBallLetters[i], {-440.0f + 220.0f * i, 0}, {160, 160});
    // Unlit, a ball is a dim disc; lit, it takes its column's colour and shows its number.
    image(ball, "circle", false, Color{1.0f, 1.0f, 1.0f, 0.18f});
    auto* component = ball->addComponent<LoadingBingoBall>();
    component->_ballImage = ball;
    component->_litColor = Color::rgb(kBallColors[i]);
    GameObject* number = box(ball, "Number", {0, 0}, {160, 160});
    image(number, std::string("ball_") + std::to_string(kBallNumbers[i]));
    number->setActive(false);
    component->_numberText = number;
    // Added left to right, so index 0 is B and index 4 is O.
    login->_loadingBalls.emplace_back(component);
  }
  GameObject* percentage = box(content, "Percentage", {-440, -290}, {240, 70});
  text(percentage, "0%", kBody + 8, true, colors::accent);
  login->_percentageText = percentage;
  GameObject* tip = box(content, "Status", {0, -380}, {1400, 50});
  text(tip, "Getting the balls ready...", kSmallPrint, false, Color::rgb(0xE0D4F5));
  GameObject* version = box(root, "Version", {0, 0}, {300, 44});
  auto& rt = version->rectTransform();
  // Both anchors on the bottom right corner keep the text there at any screen width. With a
  // centred pivot, -182 plus half the width of 300 puts its right edge 32 units inside the screen.
  rt.setAnchorMin({1, 0});
  rt.setAnchorMax({1, 0});
  rt.setAnchoredPosition({-182, 38});
  text(version, "", kSmallPrint, false, Color::rgb(0xE0D4F5), engine::ui::TextAnchor::MiddleRight);
  login->_versionText = version;
}

// The group starts at alpha 0, so the curtain is in place but unseen until something raises it.
void buildCurtain() {
  GameObject* root = GameObject::create("Curtain");
  canvasOn(root, 400);
  root->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  auto* curtain = root->addComponent<Curtain>();
  curtain->_canvasGroup = root;
  const Color red = Color::rgb(0x9B1B30), deep = Color::rgb(0x6E1020), gold = Color::rgb(0xF5C542);
  auto panel = [&](const char* name, float width, Color color) {
    GameObject* p = box(root, name, {0, 0}, {width, 1080});
    image(p, "white", false, color);
    return p;
  };
  // The closed curtain: three panels a side meeting in the middle, and the valance on top.
  curtain->curtainLeft = panel("CurtainLeft", 1100, deep);
  curtain->curtainRight = panel("CurtainRight", 1100, deep);
  curtain->curtainLeftMiddle = panel("CurtainLeftMiddle", 900, red);
  curtain->curtainRightMiddle = panel("CurtainRightMiddle", 900, red);
  curtain->curtainLeftCenter = panel("CurtainLeftCenter", 700, red);
  curtain->curtainRightCenter = panel("CurtainRightCenter", 700, red);
  GameObject* top = box(root, "CurtainTop", {0, 0}, {1920, 1080});
  image(box(top, "Valance", {0, 470}, {2000, 140}), "white", false, deep);
  image(box(top, "Trim", {0, 396}, {2000, 12}), "white", false, gold);
  curtain->curtainTop = top;
  // Pivots on the inner edge make the panels meet at x = 0: the left one, 1100 wide, covers -1100
  // to 0 and so reaches 140 past the edge of a 1920 screen, and the right one mirrors it. With
  // centred pivots the two sides would lie on top of each other.
  for (auto* h : {&curtain->curtainLeft, &curtain->curtainLeftMiddle, &curtain->curtainLeftCenter})
    (*h)->rectTransform().setPivot({1.0f, 0.5f});
  for (auto* h : {&curtain->curtainRight, &curtain->curtainRightMiddle, &curtain->curtainRightCenter})
    (*h)->rectTransform().setPivot({0.0f, 0.5f});
}

// The curtain is built only when none is alive, so coming back to this scene does not stack a
// second one over the first.
void buildLoading(engine::Scene&) {
  ensureContentCatalogue();
  GameObject::create("UUIDManager")->addComponent<UUIDManager>();
  if (!Curtain::instance()) buildCurtain();
  buildLogin();
}

// ---- Lobby ---------------------------------------------------------------------------------

void buildLobby(engine::Scene&) {
  ensureContentCatalogue();
  // Tiers are handed over only to a manager created here; one that already exists keeps those it
  // has.
  if (!com::ostrevan::data::VipManager::instance()) {
    auto* vip = GameObject::create("VipManager")->addComponent<com::ostrevan::data::VipManager>();
    // The catalogue merge ran in the loading scene, before this manager existed.
    vip->init(com::ostrevan::content::DownloadContext::instance().vipTiers());
  }

  // The boost timers exist before the top bar and the toast, which listen to them.
  if (!com::ostrevan::progression::BoostManager::instance())
    boostManager() = std::make_unique<com::ostrevan::progression::BoostManager>();
  buildMainLobby();
  buildTopHUD();
  buildToastNotif();

  // The sound player starts before the state machine, so it hears the first switch to the
  // lobby and starts the lobby's music.
  GameObject::create("SoundManager")->addComponent<com::ostrevan::ui::SoundManager>();
  // The login's migration counts the legacy stamp collections over the rooms now catalogued.
  auto& services = com::ostrevan::data::ProfileServices::instance();
  // A converter that is already set is kept. The lambda captures nothing, so it stays valid in the
  // shared services after this scene is gone.
  if (!services.convertLegacyStampCollection)
    services.convertLegacyStampCollection = [](std::string&) -> std::optional<int> {
      return com::ostrevan::ui::Utils::convertLegacyStampCollection();
    };

  // The state machine starts after the popup manager has woken, so it finds it.
  GameObject* game = GameObject::create("MainGame");
  game->addComponent<PopupManager>();
  game->addComponent<MainGame>();
}

// ---- Reset ---------------------------------------------------------------------------------

void buildReset(engine::Scene&) {
  // Creates none of the shared managers, so loading this scene does not bring back what the
  // restart tears down.
  GameObject* root = GameObject::create("GameReset");
  canvasOn(root, 700);
  auto* reset = root->addComponent<GameReset>();
  GameObject* cover = stretch(root, "Background");
  auto* image_ = image(cover, "lobby_background");
  // A vertical fill at amount 0 draws nothing yet; raising the amount wipes the cover over the
  // screen. As a raycast target it also takes the input meant for what lies beneath.
  image_->setType(engine::ui::Image::Type::Filled);
  image_->setFillMethod(engine::ui::Image::FillMethod::Vertical);
  image_->setFillOrigin(1);
  image_->setFillAmount(0.0f);
  image_->setRaycastTarget(true);
  reset->_backgroundImage = cover;

  GameObject* panel = stretch(root, "Countdown");
  panel->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  reset->_loadingCanvasGroup = panel;
  text(box(panel, "Title", {0, 120}, {1400, 120}), "<color=#FFD23F>BINGO</color> ADVENTURE", 96, true, colors::white);
  GameObject* spinner = box(panel, "LoadingIndicator", {0, -60}, {140, 140});
  image(spinner, "ring", false, colors::accent);
  spinner->setActive(false);
  reset->_loadingIndicator = spinner;

  // Hangs under the root, not the countdown panel, so that panel's alpha of 0 does not hide it.
  // With anchor and pivot on the bottom edge, y = -150 places the 150-high bar just below the
  // screen; moving it to y = 0 brings it fully into view.
  GameObject* bar = box(root, "BottomBar", {0, -150}, {1920, 150});
  auto& rt = bar->rectTransform();
  rt.setAnchorMin({0.5f, 0.0f});
  rt.setAnchorMax({0.5f, 0.0f});
  rt.setPivot({0.5f, 0.0f});
  image(bar, "white", false, Color{0.0f, 0.0f, 0.0f, 0.45f});
  GameObject* timer = box(bar, "TimerText", {0, 0}, {1600, 90});
  text(timer, "", kBody + 4, true, colors::white);
  reset->_timerText = timer;
  reset->_bottomBarRect = bar;
}

}  // namespace

void registerShellScenes() {
  engine::SceneManager::registerScene("Loading", buildLoading);
  engine::SceneManager::registerScene("Lobby", buildLobby);
  engine::SceneManager::registerScene("Reset", buildReset);
}

// Resetting an empty holder does nothing and the VIP manager is looked up first, so this may run
// before a lobby was ever built. The file cache and the asset bundle manager are left alone.
void dropSessionManagers() {
  catalogue().reset();
  boostManager().reset();
  if (auto* vip = com::ostrevan::data::VipManager::instance()) engine::destroy(vip->gameObject());
}

}  // namespace com::ostrevan::system
