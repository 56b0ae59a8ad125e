#pragma once
// Moments and spans of time as the game's rules count them: 100-nanosecond ticks since
// 0001-01-01 00:00:00 with a kind (UTC, local wall time, or unspecified). Local time follows
// the process's time zone (TZ), so tests can run under any zone.
//
// "Now" comes from one wall clock that tests replace (`setWallClock`), so an hour, a day or a
// week of the game's calendar can pass in a test in no time.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  std::int64_t ticks = 0;

  static TimeSpan fromSeconds(double s) { return {static_cast<std::int64_t>(s * TicksPerSecond)}; }
  static TimeSpan fromMilliseconds(double ms) { return {static_cast<std::int64_t>(ms * TicksPerMillisecond)}; }
  static TimeSpan fromMinutes(double m) { return {static_cast<std::int64_t>(m * TicksPerMinute)}; }
  static TimeSpan fromHours(double h) { return {static_cast<std::int64_t>(h * TicksPerHour)}; }
  static TimeSpan fromDays(double d) { return {static_cast<std::int64_t>(d * TicksPerDay)}; }

  double totalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  double totalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  double totalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  double totalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double totalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
  /// Components, as a clock shows them (negative spans give negative components).
  int days() const { return static_cast<int>(ticks / TicksPerDay); }
  int hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  int minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  int seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

  TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  TimeSpan operator-() const { return {-ticks}; }
  auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
  /// Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;

  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime fromTicks(std::int64_t t, DateTimeKind k = DateTimeKind::Unspecified) { return {t, k}; }
  /// A calendar date and time (month 1-12, day 1-31).
  static DateTime make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime unixEpoch() { return {UnixEpochTicks, DateTimeKind::Utc}; }

  /// The wall clock, in UTC and in local time.
  static DateTime utcNow();
  static DateTime now();
  /// Local midnight of today.
  static DateTime today();

  /// Local and unspecified moments are taken as local time; UTC stays.
  DateTime toUniversalTime() const;
  /// UTC and unspecified moments are taken as UTC; local stays.
  DateTime toLocalTime() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
  int minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
  int second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
  int millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  /// 0 = Sunday ... 6 = Saturday.
  int dayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7); }
  /// The moment with its time of day removed, kind kept.
  DateTime date() const { return {ticks - ticks % TimeSpan::TicksPerDay, kind}; }
  TimeSpan timeOfDay() const { return {ticks % TimeSpan::TicksPerDay}; }

  DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
  DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
  TimeSpan operator-(const DateTime& o) const { return {ticks - o.ticks}; }
  DateTime addDays(double d) const { return *this + TimeSpan::fromDays(d); }
  DateTime addHours(double h) const { return *this + TimeSpan::fromHours(h); }
  DateTime addMinutes(double m) const { return *this + TimeSpan::fromMinutes(m); }
  DateTime addSeconds(double s) const { return *this + TimeSpan::fromSeconds(s); }
  DateTime addMilliseconds(double ms) const { return *this + TimeSpan::fromMilliseconds(ms); }

  /// Compares the ticks only, as the game's rules do (kinds are not converted).
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

  /// "2026-12-26T09:40:00.000" with a trailing "Z" for UTC moments; for logs and tests.
  std::string toIsoString() const;
};

/// The wall clock in milliseconds since the Unix epoch (UTC): engine::Clock's (system or fake).
/// `setWallClock` lets a test drive it from a function instead; an empty function removes
/// that. Both DateTime and engine::Clock read the same source.
void setWallClock(std::function<double()> utcUnixMilliseconds);
double wallClockUtcMs();

namespace detail {
/// The function installed by setWallClock, if any (engine::Clock consults it).
const std::function<double()>& wallClockOverride();
}  // namespace detail

}  // namespace engine
