// The game's start and restart as scenes on the headless engine: from "Loading" through the
// login steps to the lobby, against a loopback game server or none, and back through "Reset".
#include <gtest/gtest.h>

#include "engine/core/tween.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/data/user_info.h"
#include "game/events/event_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/device_unique_identifier.h"
#include "game/shell/error.h"
#include "game/shell/game_reset.h"
#include "game/shell/login.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/shell_scenes.h"
#include "game/shell/uuid_manager.h"
#include "platform/http/curl_http_client.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/loopback_game_server.h"

namespace com::ostrevan::system {
namespace {

using testsupport::LoopbackGameServer;
using Endpoint = LoopbackGameServer::Endpoint;
using com::ostrevan::server::OstrevanWebServices;

// Each test drives the whole game frame by frame and looks only at what the scenes and singletons
// then show. SetUp and TearDown also serve as a restart: tests that loop over several cases call
// the pair themselves, so both must stay repeatable within one test.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Clock::setFake(1'709'287'200'000, true);  // the loopback server's clock: 2024-03-01 10:00 UTC
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    OstrevanWebServices::resetConfiguration();
    OstrevanWebServices::setInstance(nullptr);
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    DeviceUniqueIdentifier::setSource([] { return std::optional<std::string>("device42"); });
    registerShellScenes();
  }
  void TearDown() override {
    // The engine is reset first, while the server and the singletons that its objects may still
    // use are in place.
    engine::Engine::reset();
    server.stop();
    dropSessionManagers();
    com::ostrevan::events::EventManager::dropInstance();
    DeviceUniqueIdentifier::setSource(nullptr);
    PostLoginManager::dropInstance();
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::resetConfiguration();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    engine::Clock::useSystem();
  }

  /// One frame of 1/20 s, with the HTTP client's completions delivered first.
  void frame() {
    platform::http::HttpClient::instance().poll();
    engine::Engine::tick(0.05f);
  }
  /// Runs frames until `done` holds (real time passes too, for the loopback replies).
  template <class F>
  bool runUntil(F done, int maxFrames = 2000) {
    // The condition is checked before each frame, so one that already holds costs no frame, and
    // once more after the last. The default of 2000 frames is 100 s of game time.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frame();
      // A tick moves the game by 0.05 s however little real time it took. Without this pause the
      // frames could run out before a loopback reply arrives; with no request open there is
      // nothing to wait for.
      if (platform::http::HttpClient::instance().busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The null check matters because runUntil asks this from the first frame on, before a MainGame
  // exists.
  static bool inLobby() {
    return MainGame::instance() && MainGame::instance()->state() == MainGame::GameState::MAIN_LOBBY;
  }

  /// Starts the game and records the loading bar frame by frame until the lobby shows.
  void startAndWatchTheBar() {
    engine::SceneManager::loadScene("Loading");
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller then
    // goes on with whatever was recorded so far.
    ASSERT_TRUE(runUntil([this] {
      // A target of 0 means that the login has not taken a step yet, so it is not recorded.
      if (Login* login = Login::instance(); login && login->targetLoadingPercentage() > 0) {
        // Only changes are kept: 0.4, 0.4, 0.6 is stored as 0.4, 0.6.
        if (targets.empty() || targets.back() != login->targetLoadingPercentage())
          targets.push_back(login->targetLoadingPercentage());
        if (texts.empty() || texts.back() != login->percentageString()) texts.push_back(login->percentageString());
      }
      // The bar is sampled before this check, so the values standing when the lobby appears are
      // recorded too.
      return inLobby();
    }));
  }

  LoopbackGameServer server;
  // The bar's targets and texts in the order seen, without repeats in a row. SetUp does not clear
  // them, so a test that starts the game again and reads them must do so itself.
  std::vector<float> targets;
  std::vector<std::string> texts;
};

// Cuts off the last character without looking at it and reads the rest, so "80%" gives 80. A text
// without leading digits makes std::stoi throw.
int percent(const std::string& text) { return std::stoi(text.substr(0, text.size() - 1)); }

TEST_F(StartUp, AnEmptyStoreReachesTheLobbyWithTheBarInOrder) {
  ASSERT_TRUE(server.start());
  startAndWatchTheBar();
  // Steps that answer at once pass within a frame; those that wait on the server show.
  const std::vector<float> steps = {0.4f, 0.5f, 0.6f, 0.8f};
  ASSERT_GE(targets.size(), 2u);
  // The index only moves forward, which is what checks the order. Targets 0.4, 0.6, 0.8 pass with
  // 0.5 skipped; with 0.6 followed by 0.4 the index runs to 4, the end of the list, and the
  // expectation fails.
  std::size_t at = 0;
  for (float t : targets) {
    // Targets above 0.8 lie past the listed steps. They are left to the loop below, which checks
    // that no target is lower than the one before.
    if (t > 0.8f) break;
    while (at < steps.size() && steps[at] != t) ++at;
    EXPECT_LT(at, steps.size()) << t << " is a step target, in step order";
  }
  EXPECT_NE(std::find(targets.begin(), targets.end(), 0.6f), targets.end());
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_GE(targets[i], targets[i - 1]) << "the bar never moves back";
  EXPECT_GE(targets.back(), 0.8f);
  for (const auto& t : texts) {
    // This has to hold before percent() is called, since percent() drops the last character
    // whatever it is.
    ASSERT_EQ(t.back(), '%') << t;
    EXPECT_LE(percent(t), 100);
  }
  for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_GE(percent(texts[i]), percent(texts[i - 1]));
  EXPECT_TRUE(com::ostrevan::data::UserInfo::instance().loggedIn());

  // The loading screen fades out and goes; the lobby stays.
  runUntil([] { return Login::instance() == nullptr; }, 100);
  EXPECT_EQ(Login::instance(), nullptr);
  EXPECT_EQ(engine::SceneManager::getSceneByName("Loading"), nullptr);
  EXPECT_NE(engine::SceneManager::getSceneByName("Lobby"), nullptr);
}

TEST_F(StartUp, TheLoginsRequestsReachTheServerAndItsRepliesAreApplied) {
  // The reply asks for something other than UP_TO_DATE, the value that also stands when no verdict
  // arrived, so the check on versionAction() below proves that the reply was applied.
  server.setVersionReply({{"success", true}, {"versionAction", 1}, {"jsonAction", 2}});
  server.setEvents(nlohmann::ordered_json::array({{{"name", "Spring Hatch"}, {"type", 15}}}));
  ASSERT_TRUE(server.start());
  startAndWatchTheBar();
  EXPECT_EQ(server.received(Endpoint::VERSIONS).size(), 1u);
  EXPECT_EQ(server.received(Endpoint::EVENTS).size(), 1u);
  EXPECT_TRUE(Login::versionChecked());
  EXPECT_EQ(Login::versionAction(), Login::VersionCheckAction::RECOMMEND_UPDATE);
  auto& events = com::ostrevan::events::EventManager::instance();
  EXPECT_TRUE(events.initialized());
  ASSERT_EQ(events.liveEvents().size(), 1u);
  EXPECT_EQ(events.liveEvents()[0].name, "Spring Hatch");
  // The lobby can show before the connection check has its answer, so the status gets further
  // frames to leave NOT_CHECKED.
  ASSERT_TRUE(runUntil([] { return MainGame::instance()->internetStatus() != MainGame::InternetStatus::NOT_CHECKED; }));
  EXPECT_EQ(MainGame::instance()->internetStatus(), MainGame::InternetStatus::CONNECTED_NORMAL);
  EXPECT_GE(server.received(Endpoint::CONNECTIONS).size(), 1u);
}

TEST_F(StartUp, BadOrMissingRepliesStillReachTheLobbyWithTheVerdictUnknown) {
  struct Case {
    const char* what;
    std::optional<int> status;
    std::optional<std::string> body;
    bool serverDown;
  };
  // An absent status or body goes unused here, since the first case starts no server and the other
  // three set both.
  const Case cases[] = {
      {"server down", std::nullopt, std::nullopt, true},
      {"malformed", 200, std::string("{not json"), false},
      {"empty", 200, std::string(""), false},
      {"refused with an error status", 500, std::string(R"({"success":false,"error":"boom"})"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a fresh engine and fresh singletons. TearDown comes first because the
    // framework has already run SetUp for the first case, and it runs the last TearDown itself.
    TearDown();
    SetUp();
    // The server object lives through all the cases and TearDown only stops it, so the overrides
    // of the case before must be removed here.
    server.clearOverrides();
    if (!c.serverDown) {
      for (Endpoint e : {Endpoint::VERSIONS, Endpoint::EVENTS, Endpoint::CONNECTIONS})
        server.setOverride(e, {c.status, c.body});
      ASSERT_TRUE(server.start());
    } else {
      // The address is set after SetUp, which resets the configuration.
      OstrevanWebServices::setServerAddress("http://127.0.0.1:9");  // nothing listens there
    }
    targets.clear();
    texts.clear();
    startAndWatchTheBar();
    // UP_TO_DATE on the next line is only the value that stands without an answer;
    // versionChecked() being false is what tells it apart from a real verdict.
    EXPECT_FALSE(Login::versionChecked());
    EXPECT_EQ(Login::versionAction(), Login::VersionCheckAction::UP_TO_DATE);
    server.stop();
  }
}

TEST_F(StartUp, AMissingDeviceIdentifierEndsInAMessageWithARetry) {
  bool available = false;
  // The source reads the flag at each call, so changing the local later changes the answer without
  // installing a new source.
  DeviceUniqueIdentifier::setSource([&available]() -> std::optional<std::string> {
    if (!available) return std::nullopt;
    return std::string("device42");
  });
  ASSERT_TRUE(server.start());
  engine::SceneManager::loadScene("Loading");
  for (int i = 0; i < 200; ++i) frame();  // ten seconds: past the six retries
  ASSERT_NE(Login::instance(), nullptr);
  // The login must still stand at the step that needs the identifier, not have gone on without it.
  EXPECT_EQ(Login::instance()->state(), Login::LoadingState::USER);
  engine::GameObject* retry = engine::GameObject::findInScenes("Error/Panel/ConfirmButton");
  ASSERT_NE(retry, nullptr) << "the message dialog stands over the loading screen";
  available = true;
  // The dialog's confirm action: read the identifier again and go on.
  engine::GameObject::findInScenes("Error")->getComponent<Error>()->onConfirmClick();
  EXPECT_TRUE(runUntil(inLobby));
}

TEST_F(StartUp, RestartsTwiceInARowThroughResetWithEverySingletonRebuilt) {
  ASSERT_TRUE(server.start());
  startAndWatchTheBar();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Handles turn empty when their object is destroyed, which a plain pointer could not show.
    // They are taken anew in each round because the first restart replaces the objects.
    engine::Handle<MainGame> oldGame(MainGame::instance());
    engine::Handle<UUIDManager> oldUuid(UUIDManager::instance());
    engine::Handle<PopupManager> oldPopups(PopupManager::instance());
    auto& oldUser = com::ostrevan::data::UserInfo::instance();
    oldUser.setBailout(12345);  // an in-memory mark the rebuilt profile must not carry
    PostLoginManager::instance();
    if (round == 0) {
      // A day of lobby session, then the player comes back to the game.
      engine::Clock::advanceMs(24LL * 3600 * 1000);
      // The clock was moved before the pause, so the day counts as time spent in the lobby and the
      // pause itself takes no time.
      engine::Engine::sendApplicationPause(true);
      engine::Engine::sendApplicationPause(false);
    } else {
      // The server demanded it; it happens at the return from a round.
      oldGame->setNeedsForceRestart(true);
      oldGame->switchState(MainGame::GameState::IN_GAME);
      oldGame->switchState(MainGame::GameState::MAIN_LOBBY);
    }
    // No frame has run since the trigger, so the restart must already be marked when the
    // triggering call returns.
    ASSERT_TRUE(oldGame->restarting());
    ASSERT_TRUE(runUntil([] { return GameReset::instance() && GameReset::instance()->cleanedUp(); }));
    EXPECT_EQ(Login::instance(), nullptr) << "Loading waits for the countdown";
    // Both conditions are needed: the lobby must be up again and the reset object must be gone
    // before the old handles are judged.
    ASSERT_TRUE(runUntil([] { return GameReset::instance() == nullptr && inLobby(); }));
    EXPECT_FALSE(oldGame) << "the old state machine went with the old lobby";
    EXPECT_FALSE(oldUuid);
    EXPECT_FALSE(oldPopups);
    EXPECT_NE(MainGame::instance(), nullptr);
    EXPECT_NE(UUIDManager::instance(), nullptr);
    EXPECT_EQ(com::ostrevan::data::UserInfo::instance().bailout(), 0) << "a fresh profile";
    EXPECT_TRUE(com::ostrevan::data::UserInfo::instance().loggedIn());
    EXPECT_EQ(engine::SceneManager::getSceneByName("Reset"), nullptr);
  }
}

TEST_F(StartUp, AnUpdateRewardIsOfferedOnlyOnAVerdictTheServerGave) {
  for (bool serverUp : {true, false}) {
    SCOPED_TRACE(serverUp ? "verdict UP_TO_DATE" : "no verdict");
    TearDown();
    SetUp();
    if (serverUp)
      ASSERT_TRUE(server.start());
    else
      OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    // Set after SetUp, which drops the user profile, and before the start, so that the reward is
    // already waiting when the post-login steps run.
    com::ostrevan::data::UserInfo::instance().collections.rewardUpdate = true;
    std::vector<int> asked;
    startAndWatchTheBar();
    // A popup that fails to load counts as asked for just like one that opens, so the result does
    // not depend on whether the prompt can be built here.
    PopupManager::instance()->PopupLoadFailedEvent.add(this, [&asked](int id) { asked.push_back(id); });
    PopupManager::instance()->PopupOpenedEvent.add(this, [&asked](int id) {
      asked.push_back(id);
      // The player reads the prompt and closes it.
      engine::Tween::delayedCall(PopupManager::instance()->gameObject(), 0.3f, [id] {
        // The manager and the popup are looked up again by id, since either may have gone during
        // the 0.3 s.
        if (PopupManager* m = PopupManager::instance())
          if (Popup* p = m->getOpenPopup<Popup>(id)) p->close();
      });
    });
    // Only after the post-login steps are complete does a missing id mean that the prompt was not
    // offered, rather than not offered yet.
    ASSERT_TRUE(runUntil([] { return PostLoginManager::instance().complete(); }));
    bool offered = std::find(asked.begin(), asked.end(), static_cast<int>(PopupManager::PopupId::VERSION_UPDATE)) !=
                   asked.end();
    EXPECT_EQ(offered, serverUp);
    server.stop();
  }
}

TEST_F(StartUp, TheCountdownWritesItsTextOncePerSecondAndLoadingWaitsForIt) {
  ASSERT_TRUE(server.start());
  startAndWatchTheBar();
  // The first login must be gone before the reset, or the check inside the loop below would find
  // it and take it for a new one.
  ASSERT_TRUE(runUntil([] { return Login::instance() == nullptr; }));
  MainGame::instance()->resetGame();
  ASSERT_TRUE(runUntil([] { return GameReset::instance() != nullptr; }));
  std::vector<std::string> shown;
  double start = engine::Time::timeAsDouble();
  // The window is measured in game time and closes just short of ten seconds; it also ends early
  // if the reset object goes.
  while (GameReset::instance() && engine::Time::timeAsDouble() - start < 9.9) {
    const std::string& t = GameReset::instance()->timerString();
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    EXPECT_EQ(Login::instance(), nullptr) << "no new login before the countdown ends";
    frame();
  }
  // An ASSERT, because the lines below index the list. The first entry is not compared, as it is
  // read before the reset scene has run another frame.
  ASSERT_GE(shown.size(), 9u);
  EXPECT_EQ(shown[1], "Game will reload in: <color=yellow>9</color>");
  EXPECT_EQ(shown[2], "Game will reload in: <color=yellow>8</color>");
  EXPECT_LE(shown.size(), 12u) << "at most one text per second";
}

}  // namespace
}  // namespace com::ostrevan::system
