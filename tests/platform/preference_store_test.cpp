/*
 * Tests the preference stores at two levels. A table of small actions runs against both the memory
 * and the SQLite store through the shared PreferenceStore interface, so the two must agree on
 * defaults, value kinds, deletes and batches. The remaining tests use real SQLite files:
 * reopening, a batch that fails midway, damaged files, a folder without write permission and a
 * writer process killed in its loop. Helpers look at the results from outside the store, through a
 * second connection, a folder listing and the captured log.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "tests/support/temp_dir.h"

using platform::MemoryPreferenceStore;
using platform::PreferenceStore;
using platform::SqlitePreferenceStore;

namespace {

// Collects what the engine's log receives while a test runs.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::Log::setSink([this](engine::Log::Level, std::string_view l) { lines.emplace_back(l); });
  }
  // The sink holds this object's address, so it has to be removed before the object goes.
  ~LogCapture() { engine::Log::setSink({}); }
};

std::string sqlValue(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "<none>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Leaves out the -wal and -shm companions, so one database moved aside counts as one entry.
std::vector<std::filesystem::path> brokenFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (auto n = e.path().filename().string();
        n.starts_with("prefs.sqlite.broken-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
      out.push_back(e.path());
  return out;
}

class BothStores : public ::testing::TestWithParam<bool> {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<PreferenceStore> store;
  void SetUp() override {
    if (GetParam()) store = SqlitePreferenceStore::open(dir / "prefs.sqlite");
    else store = std::make_unique<MemoryPreferenceStore>();
    ASSERT_TRUE(store);
  }
};

// One table row: act runs on an emptied store, then key is looked up with hasKey, getString and
// getInt. A value of the other kind counts as present yet reads as the default, so a stored int 5
// gives has = true, "def" and 5.
struct Case {
  const char* name;
  std::function<void(PreferenceStore&)> act;
  const char* key;
  bool has;
  std::string asString;  // read with the default "def"
  std::int64_t asInt;    // read with the default -7
};

// The length 15 takes the literal's 14 bytes plus its terminating NUL. With the NUL added after it
// and "tail" the value has 20 bytes, so a store that stopped at the first NUL would return only
// 14.
const std::string kTricky = std::string("caf\xC3\xA9 \"q\" {x}\n", 15) + std::string(1, '\0') + "tail";
const std::string kInjection = "x'); DROP TABLE prefs; --";

const Case kCases[] = {
    {"missing key gives defaults", [](PreferenceStore&) {}, "nothing", false, "def", -7},
    {"string reads back, as int gives default", [](PreferenceStore& s) { s.setString("UserInfo", "{\"a\":1}"); },
     "UserInfo", true, "{\"a\":1}", -7},
    {"int reads back, as string gives default", [](PreferenceStore& s) { s.setInt("collectVideosLeft", 5); },
     "collectVideosLeft", true, "def", 5},
    {"digits stored as a string stay a string", [](PreferenceStore& s) { s.setString("n", "42"); }, "n", true, "42",
     -7},
    {"empty string is a value", [](PreferenceStore& s) { s.setString("e", ""); }, "e", true, "", -7},
    {"int extremes", [](PreferenceStore& s) { s.setInt("big", INT64_MIN); }, "big", true, "def", INT64_MIN},
    {"overwrite switches kind", [](PreferenceStore& s) { s.setString("k", "text"); s.setInt("k", 3); }, "k", true,
     "def", 3},
    {"delete removes", [](PreferenceStore& s) { s.setInt("k", 3); s.deleteKey("k"); }, "k", false, "def", -7},
    {"delete of a missing key is harmless", [](PreferenceStore& s) { s.deleteKey("k"); }, "k", false, "def", -7},
    {"delete all", [](PreferenceStore& s) { s.setInt("a", 1); s.setString("b", "x"); s.deleteAll(); }, "b", false,
     "def", -7},
    {"bytes, quotes, newline and NUL kept", [](PreferenceStore& s) { s.setString("t", kTricky); }, "t", true, kTricky,
     -7},
    {"a key that looks like SQL is just a key", [](PreferenceStore& s) { s.setString(kInjection, "v"); },
     kInjection.c_str(), true, "v", -7},
    {"batch sets and deletes together",
     [](PreferenceStore& s) {
       s.setString("owed", "reward");
       s.commit(PreferenceStore::Batch().setInt("coins", 100).deleteKey("owed").setString("log", "granted"));
     },
     "coins", true, "def", 100},
    {"batch delete", [](PreferenceStore& s) { s.setString("owed", "r"); s.commit(PreferenceStore::Batch().deleteKey("owed")); },
     "owed", false, "def", -7},
};

TEST_P(BothStores, GetSetHasDeleteTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All rows share one store and several reuse the key k, so leftovers from one row would change
    // the next.
    store->deleteAll();
    c.act(*store);
    EXPECT_EQ(store->hasKey(c.key), c.has);
    EXPECT_EQ(store->getString(c.key, "def"), c.asString);
    EXPECT_EQ(store->getInt(c.key, -7), c.asInt);
  }
  // Other tables survive the injection-looking key.
  store->setString(kInjection, "v");
  store->setInt("after", 1);
  EXPECT_EQ(store->getInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, BothStores, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqlitePreferenceStore, KeepsValuesAcrossReopenAsTextAndIntegerInWal) {
  testsupport::TempDir dir;
  const auto file = dir / "prefs.sqlite";
  {
    auto s = SqlitePreferenceStore::open(file);
    ASSERT_TRUE(s);
    s->setString("UserInfo", "{}");
    s->setInt("collectVideosLeft", 5);
  }
  auto s = SqlitePreferenceStore::open(file);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getString("UserInfo"), "{}");
  EXPECT_EQ(s->getInt("collectVideosLeft"), 5);
  // typeof reports SQLite's storage class, which shows that the kind is kept with the value
  // itself. The journal_mode check works from a second connection because WAL mode is recorded in
  // the database file.
  EXPECT_EQ(sqlValue(file, "SELECT typeof(value) FROM prefs WHERE key='UserInfo'"), "text");
  EXPECT_EQ(sqlValue(file, "SELECT typeof(value) FROM prefs WHERE key='collectVideosLeft'"), "integer");
  EXPECT_EQ(sqlValue(file, "PRAGMA journal_mode"), "wal");
}

TEST(SqlitePreferenceStore, FailedBatchLeavesNothingBehind) {
  testsupport::TempDir dir;
  const auto file = dir / "prefs.sqlite";
  auto s = SqlitePreferenceStore::open(file);
  ASSERT_TRUE(s);
  s->setString("owed", "reward");
  {
    // A trigger that refuses one key makes the batch fail halfway through.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  // RAISE(ABORT) undoes only the failing statement and leaves an open transaction standing, so the
  // store has to roll back by itself. Otherwise coins = 100 and the deletion of owed, both listed
  // before poison, would remain.
  s->commit(PreferenceStore::Batch().setInt("coins", 100).deleteKey("owed").setInt("poison", 1).setInt("late", 2));
  EXPECT_FALSE(s->lastError().empty());
  EXPECT_FALSE(s->hasKey("coins"));
  EXPECT_FALSE(s->hasKey("late"));
  EXPECT_EQ(s->getString("owed"), "reward");
  // The store goes on working after the failure.
  s->setInt("coins", 5);
  EXPECT_EQ(s->getInt("coins"), 5);
  EXPECT_TRUE(s->lastError().empty());
}

TEST(SqlitePreferenceStore, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
  };
  const Damage damages[] = {
      {"not a database", [](const auto& f) { std::ofstream(f) << "this is not an sqlite file at all, just text"; }},
      {"damaged pages",
       [](const auto& f) {
         {
           // Closing the last connection at the end of the block moves WAL content into the main
           // file. 200 values of 500 bytes make about 100,000 bytes, so the range damaged below
           // lies within real data.
           auto s = SqlitePreferenceStore::open(f);
           for (int i = 0; i < 200; ++i) s->setString("k" + std::to_string(i), std::string(500, 'v'));
         }
         // in together with out opens the file without truncating it. The junk covers bytes 4106
         // to 7105.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(4096 + 10);  // inside the first table page, past the header page
         std::string junk(3000, '\xA5');
         io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"a folder in its place", [](const auto& f) { std::filesystem::create_directories(f / "x"); }},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    testsupport::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    d.apply(file);
    LogCapture log;
    auto s = SqlitePreferenceStore::open(file);
    ASSERT_TRUE(s);
    s->setInt("fresh", 1);
    EXPECT_EQ(s->getInt("fresh"), 1);
    auto broken = brokenFiles(dir.path());
    ASSERT_EQ(broken.size(), 1u);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find(broken.front().filename().string()), std::string::npos) << log.lines.front();
  }
}

TEST(SqlitePreferenceStore, UnwritableFolderGivesNoStoreAndSaysWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  testsupport::TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  LogCapture log;
  EXPECT_FALSE(SqlitePreferenceStore::open(dir / "prefs.sqlite"));
  EXPECT_FALSE(log.lines.empty());
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

// Every value the writer stores says which iteration wrote it and is long enough to span
// many pages, so a torn write shows as a value whose body does not match its header.
std::string valueFor(int i) {
  std::string head = std::to_string(i) + ":";
  std::string v = head;
  // For i = 27 this gives "27:" padded with 'b' (27 % 26 = 1) to 51,200 bytes, so the whole value
  // can be rebuilt from its number.
  v.resize(50 * 1024, static_cast<char>('a' + i % 26));
  return v;
}

TEST(SqlitePreferenceStore, KilledWriterLeavesEveryKeyWhole) {
  testsupport::TempDir dir;
  const auto file = dir / "prefs.sqlite";
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipefd[0]);
    auto s = SqlitePreferenceStore::open(file);
    // _exit ends the child without running the exit handlers it inherited from the test process
    // through fork.
    if (!s) _exit(2);
    for (int i = 0;; ++i) {
      s->setString("big", valueFor(i));
      s->setInt("count", i);
      s->commit(PreferenceStore::Batch().setString("pairA", valueFor(i)).setString("pairB", valueFor(i)));
      char c = 'x';
      if (write(pipefd[1], &c, 1) != 1) _exit(3);
    }
  }
  // With the parent's write end closed, read returns 0 if the child dies early, and the assertion
  // in the loop fails instead of waiting forever.
  close(pipefd[1]);
  // Let the writer get well into its loop, then kill it in the middle of whatever it does.
  char buf[64];
  int seen = 0;
  // One byte means one finished iteration, so 40 bytes mean that 0 to 39 are complete and count is
  // at least 39. A read may return several bytes at once, hence the sum.
  while (seen < 40) {
    ssize_t n = read(pipefd[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    seen += static_cast<int>(n);
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipefd[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  LogCapture log;
  auto s = SqlitePreferenceStore::open(file);
  ASSERT_TRUE(s);
  EXPECT_TRUE(brokenFiles(dir.path()).empty());
  // If the kill leaves count at 57, big is from iteration 57 or 58, as it is written before count,
  // and the pair is from 56 or 57, as it is written after.
  const std::int64_t count = s->getInt("count", -1);
  ASSERT_GE(count, 39);
  // Each iteration writes big, then count, then the pair.
  for (auto [key, low, high] : {std::tuple{"big", count, count + 1}, std::tuple{"pairA", count - 1, count}}) {
    SCOPED_TRACE(key);
    const std::string v = s->getString(key);
    const int i = std::atoi(v.c_str());
    EXPECT_EQ(v, valueFor(i));
    EXPECT_TRUE(i >= low && i <= high) << i << " vs count " << count;
  }
  // Both were set in one batch, so they must come from the same iteration, whichever it was.
  EXPECT_EQ(s->getString("pairA"), s->getString("pairB"));
}

}  // namespace
