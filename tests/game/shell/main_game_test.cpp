/*
 * Drives the game's state machine through the lobby, waiting room, round and results against a
 * faked clock, HTTP client and feature hooks. The fixture builds one lobby object, and every hook
 * call and state change it listens for goes into a shared log whose order the tests can compare.
 * Connection checks stay pending until a test answers or fails them, so a test decides when a
 * status arrives and what time the server claims. Most tests tick once first, which lets the
 * components start and the lobby be entered.
 */
#include "game/shell/main_game.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/location_sound_context.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

using State = MainGame::GameState;
using Net = MainGame::InternetStatus;

constexpr std::int64_t kStartMs = 1'767'225'600'000;  // 2026-01-01 00:00:00 UTC

// Formats a millisecond time as UTC text: kStartMs becomes 2026-01-01T00:00:00Z. The division
// drops any part of a second, so offsets smaller than 1000 ms may vanish from the simulated server
// time. tm counts years from 1900 and months from 0, hence the two additions.
std::string isoUtc(std::int64_t ms) {
  std::time_t s = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&s, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

class StateMachine : public testing_support::EngineTest {
 protected:
  // The clock, preferences, profile and HTTP client are replaced before the components are added,
  // so that nothing in the lobby starts against real ones. The listeners are attached before the
  // first tick, which is why the log also holds the very first change, 0 -> 1.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Clock::setFake(kStartMs, false);  // whole seconds, as the server writes its time
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    http = &testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    auto& hooks = FeatureHooks::instance();
    // Keeps a copy of the hooks, because the replacements below capture this fixture and must not
    // outlive it; TearDown puts the copy back.
    saved = hooks;
    hooks.resetExpiredProgress = [this] { log.push_back("resetExpiredProgress"); };
    // Reports ready immediately, inside the call, so the only wait left before the round is the
    // one the game itself adds.
    hooks.openWaitingRoom = [this](FeatureHooks::Done onReady) {
      log.push_back("waiting room");
      onReady();
    };
    hooks.initRound = [this](const com::ostrevan::data::LocationContext&, int cards, int, bool) {
      log.push_back("round starts with " + std::to_string(cards) + " cards");
    };
    engine::GameObject* lobby = engine::GameObject::create("Lobby");
    lobby->addComponent<PopupManager>();
    mainLobby = lobby->addComponent<MainLobby>();
    game = lobby->addComponent<MainGame>();
    game->StateChangedEvent.add(this, [this](State from, State to) {
      log.push_back(fmt::format("changed {} -> {}", static_cast<int>(from), static_cast<int>(to)));
    });
    game->InternetStatusChangedEvent.add(this, [this](Net, Net now) { statuses.push_back(now); });
  }
  void TearDown() override {
    FeatureHooks::instance() = saved;
    EngineTest::TearDown();
    PostLoginManager::dropInstance();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
    engine::Clock::useSystem();
  }

  /// Answers every pending connection check with a server clock `offsetMs` from the device's.
  void answerConnections(std::int64_t offsetMs) {
    // Runs until reply returns false, that is, until no request is left waiting. The time is
    // worked out anew for each answer, from the faked clock plus the offset.
    while (http->reply(200, R"({"success":true,"time":")" + isoUtc(engine::Clock::utcNowMs() + offsetMs) + "\"}")) {
    }
  }
  // Counts over everything sent since SetUp and is not reset, so tests compare two readings
  // instead of expecting an absolute number.
  int connectionChecks() const {
    int n = 0;
    for (const auto& s : http->sent)
      if (s.request.url.find("/connections/") != std::string::npos) ++n;
    return n;
  }

  FeatureHooks saved;
  testsupport::FakeHttpClient* http = nullptr;
  // Belongs to the lobby object, like mainLobby; once a test destroys that object, neither pointer
  // may be used.
  MainGame* game = nullptr;
  MainLobby* mainLobby = nullptr;
  std::vector<std::string> log;
  std::vector<Net> statuses;
};

TEST_F(StateMachine, AWholeCycleSwitchesInOrderAndAnnouncesEachPairOnce) {
  tick();  // start: lobby entry
  answerConnections(0);
  EXPECT_EQ(game->state(), State::MAIN_LOBBY);
  EXPECT_TRUE(mainLobby->activated());

  auto room = std::make_shared<com::ostrevan::data::LocationContext>();
  game->startBingoGame(room, 2, 10, false);
  EXPECT_EQ(game->state(), State::WAITING_ROOM);
  EXPECT_FALSE(mainLobby->activated()) << "leaving the lobby deactivates it";
  // Nine steps of 0.1 s make 0.9 s, enough to pass the 0.75 s delay.
  tick(9, 0.1f);  // 0.75 s after the waiting room is ready
  EXPECT_EQ(game->state(), State::IN_GAME);
  game->switchState(State::ROUND_RESULTS);
  game->switchState(State::MAIN_LOBBY);
  EXPECT_TRUE(mainLobby->activated());

  std::vector<std::string> changes;
  // rfind with position 0 tests for a prefix. The filter leaves out resetExpiredProgress, whose
  // position is checked separately below.
  for (const auto& line : log)
    if (line.rfind("changed", 0) == 0 || line.rfind("round", 0) == 0 || line == "waiting room") changes.push_back(line);
  // The numbers are the enum values: 1 is the lobby, 2 the waiting room, 3 the round, 4 the
  // results, and 0 the state before the first switch. Reordering the enum changes these strings.
  EXPECT_EQ(changes, (std::vector<std::string>{"changed 0 -> 1", "changed 1 -> 2", "waiting room", "changed 2 -> 3",
                                               "round starts with 2 cards", "changed 3 -> 4", "changed 4 -> 1"}));
  // Each state's start runs before its announcement.
  auto at = [this](const std::string& what, std::size_t from = 0) {
    // Text that is not found yields log.size(), which is past every entry, so a missing reset
    // makes the comparison below fail.
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i] == what) return i;
    return log.size();
  };
  // The search starts just after the first change, so only a reset logged later than that, and
  // before the round is announced, satisfies it.
  EXPECT_LT(at("resetExpiredProgress", at("changed 0 -> 1") + 1), at("changed 2 -> 3"));
  EXPECT_EQ(game->lastState(), State::ROUND_RESULTS);
}

TEST_F(StateMachine, SwitchingToTheCurrentStateDoesNothing) {
  tick();
  answerConnections(0);
  int checks = connectionChecks();
  log.clear();
  game->switchState(State::MAIN_LOBBY);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(connectionChecks(), checks);
}

TEST_F(StateMachine, TheDeviceClockMoreThanTwelveHoursFromTheServersIsATimeWizard) {
  struct Case {
    std::int64_t offsetMs;
    Net expected;
  };
  // The limit itself still counts as normal, in both directions. The cases beyond it add a full
  // 1000 ms because the server time is written in whole seconds: 43,200,000 ms passes, 43,201,000
  // ms does not.
  const std::int64_t h12 = 12LL * 3600 * 1000;
  const Case cases[] = {
      {0, Net::CONNECTED_NORMAL},
      {h12, Net::CONNECTED_NORMAL},
      {-h12, Net::CONNECTED_NORMAL},
      {h12 + 1000, Net::CONNECTED_TIME_WIZARD},
      {-h12 - 1000, Net::CONNECTED_TIME_WIZARD},
  };
  tick();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetMs);
    // Starting from NOT_CHECKED, a value no case expects, exposes a callback that never ran.
    Net got = Net::NOT_CHECKED;
    // Forced, because the clock stands still between cases and an unforced check would reuse the
    // previous answer.
    game->checkInternetStatus([&got](Net s) { got = s; }, true);
    answerConnections(c.offsetMs);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(game->internetStatus(), c.expected);
  }
}

TEST_F(StateMachine, AnUnforcedCheckWithinAMinuteOfAnAnsweredOneReusesIt) {
  tick();
  answerConnections(0);
  int asked = connectionChecks();
  struct Step {
    const char* what;
    double advanceSeconds;
    bool force;
    bool serverUp;
    bool asks;
    Net status;
  };
  // The steps build on one another. The forced answer opens a new minute; reusing it at 59 s does
  // not extend that minute, so 2 s more makes 61 s and a new request goes out. A failure is not
  // reused, so the next check asks again after only 1 s.
  const Step steps[] = {
      {"unforced, 30 s after an answer", 30, false, true, false, Net::CONNECTED_NORMAL},
      {"forced", 0, true, true, true, Net::CONNECTED_NORMAL},
      {"unforced, 59 s after that answer", 59, false, true, false, Net::CONNECTED_NORMAL},
      {"unforced, 61 s after it", 2, false, false, true, Net::NO_INTERNET},
      {"unforced, right after a failure", 1, false, false, true, Net::NO_INTERNET},
      {"unforced, again after a failure", 1, false, true, true, Net::CONNECTED_NORMAL},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    engine::Clock::advanceSeconds(s.advanceSeconds);
    Net got = Net::NOT_CHECKED;
    game->checkInternetStatus([&got](Net n) { got = n; }, s.force);
    if (s.serverUp)
      answerConnections(0);
    else
      http->failWith(platform::http::RequestState::ERROR);
    // Comparing with the count before the step shows whether this step sent a request, whatever
    // status it ended with.
    EXPECT_EQ(connectionChecks() - asked, s.asks ? 1 : 0);
    asked = connectionChecks();
    EXPECT_EQ(got, s.status);
  }
}

TEST_F(StateMachine, RestartsWaitForTheLobbyAndStartOnlyOnce) {
  tick();
  answerConnections(0);
  com::ostrevan::data::UserInfo::instance().finalizeLogin();
  EXPECT_FALSE(game->needsReset());
  // Moves the clock exactly one day on, from midnight to the next midnight UTC, which turns
  // needsReset from false to true.
  engine::Clock::advanceMs(24LL * 3600 * 1000);
  EXPECT_TRUE(game->needsReset());

  game->switchState(State::WAITING_ROOM);
  // A pause followed by a resume imitates the player leaving the app and coming back, the moment
  // at which a due restart is considered.
  engine::Engine::sendApplicationPause(true);
  engine::Engine::sendApplicationPause(false);
  EXPECT_FALSE(game->restarting()) << "no restart outside the lobby";

  game->switchState(State::MAIN_LOBBY);
  engine::Engine::sendApplicationPause(true);
  engine::Engine::sendApplicationPause(false);
  EXPECT_TRUE(game->restarting());
  EXPECT_FALSE(game->needsReset()) << "a second resume starts no second restart";
}

TEST_F(StateMachine, AServerDemandRestartsAtTheNextReturnFromARound) {
  tick();
  answerConnections(0);
  game->switchState(State::IN_GAME);
  // Set during the round, the demand stays pending until the switch to the lobby, which starts the
  // restart and clears the flag so that it is acted on once.
  game->setNeedsForceRestart(true);
  game->switchState(State::MAIN_LOBBY);
  EXPECT_TRUE(game->restarting());
  EXPECT_FALSE(game->needsForceRestart());
  EXPECT_TRUE(mainLobby->activated()) << "the lobby shows while the restart loads";
}

TEST_F(StateMachine, TheBackKeyQuitsFromTheLobbyOnly) {
  tick();
  game->switchState(State::WAITING_ROOM);
  engine::input::EventSystem::keyDown(engine::input::Key::Back);
  EXPECT_FALSE(engine::Engine::quitRequested());
  game->switchState(State::MAIN_LOBBY);
  engine::input::EventSystem::keyDown(engine::input::Key::Back);
  EXPECT_TRUE(engine::Engine::quitRequested());
}

TEST_F(StateMachine, ARoomWithoutASoundSetFallsBackToRoomOneOnceThenPlaysWithout) {
  com::ostrevan::content::DownloadManager catalogue;
  std::vector<std::string> asked;
  bool roomOneLoads = true;
  com::ostrevan::content::AssetBundleManager::setSoundLoader(
      [&](const std::string& bundle, bool) -> std::shared_ptr<com::ostrevan::data::LocationSoundContext> {
        asked.push_back(bundle);
        // A null result stands for a failed load. While roomOneLoads is true only the first
        // request fails, so the second, for room 1, succeeds; once it is false both fail.
        if (!roomOneLoads || asked.size() == 1) return nullptr;  // the room's own package fails
        auto set = std::make_shared<com::ostrevan::data::LocationSoundContext>();
        set->bundleName = bundle;
        return set;
      });
  tick();
  std::shared_ptr<com::ostrevan::data::LocationContext> roomOne, other;
  // Picks room 1 and the first room with a higher number, so the requested room and its fallback
  // are sure to differ.
  for (const auto& room : catalogue.locations()) {
    if (static_cast<int>(room->location()) == 1) roomOne = room;
    else if (!other && static_cast<int>(room->location()) > 1) other = room;
  }
  ASSERT_TRUE(roomOne && other);
  game->startBingoGame(other, 1, 1, false);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], roomOne->audioBundleName());
  ASSERT_NE(game->currentSoundContext(), nullptr);

  // startBingoGame leaves the game in the waiting room, and switching to the current state does
  // nothing, so the lobby has to come between the two starts.
  game->switchState(State::MAIN_LOBBY);
  asked.clear();
  roomOneLoads = false;
  game->startBingoGame(other, 1, 1, false);
  EXPECT_EQ(asked.size(), 2u) << "room 1 is tried once, not again and again";
  EXPECT_EQ(game->currentSoundContext(), nullptr) << "the round plays without a room sound set";
  // The loader captures this test's local variables by reference, so it must be removed before
  // they go out of scope.
  com::ostrevan::content::AssetBundleManager::setSoundLoader(nullptr);
}

TEST_F(StateMachine, AReplyAfterTheLobbyIsGoneFindsNothing) {
  tick();
  answerConnections(0);
  bool called = false;
  // Forced, so that a request is really waiting when the object that asked for it is destroyed.
  game->checkInternetStatus([&called](Net) { called = true; }, true);
  engine::destroy(game->gameObject());
  tick();
  EXPECT_EQ(MainGame::instance(), nullptr);
  answerConnections(0);  // would write into the destroyed state machine
  http->failWith(platform::http::RequestState::ERROR);
  EXPECT_FALSE(called);
}

TEST_F(StateMachine, QuittingSavesTheProfileWithAnUpload) {
  tick();
  // The reference is read again after shutdown, which relies on the profile staying alive until
  // TearDown drops it.
  auto& user = com::ostrevan::data::UserInfo::instance();
  int saves = user.plays;  // every save counts one play
  engine::Engine::shutdown();
  EXPECT_EQ(user.plays, saves + 1);
}

TEST_F(StateMachine, APauseBeforeTheLoginIsFinalisedSavesNothing) {
  // Neither a tick nor finalizeLogin has run here, so the pause meets a profile whose login is
  // still open, and the play count must stay as it was.
  auto& user = com::ostrevan::data::UserInfo::instance();
  int saves = user.plays;  // every save counts one play
  engine::Engine::sendApplicationPause(true);
  EXPECT_EQ(user.plays, saves);
}

}  // namespace
}  // namespace com::ostrevan::system
