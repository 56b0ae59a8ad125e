// A round killed mid-play comes back at the next start: a child process plays a round against an
// on-disk store, saving its earnings after every ball and daub as the controller does, and is
// killed with SIGKILL at a random ball; the parent then starts the game on the same store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "game/round/round_earnings_context.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "platform/json/json_record.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using com::ostrevan::data::UserInfo;
using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::system::FeatureHooks;
using com::ostrevan::system::Ftux;
using com::ostrevan::system::MainGame;
using com::ostrevan::system::PopupManager;
using com::ostrevan::system::PostLoginManager;

namespace {

constexpr int kBet = 4;
constexpr int kCards = 2;

/// The child: plays balls one by one, saving after each (and after the daub that follows it
/// when `daubs`), and reports each saved ball on the pipe. Never returns.
[[noreturn]] void playUntilKilled(const std::filesystem::path& store, int reportFd, bool daubs) {
  platform::PreferenceStore::install(platform::SqlitePreferenceStore::open(store));
  RoundEarningsContext earnings;
  earnings.betPerCard = kBet;
  earnings.cardsPlayed = kCards;
  earnings.save();
  for (int ball = 1; ball <= 74; ++ball) {
    earnings.ballsCalled = ball;
    earnings.save();
    if (daubs) {
      earnings.xp += 10;
      earnings.save();
    }
    if (write(reportFd, &ball, sizeof ball) != sizeof ball) break;
    usleep(2000);
  }
  _exit(0);
}

class RoundCrashResume : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Clock::setFake(1'709'287'200'000, true);
    UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    saved = FeatureHooks::instance();
    catalogue = std::make_unique<com::ostrevan::content::DownloadManager>();
  }
  void TearDown() override {
    FeatureHooks::instance() = saved;
    EngineTest::TearDown();
    catalogue.reset();
    PostLoginManager::dropInstance();
    UserInfo::setInstance(nullptr);
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
    engine::Clock::useSystem();
  }

  /// Forks the child and kills it once it has reported ball `killAt`; returns the last ball
  /// the child reported.
  int playAndKill(int killAt, bool daubs) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      playUntilKilled(dir / "prefs.sqlite", fds[1], daubs);
    }
    close(fds[1]);
    int ball = 0, last = 0;
    while (read(fds[0], &ball, sizeof ball) == sizeof ball) {
      last = ball;
      if (ball >= killAt) {
        kill(child, SIGKILL);
        break;
      }
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return last;
  }

  /// A new start of the game on the same store: the post-login chain runs.
  void startGame() {
    PostLoginManager::dropInstance();
    engine::GameObject* lobby = engine::GameObject::create("MainGame");
    lobby->addComponent<PopupManager>();
    game = lobby->addComponent<MainGame>();
    for (int i = 0; i < 60; ++i) tick(1, 0.05f);
  }

  testsupport::TempDir dir{"roundrules-crash"};
  FeatureHooks saved;
  std::unique_ptr<com::ostrevan::content::DownloadManager> catalogue;
  MainGame* game = nullptr;
};

TEST_F(RoundCrashResume, AKilledRoundResumesIntoItsResultsOrIsRefundedOnce) {
  std::mt19937 pick(20261226);
  struct Case {
    const char* what;
    int lowest, highest;
    bool daubs;
  };
  const Case cases[] = {
      {"daubed, killed at a random ball: the earnings open", 1, 60, true},
      {"no daub, killed within 10 balls: refunded", 1, 10, false},
      {"no daub, killed after 10 balls: dropped", 11, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    int killAt = std::uniform_int_distribution<int>(c.lowest, c.highest)(pick);
    int lastReported = playAndKill(killAt, c.daubs);
    ASSERT_EQ(lastReported, killAt);

    platform::PreferenceStore::install(platform::SqlitePreferenceStore::open(dir / "prefs.sqlite"));
    auto& prefs = platform::PreferenceStore::instance();
    ASSERT_TRUE(prefs.hasKey("gameInProgress"));
    auto stored = platform::json::read<RoundEarningsContext>(prefs.getString("gameInProgress"));
    ASSERT_TRUE(stored);
    // The child was killed after reporting this ball, so at least that much was saved.
    EXPECT_GE(stored->ballsCalled, killAt);
    EXPECT_LE(stored->ballsCalled, killAt + 1);

    Ftux::markComplete(Ftux::MessageFlags::LOBBY_WELCOME);
    auto& user = UserInfo::instance();
    user.tickets = 100;
    user.collections.cardsPlayed = 20;
    std::vector<RoundEarningsContext> opened;
    FeatureHooks::instance().openRoundEarningsPopup = [&opened](const RoundEarningsContext& r) {
      opened.push_back(r);
      return true;
    };
    startGame();
    const bool refund = !c.daubs && stored->ballsCalled <= 10;
    if (c.daubs) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].xp, stored->xp);
      EXPECT_EQ(opened[0].ballsCalled, stored->ballsCalled);
      EXPECT_EQ(game->state(), MainGame::GameState::ROUND_RESULTS);
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_FALSE(prefs.hasKey("gameInProgress"));
    }
    EXPECT_EQ(user.tickets, refund ? 100 + kBet * kCards : 100);
    EXPECT_EQ(user.collections.cardsPlayed, refund ? 20 - kCards : 20);

    // A second start after the first: nothing is refunded again.
    engine::destroy(game->gameObject());
    tick(1, 0.05f);
    startGame();
    EXPECT_EQ(user.tickets, refund ? 100 + kBet * kCards : 100);
  }
}

}  // namespace
