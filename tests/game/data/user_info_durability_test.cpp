// A profile saved to the on-disk store survives the process being killed at any moment: a child
// process saves in a loop and is killed with SIGKILL, many times over; after every kill the next
// start restores one whole profile (every value from the same save) that is no older than the
// last save the child reported as finished.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/prefs/sqlite_preference_store.h"
#include "profile_test_support.h"
#include "tests/support/temp_dir.h"

namespace profile_test {
namespace {

/// Sets every value a save touches to the number the save will carry (`plays` after it), so a
/// restored profile mixing two saves shows at once.
void stamp(UserInfo& u, int k) {
  u.coins = k;
  u.tickets = k;
  u.experience = k;
  u.collections.cardsPlayed = k;
  u.achievementStats._totalAwardometerPoints = k;
  u.username = "P" + std::to_string(k);
  u.tags = "T" + std::to_string(k);
}

void expectWhole(UserInfo& u) {
  const int k = u.plays;
  EXPECT_EQ(u.coins, k);
  EXPECT_EQ(u.tickets, k);
  EXPECT_EQ(u.experience, k);
  EXPECT_EQ(u.collections.cardsPlayed, k);
  EXPECT_EQ(u.achievementStats._totalAwardometerPoints, k);
  EXPECT_EQ(u.username, "P" + std::to_string(k));
  EXPECT_EQ(u.tags, "T" + std::to_string(k));
  EXPECT_EQ(u.collectVideosLeft(), k % 5) << "the companion keys come from the same save";
}

/// The child: restores from the store, then saves forever, reporting each finished save.
[[noreturn]] void saveForever(const std::filesystem::path& store, int reportFd) {
  ::platform::PreferenceStore::install(::platform::SqlitePreferenceStore::open(store));
  UserInfo& u = UserInfo::instance();
  u.restore({});
  // A realistic size: the leaderboard rivals make the profile some tens of kilobytes.
  auto& players = u.leaderboards._players.emplace();
  players.resize(400);
  for (std::size_t i = 0; i < players.size(); ++i) players[i].d = std::string(60, static_cast<char>('a' + i % 26));
  for (;;) {
    const int k = u.plays + 1;
    stamp(u, k);
    u.setCollectVideosLeft(k % 5);  // saves
    if (write(reportFd, &k, sizeof k) != sizeof k) _exit(2);
  }
}

TEST_F(ProfileTest, KilledWhileSavingRestoresTheLastFinishedSave) {
  testsupport::TempDir dir{"profile-kill"};
  const auto store = dir / "prefs.sqlite";
  std::mt19937 pick(20260314);
  int lastReported = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveForever(store, fds[1]);
    }
    close(fds[1]);
    const int reports = std::uniform_int_distribution<int>(1, 60)(pick);
    int k = 0;
    for (int i = 0; i < reports; ++i) ASSERT_EQ(read(fds[0], &k, sizeof k), static_cast<ssize_t>(sizeof k));
    // Somewhere inside one of the next saves.
    usleep(std::uniform_int_distribution<int>(0, 3000)(pick));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(k, lastReported) << "each child goes on from the profile the last one left";
    lastReported = k;

    ::platform::PreferenceStore::install(::platform::SqlitePreferenceStore::open(store));
    UserInfo::teardown();
    UserInfo& u = UserInfo::instance();
    u.restore({});
    EXPECT_GE(u.plays, lastReported);
    expectWhole(u);
    EXPECT_FALSE(prefs().hasKey(UserInfo::UNREADABLE_SAVE_KEY));
    ASSERT_TRUE(u.leaderboards._players);
    EXPECT_EQ(u.leaderboards._players->size(), 400u);
    UserInfo::teardown();
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
  }
}

}  // namespace
}  // namespace profile_test
