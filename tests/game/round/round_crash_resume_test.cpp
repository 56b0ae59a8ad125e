// A round killed mid-play comes back at the next start: a child process plays a real round
// (the round controller on an on-disk store, daubing every called number when asked) and is
// killed with SIGKILL at a random ball; the parent then starts the game on the same store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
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

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::round::BingoGame;
using com::ostrevan::round::BingoSettings;
using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::system::FeatureHooks;
using com::ostrevan::system::Ftux;
using com::ostrevan::system::MainGame;
using com::ostrevan::system::PopupManager;
using com::ostrevan::system::PostLoginManager;

namespace {

constexpr int kCards = 2;

/// The child: plays a round of the real controller on the store, daubing every called number
/// on every card when `daubs`, and reports each ball once the controller has called (and saved)
/// it, then waits for the parent's word to go on. No opponent calls bingo, so the round runs past any ball the parent waits for. Never
/// returns.
[[noreturn]] void playUntilKilled(const std::filesystem::path& store, int reportFd, int ackFd, bool daubs, int bet) {
  engine::Engine::reset();
  platform::PreferenceStore::install(platform::SqlitePreferenceStore::open(store));
  UserInfo::setInstance(nullptr);
  UserInfo::instance().tickets = 1000;
  Ftux::markAllComplete();
  com::ostrevan::content::DownloadManager catalogue;
  std::shared_ptr<LocationContext> room;
  for (const auto& r : catalogue.locations())
    if (r->location() == com::ostrevan::data::Location::HOTSPRINGS) room = std::make_shared<LocationContext>(*r);
  if (!room) _exit(2);
  room->_ballDelaySeconds = {0.2f, 0.2f, 0.2f, 0.2f};

  MainGame* shell = engine::GameObject::create("MainGame")->addComponent<MainGame>();
  engine::Engine::tick(0.05f);
  shell->switchState(MainGame::GameState::IN_GAME);
  BingoGame* game = engine::GameObject::create("GameRoom")->addComponent<BingoGame>();
  engine::Engine::tick(0.05f);
  BingoSettings settings;
  platform::json::readInto(settings, R"({"_bingoOdds": [[1.0]]})");
  game->setBingoSettings(settings);
  if (!game->init(room, kCards, bet, false)) _exit(3);

  int reported = 0;
  while (reported < BingoGame::MAX_CALLS) {
    engine::Engine::tick(0.05f);
    if (game->currentCall() <= reported) continue;
    reported = game->currentCall();
    if (daubs) game->selectNumberAllBoards(game->calledNumbers().back());
    if (write(reportFd, &reported, sizeof reported) != sizeof reported) break;
    // The parent lets the round go on, or kills it right here.
    char go = 0;
    if (read(ackFd, &go, 1) != 1) break;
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
  int playAndKill(int killAt, bool daubs, int bet) {
    int reports[2], acks[2];
    EXPECT_EQ(pipe(reports), 0);
    EXPECT_EQ(pipe(acks), 0);
    pid_t child = fork();
    if (child == 0) {
      close(reports[0]);
      close(acks[1]);
      playUntilKilled(dir / "prefs.sqlite", reports[1], acks[0], daubs, bet);
    }
    close(reports[1]);
    close(acks[0]);
    int ball = 0, last = 0;
    while (read(reports[0], &ball, sizeof ball) == sizeof ball) {
      last = ball;
      if (ball >= killAt) {
        kill(child, SIGKILL);
        break;
      }
      char go = 1;
      if (write(acks[1], &go, 1) != 1) break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(reports[0]);
    close(acks[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended with exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << " or signal "
        << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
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
  int bet = 0;
  for (const auto& r : catalogue->locations())
    if (r->location() == com::ostrevan::data::Location::HOTSPRINGS) bet = r->cardTicketCosts().front();
  ASSERT_GT(bet, 0);
  struct Case {
    const char* what;
    int lowest, highest;
    bool daubs;
  };
  const Case cases[] = {
      {"daubed, killed at a random ball: the earnings open", 5, 60, true},
      {"no daub, killed within 10 balls: refunded", 1, 10, false},
      {"no daub, killed after 10 balls: dropped", 11, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    int killAt = std::uniform_int_distribution<int>(c.lowest, c.highest)(pick);
    SCOPED_TRACE(killAt);
    // Each case starts from a fresh store: the previous case's saved round is not this one's.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      std::filesystem::remove(dir / (std::string("prefs.sqlite") + suffix));
    int lastReported = playAndKill(killAt, c.daubs, bet);
    ASSERT_EQ(lastReported, killAt);

    platform::PreferenceStore::install(platform::SqlitePreferenceStore::open(dir / "prefs.sqlite"));
    auto& prefs = platform::PreferenceStore::instance();
    ASSERT_TRUE(prefs.hasKey("gameInProgress"));
    auto stored = platform::json::read<RoundEarningsContext>(prefs.getString("gameInProgress"));
    ASSERT_TRUE(stored);
    // The child was killed while it waited after this ball: exactly that much was saved.
    EXPECT_EQ(stored->ballsCalled, killAt);
    EXPECT_EQ(stored->betPerCard, bet);
    EXPECT_EQ(stored->cardsPlayed, kCards);
    EXPECT_EQ(stored->location, com::ostrevan::data::Location::HOTSPRINGS);
    if (!c.daubs) ASSERT_TRUE(stored->isEmpty());

    Ftux::markComplete(Ftux::MessageFlags::LOBBY_WELCOME);
    UserInfo::setInstance(nullptr);
    auto& user = UserInfo::instance();
    user.tickets = 100;
    user.collections.cardsPlayed = 20;
    Ftux::markAllComplete();
    std::vector<RoundEarningsContext> opened;
    FeatureHooks::instance().openRoundEarningsPopup = [&opened](const RoundEarningsContext& r) {
      opened.push_back(r);
      return true;
    };
    startGame();
    const bool refund = stored->isEmpty() && stored->ballsCalled <= 10;
    if (!stored->isEmpty()) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], *stored) << "the results show exactly what was saved before the kill";
      EXPECT_EQ(game->state(), MainGame::GameState::ROUND_RESULTS);
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_FALSE(prefs.hasKey("gameInProgress"));
    }
    EXPECT_EQ(user.tickets, refund ? 100 + bet * kCards : 100);
    EXPECT_EQ(user.collections.cardsPlayed, refund ? 20 - kCards : 20);

    // A second start after the first: nothing is refunded again.
    engine::destroy(game->gameObject());
    tick(1, 0.05f);
    startGame();
    EXPECT_EQ(user.tickets, refund ? 100 + bet * kCards : 100);
  }
}

}  // namespace
