/*
 * Converts between calendar dates, UTC, local time and ticks counted from 0001-01-01.
 * daysFromCivil serves make, and its inverse civilFromDays serves the year, month and day getters.
 * The current time comes from a replaceable clock and passes from wallClockUtcMs through utcNow to
 * now and today. Local conversions ask the system's time zone for the offset at the instant in
 * question.
 */
#include "engine/core/date_time.h"

#include "engine/core/time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
std::function<double()>& clockSlot() {
  static std::function<double()> f;
  return f;
}

// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Howard Hinnant's algorithm, shifted from 1970 to year 1.
  y -= m <= 2;
  // Years here start in March, so a leap day falls at the year's end. 2024-02-29 becomes year
  // 2023, era 5, yoe 23, doy 365 and doe 8765, which is day 19782 from 1970 and 738944 from year
  // 1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return days1970 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

void civilFromDays(std::int64_t days0001, int& year, int& month, int& day) {
  std::int64_t z = days0001 - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365: doe 8765 gives (8765 - 6) / 365 = 23, while
  // 8765 / 365 would give 24.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// Offset of local time from UTC, in seconds, at a UTC instant given in Unix seconds.
long localOffsetAtUtc(std::time_t unixSeconds) {
  std::tm local{};
  localtime_r(&unixSeconds, &local);
  return local.tm_gmtoff;
}
}  // namespace

// An empty function brings the real clock back.
void setWallClock(std::function<double()> f) { clockSlot() = std::move(f); }

const std::function<double()>& detail::wallClockOverride() { return clockSlot(); }

double wallClockUtcMs() {
  if (clockSlot()) return clockSlot()();
  return static_cast<double>(Clock::utcNowMs());
}

DateTime DateTime::make(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        DateTimeKind kind) {
  std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Nothing is range-checked; the parts just add up, so hour 25 gives 1 o'clock on the next day.
  std::int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                   second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
  return {t, kind};
}

DateTime DateTime::utcNow() {
  double ms = wallClockUtcMs();
  return {UnixEpochTicks + static_cast<std::int64_t>(ms * TimeSpan::TicksPerMillisecond), DateTimeKind::Utc};
}

DateTime DateTime::now() { return utcNow().toLocalTime(); }
DateTime DateTime::today() { return now().date(); }

DateTime DateTime::toLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  std::int64_t unixTicks = ticks - UnixEpochTicks;
  // Rounds down to a whole second before 1970 too: -1 tick gives second -1, not 0.
  std::time_t secs = static_cast<std::time_t>(unixTicks >= 0 ? unixTicks / TimeSpan::TicksPerSecond
                                                             : (unixTicks - TimeSpan::TicksPerSecond + 1) /
                                                                   TimeSpan::TicksPerSecond);
  return {ticks + localOffsetAtUtc(secs) * TimeSpan::TicksPerSecond, DateTimeKind::Local};
}

DateTime DateTime::toUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // Find the offset that maps this wall time back to itself: try the offset at the naive
  // instant, then at the corrected one (covers both sides of a daylight-saving change).
  std::int64_t naiveUnixTicks = ticks - UnixEpochTicks;
  std::time_t naive = static_cast<std::time_t>(naiveUnixTicks / TimeSpan::TicksPerSecond);
  // With Berlin's change to summer time at 01:00 UTC, local 01:30 that day reads 7200 at the naive
  // instant, then 3600 two hours earlier; the check at 00:30 UTC confirms 3600.
  long off1 = localOffsetAtUtc(naive);
  long off2 = localOffsetAtUtc(naive - off1);
  long off = off2;
  if (off1 != off2) {
    // In a skipped hour neither fits exactly; the later offset keeps the clock moving forward.
    off = localOffsetAtUtc(naive - off2) == off2 ? off2 : off1;
  }
  return {ticks - off * TimeSpan::TicksPerSecond, DateTimeKind::Utc};
}

int DateTime::year() const {
  int y, m, d;
  // The division gives the whole days since 0001-01-01 as long as ticks is not negative.
  civilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  civilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  civilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
  return d;
}

std::string DateTime::toIsoString() const {
  char buf[48];
  // Only Utc gets a suffix; other kinds are written without an offset, so the text does not tell
  // their zone.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", year(), month(), day(), hour(), minute(),
                second(), millisecond(), kind == DateTimeKind::Utc ? "Z" : "");
  return buf;
}

}  // namespace engine
