/*
 * Pins the exact results of the Utils helpers for random draws, text, countdowns, dates, number
 * formatting and saved lists. Most tests call the static functions directly on tables of inputs
 * and expected outputs, without an engine fixture. Some results also depend on state shared by the
 * whole process: the random source, which tests script or seed first, and the wall clock and time
 * zone, which a FixedClock holds for as long as it is in scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include <utf8.h>

#include "game/ui/utils.h"

using com::ostrevan::ui::Utils;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

// Pins the wall clock and the time zone for one test, and restores both afterwards.
class FixedClock {
 public:
  // The zone goes through the TZ variable, which affects the whole process, so two of these
  // objects must not overlap unless they are nested.
  explicit FixedClock(DateTime utcNow, const char* tz = "UTC") {
    const char* old = std::getenv("TZ");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    _oldTz = old ? old : "";
    _hadTz = old != nullptr;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; changing the variable alone need not reach later
    // local-time conversions.
    tzset();
    // Ticks since the Unix epoch become milliseconds, the unit the pinned clock reports.
    double ms = static_cast<double>(utcNow.ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    engine::setWallClock([ms] { return ms; });
  }
  ~FixedClock() {
    engine::setWallClock({});
    // An unset TZ and an empty one mean different things, so the flag decides between restoring
    // and removing it.
    if (_hadTz) setenv("TZ", _oldTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string _oldTz;
  bool _hadTz = false;
};

// Countdown tests pin the clock to this value and build their targets from it, so the time left
// equals the offset exactly.
const DateTime kNow = DateTime::make(2026, 6, 10, 12, 0, 0, 0, DateTimeKind::Utc);

}  // namespace

// The weights are summed in order and the first index whose sum is not below the draw wins. With
// 0.2, 0.3, 0.5 and a draw of 0.21, the first sum 0.2 is too small and the second, 0.5, is enough,
// giving 1. Weights are not scaled to add up to 1; an empty list or a draw beyond the total gives
// 0.
TEST(UtilsRandom, WeightedRandomComparesRawRunningSums) {
  struct Case { std::vector<float> weights; float draw; int expected; };
  const Case cases[] = {
      {{0.2f, 0.3f, 0.5f}, 0.2f, 0},   // a tie picks that index
      {{0.2f, 0.3f, 0.5f}, 0.21f, 1},
      {{0.2f, 0.3f, 0.5f}, 1.0f, 2},
      {{0.1f, 0.1f}, 0.5f, 0},         // sums never reach the draw
      {{}, 0.7f, 0},
      {{0.0f, 1.0f}, 0.0f, 0},         // a zero weight still wins a draw of exactly 0
  };
  for (const auto& c : cases) {
    engine::Random::script().values = {c.draw};
    EXPECT_EQ(Utils::weightedRandom(c.weights), c.expected) << "draw " << c.draw;
  }
  // Leaves a seeded generator behind for later tests in place of the script.
  engine::Random::seed(1);
}

// The script supplies one draw per call, in order. Success means the draw is not above the chance
// once that is clamped to 0 to 1, so ties succeed: 0.5 against 0.5 passes. A chance of -3 becomes
// 0 and loses to 0.5, while 7 becomes 1 and wins even against a draw of 1.
TEST(UtilsRandom, WeightedSuccessClampsTheChance) {
  auto& s = engine::Random::script();
  s.values = {0.0f, 0.5f, 0.5f, 1.0f};
  EXPECT_TRUE(Utils::weightedSucess(0.0f));
  EXPECT_TRUE(Utils::weightedSucess(0.5f));
  EXPECT_FALSE(Utils::weightedSucess(-3.0f));
  EXPECT_TRUE(Utils::weightedSucess(7.0f));
  engine::Random::seed(1);
}

// A one-cycle shuffle leaves no element in its old place, which an ordinary uniform shuffle does
// not promise. Fifty rounds for each size give a rare failure a chance to appear.
TEST(UtilsRandom, ShuffleMovesEveryElementInOneCycle) {
  engine::Random::seed(42);
  for (int n = 0; n <= 12; ++n) {
    for (int round = 0; round < 50; ++round) {
      std::vector<int> v(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
      Utils::shuffle(v);
      // Nothing can move in a list of zero or one, so just the size is checked.
      if (n <= 1) {
        EXPECT_EQ(static_cast<int>(v.size()), n);
        continue;
      }
      // Follow the permutation from 0: a single cycle visits every position before returning.
      int steps = 0, at = 0;
      // The list began as 0 to n-1, so each value names the next position to visit. The bound on
      // steps ends the walk even if the shuffle lost or repeated a value and the path never
      // returns to 0.
      do {
        EXPECT_NE(v[static_cast<std::size_t>(at)], at);
        at = v[static_cast<std::size_t>(at)];
        ++steps;
      } while (at != 0 && steps <= n);
      // A shuffle made of several cycles would come back to 0 early, with fewer than n steps.
      EXPECT_EQ(steps, n);
    }
  }
}

// The plural gets an s for every tested count except 1, including 0 and -1. The third argument
// makes that s a capital but leaves the word itself unchanged.
TEST(UtilsText, PluralizeEllipsizeAndJoin) {
  EXPECT_EQ(Utils::pluralize("hour", 1), "hour");
  EXPECT_EQ(Utils::pluralize("hour", 0), "hours");
  EXPECT_EQ(Utils::pluralize("hour", 2), "hours");
  EXPECT_EQ(Utils::pluralize("DAY", 2, true), "DAYS");
  EXPECT_EQ(Utils::pluralize("hour", 2, true), "hourS");
  EXPECT_EQ(Utils::pluralize("hour", -1), "hours");

  // The limit covers the kept text and the dots come on top, so a limit of 5 yields eight
  // characters. Text exactly at the limit stays whole.
  EXPECT_EQ(Utils::ellipsize(5, "abcdefgh"), "abcde...");
  EXPECT_EQ(Utils::ellipsize(8, "abcdefgh"), "abcdefgh");
  EXPECT_EQ(Utils::ellipsize(3, ""), "");
  // A character outside the basic plane counts two units and is never split.
  EXPECT_EQ(Utils::ellipsize(2, "a\xF0\x9F\x98\x80" "b"), "a...");
  // The letter takes one unit and the emoji two, which just fills a limit of 3; at 2 the whole
  // emoji is dropped.
  EXPECT_EQ(Utils::ellipsize(3, "a\xF0\x9F\x98\x80" "b"), "a\xF0\x9F\x98\x80...");
  // Broken UTF-8 is repaired, never passed on.
  std::string repaired = Utils::ellipsize(10, "ab\xFF\xFE" "cd");
  EXPECT_TRUE(utf8::is_valid(repaired.begin(), repaired.end()));

  EXPECT_EQ(Utils::toCommaSeperatedString({}), "");
  EXPECT_EQ(Utils::toCommaSeperatedString({"a", "b", "c"}), "a,b,c");
}

// Both sides of the at sign are runs of characters joined by single dots, with no run empty. That
// one rule refuses leading, trailing and doubled dots. The domain needs at least two runs.
TEST(UtilsText, EmailAcceptsExactlyTheAddressLanguage) {
  struct Case { std::string address; bool valid; };
  // The case ending in a newline catches a pattern whose end also matches just before a final line
  // break.
  const Case cases[] = {
      {"player@example.com", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"o'neil@ex-ample.org", true},
      {"a_b@c.d", true},
      {"a@b-c.d-e", true},
      {"no-at-sign.example.com", false},
      {"two@@example.com", false},
      {"a@b@example.com", false},
      {"a@localhost", false},       // the domain needs a dot
      {".lead@example.com", false},
      {"trail.@example.com", false},
      {"dou..ble@example.com", false},
      {"a@example..com", false},
      {"a@example.com.", false},
      {"sp ace@example.com", false},
      {"a@exa+mple.com", false},    // '+' only in the local part
      {"", false},
      {"a@example.com\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::IsValidEmail(c.address), c.valid) << c.address;
  // Here the length alone is at fault: 300 + 12 = 312 characters are refused, while 252 are
  // accepted below.
  std::string huge(300, 'a');
  EXPECT_FALSE(Utils::IsValidEmail(huge + "@example.com"));
  std::string longest = std::string(240, 'a') + "@example.com";  // 252 characters
  EXPECT_TRUE(Utils::IsValidEmail(longest));
}

// The width function charges 10 px per byte, which makes each expected break easy to work out by
// hand.
TEST(UtilsText, WrapAtWidthLimitKeepsLinesWithinTheLimit) {
  auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
  // Text that fits as a whole is returned untouched, without the trailing space that wrapped words
  // get.
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, 100, "short"), "short");
  // A limit of zero or less turns wrapping off.
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, 0, "anything at all"), "anything at all");
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, -5, "anything at all"), "anything at all");
  // The first word and its space take 40 px, and the next word would pass 50, so every word gets
  // its own line.
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, 50, "aaa bbb ccc"), "aaa \nbbb \nccc ");
  // A word wider than the limit is cut into pieces; a limit narrower than one character
  // still puts one character on each line.
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, 30, "abcdefg"), "\nabc\ndef\ng ");
  EXPECT_EQ(Utils::wrapAtWidthLimit(width, 5, "abc"), "\na\nb\nc ");
}

TEST(UtilsTimers, CountdownTexts) {
  FixedClock clock(kNow);
  // Builds a moment the given days, hours, minutes and seconds after the pinned time.
  auto in = [](int d, int h, int m, int s) {
    return kNow + TimeSpan{d * TimeSpan::TicksPerDay + h * TimeSpan::TicksPerHour + m * TimeSpan::TicksPerMinute +
                           s * TimeSpan::TicksPerSecond};
  };
  EXPECT_EQ(Utils::convertTimerString(in(0, 0, 1, 30)), "01:30");
  EXPECT_EQ(Utils::convertTimerString(in(0, 0, 0, 59)), "00:59");
  // With these flags a countdown below one minute loses its minutes field.
  EXPECT_EQ(Utils::convertTimerString(in(0, 0, 0, 59), false, true, false), "59");
  // The leading field is not padded when it is hours or days, while the fields after it take two
  // digits.
  EXPECT_EQ(Utils::convertTimerString(in(0, 1, 5, 3)), "1:05:03");
  EXPECT_EQ(Utils::convertTimerString(in(2, 3, 0, 0)), "2:03:00:00");
  // The flag shortens a countdown of a day or more to whole days, dropping the 3 hours, and picks
  // singular or plural.
  EXPECT_EQ(Utils::convertTimerString(in(2, 3, 0, 0), true), "2 Days");
  EXPECT_EQ(Utils::convertTimerString(in(1, 0, 0, 0), true), "1 Day");
  // A moment already past counts as zero time left, so no negative text appears.
  EXPECT_EQ(Utils::convertTimerString(kNow - TimeSpan::fromHours(3)), "00:00");

  EXPECT_EQ(Utils::convertTimeSpanString(TimeSpan::fromSeconds(45)), "00:45");
  // 26 hours are split into 1 day and 2 hours.
  EXPECT_EQ(Utils::convertTimeSpanString(TimeSpan::fromHours(26)), "1:02:00:00");
  EXPECT_EQ(Utils::convertTimeSpanString(TimeSpan::fromSeconds(-5)), "00:00");

  EXPECT_EQ(Utils::convertTimerStringSentenceFull(in(0, 1, 1, 1), false),
            "<color=white>1</color> hour <color=white>1</color> minute <color=white>1</color> second");
  // Without the day field, days are folded into hours: 24 + 6 = 30. A zero between two larger
  // units is still written out.
  EXPECT_EQ(Utils::convertTimerStringSentenceFull(in(1, 6, 0, 2), false),
            "<color=white>30</color> hours <color=white>0</color> minutes <color=white>2</color> seconds");
  EXPECT_EQ(Utils::convertTimerStringSentenceFull(in(1, 6, 0, 2), true),
            "<color=white>1</color> day <color=white>6</color> hours <color=white>0</color> minutes "
            "<color=white>2</color> seconds");
  // With no time left the seconds part remains, so the text is not empty.
  EXPECT_EQ(Utils::convertTimerStringSentenceFull(kNow, true), "<color=white>0</color> seconds");
  // The short sentence names the largest unit alone and cuts the rest off without rounding: 5 h 30
  // min gives 5 hours.
  EXPECT_EQ(Utils::convertTimerStringSentence(in(0, 5, 30, 0)), "5 hours");
  EXPECT_EQ(Utils::convertSmallDayString(in(2, 5, 10, 0)), "2d 5h");
  EXPECT_EQ(Utils::convertSmallDayString(kNow - TimeSpan::fromDays(1)), "0d 0h");
}

// The flag selects long unit words in the first text and an hour split in the second. For 90
// minutes, 90 / 60 gives 1 hour and 30 left over. A remainder of zero is left out, and hours run
// on past a day, so 1500 minutes read as 25 hrs.
TEST(UtilsTimers, DurationTexts) {
  struct Case { int minutes; bool flag; std::string minutesText; std::string smallText; };
  const Case cases[] = {
      {90, false, "1 hr 30 min", "90min"},
      {90, true, "1 hour 30 minutes", "1h 30min"},
      {120, false, "2 hrs", "120min"},
      {120, true, "2 hours", "2h"},
      {1, true, "1 minutes", "1min"},
      {45, false, "45 min", "45min"},
      {1500, false, "25 hrs", "1,500min"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::convertMinutesString(c.minutes, c.flag), c.minutesText) << c.minutes;
    EXPECT_EQ(Utils::convertSmallMinutesString(c.minutes, c.flag), c.smallText) << c.minutes;
  }
}

TEST(UtilsTimers, DateTextsInLocalTime) {
  // Noon on a Wednesday in New York.
  FixedClock clock(DateTime::make(2026, 6, 10, 16, 0, 0, 0, DateTimeKind::Utc), "America/New_York");
  DateTime today = DateTime::today();
  // Counts back from local midnight, so a negative daysAgo gives a future day.
  auto at = [&](int daysAgo, int h, int m) {
    return DateTime{today.ticks - daysAgo * TimeSpan::TicksPerDay + h * TimeSpan::TicksPerHour +
                        m * TimeSpan::TicksPerMinute,
                    DateTimeKind::Local};
  };
  EXPECT_EQ(Utils::convertDateString(at(0, 9, 5)), "Today  9:05 AM");
  // A date in the future also reads as Today, and hour 0 is written as 12 AM.
  EXPECT_EQ(Utils::convertDateString(at(-2, 0, 0)), "Today  12:00 AM");
  EXPECT_EQ(Utils::convertDateString(at(1, 15, 5)), "Yesterday  3:05 PM");
  // Three days before Wednesday is still named by its weekday; ten days back, the month and day
  // are used.
  EXPECT_EQ(Utils::convertDateString(at(3, 15, 5)), "Sunday  3:05 PM");
  EXPECT_EQ(Utils::convertDateString(at(10, 12, 30)), "May 31  12:30 PM");
}

TEST(UtilsTime, UnixConversionsRoundAsSavedTimesExpect) {
  FixedClock clock(kNow);
  DateTime justAfter{DateTime::UnixEpochTicks + 10'003'000, DateTimeKind::Utc};  // 00:00:01.0003
  // The moment lies 1000.3 ms after the epoch. The Unix conversion rounds up to 1001 and the local
  // one rounds down to 1000. The reverse conversions differ in the same way: 1.5 ms becomes 2 and
  // 1.
  EXPECT_EQ(Utils::ConvertToUnixTimestamp(justAfter), 1001.0);
  EXPECT_EQ(Utils::ConvertToLocalTimestamp(justAfter), 1000.0);
  EXPECT_EQ(Utils::FromUnixTimeMilliseconds(1.5).ticks, DateTime::UnixEpochTicks + 2 * TimeSpan::TicksPerMillisecond);
  EXPECT_EQ(Utils::FromLocalTimeMilliseconds(1.5).ticks, DateTime::UnixEpochTicks + 1 * TimeSpan::TicksPerMillisecond);
  // At or before the epoch is the "unset" value, never a large positive count.
  EXPECT_EQ(Utils::ConvertToUnixTimestamp(DateTime::unixEpoch()), 0.0);
  EXPECT_EQ(Utils::ConvertToUnixTimestamp(DateTime::make(1960, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), 0.0);
  // Absurd stored values convert to a moment within the calendar instead of overflowing.
  EXPECT_LE(Utils::FromUnixTimeMilliseconds(1e300).ticks, DateTime::MaxTicks);
  // Not-a-number has no place in the calendar, so it falls back to the epoch.
  EXPECT_EQ(Utils::FromUnixTimeMilliseconds(std::nan("")).ticks, DateTime::UnixEpochTicks);
  // Round trip of a saved Unix time.
  double saved = 1781092800123.0;
  // A whole number of milliseconds this size is exact in a double, so rounding up must not shift
  // it.
  EXPECT_EQ(Utils::ConvertToUnixTimestamp(Utils::FromUnixTimeMilliseconds(saved)), saved);
}

TEST(UtilsTime, MidnightsAndSecondsFollowTheLocalCalendarAcrossDaylightSaving) {
  // 2026-03-08 is the spring-forward day in New York.
  FixedClock clock(DateTime::make(2026, 3, 8, 15, 0, 0, 0, DateTimeKind::Utc), "America/New_York");
  DateTime local = DateTime::now();
  EXPECT_EQ(local.hour(), 11);  // EDT, UTC-4
  // The second argument counts days forward from the given date: 1 is the coming midnight, 0 the
  // one that began the day.
  double midnight = Utils::nextMidnightFromDate(local, 1);
  EXPECT_EQ(midnight, Utils::ConvertToUnixTimestamp(DateTime::make(2026, 3, 9, 4, 0, 0, 0, DateTimeKind::Utc)));
  double startOfDay = Utils::nextMidnightFromDate(local, 0);
  EXPECT_EQ(startOfDay, Utils::ConvertToUnixTimestamp(DateTime::make(2026, 3, 8, 5, 0, 0, 0, DateTimeKind::Utc)));
  // The day starts at 05:00 UTC under winter time and ends at 04:00 UTC under summer time, so it
  // lasts 23 hours. Adding a fixed 24 hours to the start would land an hour late.
  EXPECT_EQ((midnight - startOfDay) / 3600000.0, 23.0);

  DateTime noon = DateTime::make(2026, 1, 1, 12, 0, 0, 0);
  // A time already on a whole second still moves on to the next one, so the result is later than
  // the input in both cases here.
  EXPECT_EQ(Utils::CeilSeconds(noon).ticks, noon.ticks + TimeSpan::TicksPerSecond);
  EXPECT_EQ(Utils::CeilSeconds(noon + TimeSpan::fromMilliseconds(1)).ticks, noon.ticks + TimeSpan::TicksPerSecond);
  // Three hours into a two-hour span give 3 / 2 = 1.5; progress is not capped at 1.
  EXPECT_DOUBLE_EQ(Utils::normalizedProgressByTime(noon, noon.addHours(2), noon.addHours(3)), 1.5);
}

TEST(UtilsNumbers, SmallHelpers) {
  // Even the nearest neighbouring float counts as different, so callers must not expect a
  // tolerance of that size.
  EXPECT_FALSE(Utils::AboutEqual(0.1f, std::nextafter(0.1f, 1.0f)));
  EXPECT_TRUE(Utils::AboutEqual(0.0f, -0.0f));
  EXPECT_FALSE(Utils::AboutEqual(2.0f, -2.0f));
  EXPECT_FALSE(Utils::AboutEqual(std::nanf(""), std::nanf("")));
  EXPECT_TRUE(Utils::AboutEqual(3.5, 3.5));
  EXPECT_EQ(Utils::unwrapAngle(-90.0f), 270.0f);
  EXPECT_EQ(Utils::unwrapAngle(-360.0f), 360.0f);
  // A positive angle passes through unchanged, even beyond a full turn.
  EXPECT_EQ(Utils::unwrapAngle(400.0f), 400.0f);
  // Extra decimals are cut off; rounding would have given 2.57.
  EXPECT_DOUBLE_EQ(Utils::Floor(2.5678, 2), 2.56);
  // The mean is 5 and the squared differences add up to 32. Dividing by all 8 values gives 4,
  // whose root is 2; dividing by 7, as for a sample, would give about 2.14.
  EXPECT_DOUBLE_EQ(Utils::standardDeviation({2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
  EXPECT_EQ(Utils::IntPow(3, 4), 81);
  EXPECT_EQ(Utils::IntPow(2, 32), 0);  // 32-bit wrap-around
}

// Digits are grouped from the right and the sign is not one of them, so -999 gets no comma. The
// smallest 64-bit value is included because its positive counterpart does not fit the type.
TEST(UtilsNumbers, GroupThousandsPutsACommaBetweenEveryThreeDigits) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1500, "1,500"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-2500, "-2,500"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(Utils::groupThousands(value), text) << value;
}

TEST(UtilsSavedLists, ReadersSurviveWhatStoredTextCanHold) {
  std::map<int, int> dict{{5, 2}, {-3, 7}};
  // Writing a map out and reading it back must give the same map, negative keys included.
  EXPECT_EQ(Utils::toContentDictionary(Utils::toStringList(dict)), dict);

  struct Case { std::vector<std::string> texts; std::map<int, int> expected; };
  // Each text splits at its colons into key and value, and parts after the second are ignored. A
  // number too large for an int reads as 0, just like text that is not a number.
  const Case cases[] = {
      {{"5:2", "x:3"}, {{5, 2}, {0, 3}}},            // a part that is not a number reads as 0
      {{"1:1", "nocolon", "2:2"}, {{1, 1}, {2, 2}}},  // a text without a colon is skipped
      {{"4:1", "4:9"}, {{4, 1}}},                     // a repeated key keeps its first value
      {{"", ":", "7:"}, {{0, 0}, {7, 0}}},
      {{"99999999999:1", "3:1:extra"}, {{0, 1}, {3, 1}}},
      {{"\xFF\xFE:\x80"}, {{0, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::toContentDictionary(c.texts), c.expected);

  // Here the key stays text, but the rules are the same: the entry without a colon is skipped, the
  // repeated key keeps 3 and the unreadable value becomes 0.
  auto weekly = Utils::toStoredWeeklyProgressDictionary({"WIN_ROUNDS:3", "b", "WIN_ROUNDS:9", "DAUB:x"});
  EXPECT_EQ(weekly, (std::map<std::string, int>{{"WIN_ROUNDS", 3}, {"DAUB", 0}}));

  std::vector<std::string> huge(10000, "1:1");
  // Ten thousand copies of one key collapse into a single entry.
  EXPECT_EQ(Utils::toContentDictionary(huge).size(), 1u);
}

// While old ids remain, each distinct one becomes an entry with count 1, so the double 7 is not
// counted twice, and the saved texts are ignored. The call then empties the old list. That is what
// sends the next call to the saved texts, so the order of the two calls matters here.
TEST(UtilsSavedLists, LegacyAvatarMigration) {
  std::vector<int> legacy{7, 7, 9};
  EXPECT_EQ(Utils::convertLegacyAvatarCollection(legacy, {"1:5"}), (std::map<int, int>{{7, 1}, {9, 1}}));
  EXPECT_TRUE(legacy.empty());
  EXPECT_EQ(Utils::convertLegacyAvatarCollection(legacy, {"1:5", "2:1"}), (std::map<int, int>{{1, 5}, {2, 1}}));
}
