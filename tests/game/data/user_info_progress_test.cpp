// Experience and levels, the hourly ticket bonus read from the clock, and the daily allowances
// that reset at local midnight (run under several time zones, across daylight-saving changes).

#include <cstdlib>
#include <ctime>

#include "profile_test_support.h"

namespace profile_test {
namespace {

using D = UserInfo::UserInfoData;
constexpr double kMinute = 60000.0;

/// Counts what the profile announces.
struct Announcements {
  std::map<D, int> count;
  std::vector<int> levelUps;
  void listen(UserInfo& u, void* owner) {
    u.UserInfoUpdatedEvent.add(owner, [this](D d) { ++count[d]; });
    u.LevelUpEvent.add(owner, [this](int level) { levelUps.push_back(level); });
  }
};


std::vector<std::pair<std::string, std::string>> chainsLogged() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : com::ostrevan::analytics::EventLogger::instance().entries())
    if (e.tag == "level_up_chain") out.emplace_back(e.values.at(1).second, e.values.at(0).second);
  return out;
}

// ---- Experience and levels ------------------------------------------------------------------

TEST_F(ProfileTest, LevelUpChains) {
  struct Case {
    const char* what;
    int level, experience, gain;
    int endLevel, endExperience;
    int levelAnnouncements;
    std::vector<std::pair<std::string, std::string>> chain;  // start, end
  };
  const Case cases[] = {
      {"no level", 1, 0, 99, 1, 99, 0, {}},
      {"one level", 1, 0, 100, 2, 0, 1, {}},
      {"two levels from a new profile", 1, 0, 350, 3, 50, 2, {{"2", "3"}}},
      {"three levels from level 4", 4, 0, 500 + 750 + 1100 + 10, 7, 10, 3, {{"5", "7"}}},
      {"level 22 needs more than level 23", 22, 37999, 1, 23, 0, 1, {}},
      {"level 23 then needs only 33000", 23, 0, 33000, 24, 0, 1, {}},
      {"past the table every level needs 400000", 50, 0, 800001, 52, 1, 2, {{"51", "52"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserInfo::teardown();
    com::ostrevan::analytics::EventLogger::reset();
    UserInfo& u = UserInfo::instance();
    u.level = c.level;
    u.experience = c.experience;
    Announcements seen;
    seen.listen(u, this);
    EXPECT_EQ(u.gainXp(c.gain, false), c.gain);
    EXPECT_EQ(u.level, c.endLevel);
    EXPECT_EQ(u.experience, c.endExperience);
    EXPECT_EQ(seen.count[D::LEVEL], c.levelAnnouncements);
    bool levelled = c.endLevel > c.level;
    EXPECT_EQ(seen.levelUps, levelled ? std::vector<int>{c.endLevel} : std::vector<int>{});
    // The chain's closing announcement, and the setter's own.
    EXPECT_EQ(seen.count[D::EXPERIENCE], levelled ? 2 : 1);
    EXPECT_EQ(chainsLogged(), c.chain);
    EXPECT_EQ(u.plays, 1) << "gaining experience saves once, without an upload";
  }
}

TEST_F(ProfileTest, ExperienceTableAndLevelBonuses) {
  UserInfo& u = UserInfo::instance();
  const std::pair<int, int> required[] = {{1, 100}, {2, 200}, {22, 38000}, {23, 33000}, {46, 400000}, {47, 400000}, {50, 400000}, {0, 100}, {-7, 100}};
  for (auto [level, xp] : required) {
    u.level = level;
    EXPECT_EQ(u.requiredXp(), xp) << level;
  }
  const std::tuple<int, int, int> bonuses[] = {{2, 20, 1}, {3, 20, 0}, {5, 20, 1}, {6, 50, 0}, {10, 100, 1}, {12, 100, 0}, {15, 150, 1}};
  for (auto [level, coins, powerups] : bonuses) {
    u.level = level;
    EXPECT_EQ(u.levelUpBonusCoins(), coins) << level;
    EXPECT_EQ(u.levelUpBonusPowerups(), powerups) << level;
  }
  u.level = 3;
  u.experience = 150;
  EXPECT_FLOAT_EQ(u.experiencePercentage(), 0.5f);
}

TEST_F(ProfileTest, DoubleExperienceBoostDoublesOnlyWhenAllowed) {
  UserInfo& u = UserInfo::instance();
  u.level = 40;
  u.collections.dXPTi = nowMs + 60 * kMinute;
  EXPECT_EQ(u.gainXp(10, true), 20);
  EXPECT_EQ(u.gainXp(10, false), 10);
  EXPECT_EQ(u.experience, 30);
  u.collections.dXPTi = 0;
  EXPECT_EQ(u.gainXp(10, true), 10);
}

// ---- Hourly ticket bonus --------------------------------------------------------------------

TEST_F(ProfileTest, BonusFillsOneTicketPerWaitUpToItsCapacity) {
  UserInfo& u = UserInfo::instance();
  u.nextCollect = nowMs + 480 * kMinute;  // capacity 12: empty now
  EXPECT_EQ(u.collectBonusMax(), 12);
  EXPECT_EQ(u.fullCollectMinutes(), 480);
  EXPECT_FALSE(u.collectReady());
  EXPECT_EQ(u.collectBonusAmount(), 0);
  advanceMinutes(39);
  EXPECT_FALSE(u.collectReady());
  EXPECT_EQ(u.nextCollectTimeSpan().totalMinutes(), 1);
  advanceMinutes(1);
  EXPECT_TRUE(u.collectReady());
  EXPECT_EQ(u.collectBonusAmount(), 1);
  advanceMinutes(40 * 20);
  EXPECT_EQ(u.collectBonusAmount(), 12) << "never more than the capacity";
  EXPECT_FLOAT_EQ(u.collectPercentage(), 1.0f);
}

TEST_F(ProfileTest, CollectingKeepsThePartGrownTicket) {
  UserInfo& u = UserInfo::instance();
  int collected = 0;
  u.HourlyBonusCollectedEvent.add(this, [&] { ++collected; });
  u.nextCollect = nowMs + 480 * kMinute;
  advanceMinutes(5 * 40 + 13);  // five tickets, 13 minutes into the sixth
  u.collectBonus();
  EXPECT_EQ(u.tickets, 15);
  EXPECT_EQ(u.totalEarn, 5);
  EXPECT_EQ(u.collects, 1);
  EXPECT_EQ(collected, 1);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + (27 + 11 * 40) * kMinute);
  EXPECT_EQ(u.collectBonusAmount(), 0);
  EXPECT_EQ(u.nextCollectTimeSpan().totalMinutes(), 27);
  EXPECT_TRUE(prefs().hasKey(UserInfo::USER_SAVE_KEY));

  advanceMinutes(26);
  u.collectBonus();  // not ready: nothing happens
  EXPECT_EQ(u.collects, 1);
  advanceMinutes(1);
  EXPECT_TRUE(u.collectReady());

  // A full bonus starts empty again.
  advanceMinutes(600);
  u.collectBonus();
  EXPECT_EQ(u.tickets, 27);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + 480 * kMinute);
  EXPECT_EQ(collected, 2);
}

TEST_F(ProfileTest, FastCollectBoostDoublesTheRateAndCarriesTheFillOver) {
  UserInfo& u = UserInfo::instance();
  u.nextCollect = nowMs + 480 * kMinute;
  advanceMinutes(80);
  EXPECT_EQ(u.collectBonusAmount(), 2);
  u.collections.fCTi = nowMs + 600 * kMinute;
  EXPECT_EQ(u.collectWaitMinutes(), 20);
  EXPECT_EQ(u.collectBonusAmount(), 4);
  EXPECT_DOUBLE_EQ(u.NextCollect(), u.safeNextCollect() - 240 * kMinute);
  advanceMinutes(220);
  EXPECT_EQ(u.collectBonusAmount(), 12) << "capped at the capacity";
  // The boost ends with the bonus half full: the fill carries over at the normal rate.
  u.collections.fCTi = 0;
  u.setFastCollectAsNextCollect(0.5f);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + 240 * kMinute);
  EXPECT_EQ(u.collectBonusAmount(), 6);
}

TEST_F(ProfileTest, CapacityGrowsWithTurnedInStampCollections) {
  UserInfo& u = UserInfo::instance();
  u.stamps.getOrCreateContextByLocationIndex(1).d = 1;
  u.stamps.getOrCreateContextByLocationIndex(4).d = 3;
  u.stamps.getOrCreateContextByLocationIndex(6).d = 0;
  u.updateMaxCollect();
  EXPECT_EQ(u.collectBonusMax(), 14);
  u.stamps.x = 5;  // a larger legacy count wins
  u.updateMaxCollect();
  EXPECT_EQ(u.collectBonusMax(), 17);
}

TEST_F(ProfileTest, ClockRepairWaitsForTheLoginAndThenRestartsTheTimer) {
  UserInfo& u = UserInfo::instance();
  u.nextCollect = nowMs + 3 * 24 * 60 * kMinute;  // the clock was turned back
  u.collections.dailySpinMultiplierIndex = 4;
  u.fixCollectTimeWizard(false);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + 3 * 24 * 60 * kMinute) << "before the login nothing changes";
  u.finalizeLogin();
  u.fixCollectTimeWizard(false);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + 480 * kMinute);
  const int plays = u.plays;
  u.fixCollectTimeWizard(true);
  EXPECT_DOUBLE_EQ(u.nextCollect, nowMs + 2 * 24 * 60 * kMinute);
  EXPECT_EQ(u.collections.powerSpinPurchasesAvailable, 1);
  EXPECT_EQ(u.collections.dailySpinMultiplierIndex, 0);
  EXPECT_FALSE(u.dailySpinAvailable());
  EXPECT_EQ(u.plays, plays + 1);
}

// ---- Local midnight under several time zones ------------------------------------------------

/// Sets the process's time zone for one scope and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) _old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (_old) setenv("TZ", _old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> _old;
};

/// Unix ms of local midnight `days` after the local day of `unixMs`, by the C library.
double localMidnightAfter(double unixMs, int days) {
  std::time_t t = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_mday += days;
  local.tm_isdst = -1;
  return static_cast<double>(std::mktime(&local)) * 1000.0;
}

struct ZoneCase {
  const char* zone;
  double startMs;     // 22:00 local on the day before the next change
  double nextDayHours;  // length of the local day after the first midnight
};
// 22:00 local on 7 March 2026 (New York), 28 March (Berlin), 4 April (Sydney); Tokyo has no change.
const ZoneCase kZones[] = {
    {"UTC", 1773525600000.0, 24},
    {"America/New_York", 1772938800000.0, 23},
    {"Europe/Berlin", 1774731600000.0, 23},
    {"Australia/Sydney", 1775300400000.0, 25},
    {"Asia/Tokyo", 1773493200000.0, 24},
};

TEST_F(ProfileTest, VideoCollectsResetAtLocalMidnight) {
  for (const auto& z : kZones) {
    SCOPED_TRACE(z.zone);
    TimeZone zone(z.zone);
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    UserInfo::teardown();
    nowMs = z.startMs;
    UserInfo& u = UserInfo::instance();
    u.restore({});
    const double midnight = localMidnightAfter(nowMs, 1);
    EXPECT_DOUBLE_EQ(u.nextVideoReset(), midnight);
    EXPECT_EQ(u.collectVideosLeft(), 5);
    EXPECT_TRUE(u.videoCollectReady());
    u.setCollectVideosLeft(0);
    EXPECT_FALSE(u.videoCollectReady());

    nowMs = midnight - kMinute;
    EXPECT_FALSE(u.videoCollectReady());
    nowMs = midnight + kMinute;
    EXPECT_TRUE(u.videoCollectReady());
    EXPECT_EQ(u.collectVideosLeft(), 5);
    const double following = localMidnightAfter(nowMs, 1);
    EXPECT_DOUBLE_EQ(u.nextVideoReset(), following);
    EXPECT_DOUBLE_EQ((following - midnight) / 3600000.0, z.nextDayHours) << "the day crosses the change";
    // Both values are stored with every save, under their own keys.
    EXPECT_EQ(prefs().getInt(UserInfo::COLLECT_VIDEOS_LEFT_KEY), 5);

    // Used up, then the clock is turned back a day and a half: the reset lies more than 24
    // hours ahead, so today's collects are gone and the reset moves to the next midnight.
    u.setCollectVideosLeft(1);
    nowMs -= 36 * 60 * kMinute;
    EXPECT_FALSE(u.videoCollectReady());
    EXPECT_EQ(u.collectVideosLeft(), 0);
    EXPECT_DOUBLE_EQ(u.nextVideoReset(), localMidnightAfter(nowMs, 1));
  }
}

TEST_F(ProfileTest, DailySpinOpensOncePerLocalDay) {
  for (const auto& z : kZones) {
    SCOPED_TRACE(z.zone);
    TimeZone zone(z.zone);
    UserInfo::teardown();
    nowMs = z.startMs;
    UserInfo& u = UserInfo::instance();
    EXPECT_TRUE(u.dailySpinAvailable()) << "never spun: open on the first day";
    u.collections.setLastBonusLoginDate(engine::DateTime::now());
    EXPECT_FALSE(u.dailySpinAvailable());
    const double midnight = localMidnightAfter(nowMs, 1);
    nowMs = midnight - kMinute;
    EXPECT_FALSE(u.dailySpinAvailable());
    nowMs = midnight + kMinute;
    EXPECT_TRUE(u.dailySpinAvailable());
    EXPECT_DOUBLE_EQ(com::ostrevan::ui::Utils::ConvertToUnixTimestamp(*u.collections.NextBonusLoginDate()), midnight);
    // Spun just after midnight: closed for the rest of that (short or long) day.
    u.collections.setLastBonusLoginDate(engine::DateTime::now());
    nowMs = localMidnightAfter(nowMs, 1) - kMinute;
    EXPECT_FALSE(u.dailySpinAvailable());
    nowMs += 2 * kMinute;
    EXPECT_TRUE(u.dailySpinAvailable());
  }
}

}  // namespace
}  // namespace profile_test
