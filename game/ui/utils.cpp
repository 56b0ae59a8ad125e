/*
 * Turns raw values into what the interface shows and what saves hold: wrapped or shortened texts,
 * countdown and date strings, Unix milliseconds, small calculations and parsed "key:value" lists.
 * The functions keep nothing between calls apart from one function-local random generator, and
 * build on a few private helpers. Texts are repaired and cut into code points before being counted
 * character by character. Countdown functions first clamp the remaining time to zero, then pick a
 * format by the largest unit left. Conversions from milliseconds replace non-finite numbers before
 * the shared clamp to the calendar, which relies on that order.
 */
#include "game/ui/utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include <fmt/format.h>
#include <utf8.h>

namespace com::ostrevan::ui {

namespace {

// Indexed by dayOfWeek(), so the list has to start with Sunday at 0.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by month() - 1, since months count from 1.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The repair has to come first: utf8::next throws on malformed input, and repaired text cannot
// trigger that. Each piece holds one whole code point, so a two-byte "é" stays together, while a
// combining mark becomes a piece of its own.
std::vector<std::string> splitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  std::string valid = utf8::replace_invalid(text);
  auto it = valid.begin();
  while (it != valid.end()) {
    auto start = it;
    utf8::next(it, valid.end());
    out.emplace_back(start, it);
  }
  return out;
}

// Splits on the blank alone; tabs and line feeds stay inside words. Neighbouring blanks give empty
// words ("a  b" becomes "a", "", "b"), which lets the wrapping functions put the same blanks back.
// An empty text gives one empty word.
std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  words.push_back(current);
  return words;
}

// A target already passed gives zero, so the countdown texts never show negative parts.
TimeSpan timeLeftUntil(DateTime target, DateTime now) {
  TimeSpan left = target - now;
  if (left.ticks < 0) left.ticks = 0;
  return left;
}

// Plain ASCII ranges keep the result independent of the locale. Bytes of multi-byte UTF-8
// characters fall outside them and are refused.
bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Word runs separated by single separator characters; optionally requires one '.' separator.
bool matchesSeparatedWords(std::string_view s, std::string_view separators, bool needDot) {
  // Rejects leading and trailing separators as well as an empty half; the empty test must come
  // first because front() and back() need a character.
  if (s.empty() || !isWordChar(s.front()) || !isWordChar(s.back())) return false;
  bool sawDot = false;
  bool prevWasSeparator = false;
  for (char c : s) {
    if (isWordChar(c)) {
      prevWasSeparator = false;
    } else if (separators.find(c) != std::string_view::npos) {
      // Two separators in a row fail even when they differ, so "a.-b" is refused while "a.b-c"
      // passes.
      if (prevWasSeparator) return false;
      prevWasSeparator = true;
      if (c == '.') sawDot = true;
    } else {
      return false;
    }
  }
  return !needDot || sawDot;
}

// The epoch plus whole milliseconds, kept inside the calendar for absurd stored values.
DateTime epochPlusMilliseconds(double ms) {
  // Both bounds are rounded towards zero by the integer division, so multiplying back to ticks
  // cannot overshoot either end of the calendar.
  const std::int64_t maxMs = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
  const std::int64_t minMs = -DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
  // The comparison happens in double, before the cast, because casting a double outside the int64
  // range is undefined. NaN would fail both comparisons and reach the cast, so callers must
  // replace it beforehand.
  std::int64_t whole = ms >= static_cast<double>(maxMs)   ? maxMs
                       : ms <= static_cast<double>(minMs) ? minMs
                                                          : static_cast<std::int64_t>(ms);
  return {DateTime::UnixEpochTicks + whole * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc};
}

}  // namespace

std::vector<std::string> Utils::characters(const std::string& text) { return splitCodePoints(text); }

std::string Utils::groupThousands(std::int64_t value) {
  // The magnitude is taken unsigned: negating the smallest int64 would overflow.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come form whole groups of three: in "1500" that is
    // at i = 1, with three left, giving "1,500". The i > 0 test stops "150" from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// ---- Random -------------------------------------------------------------------------------

bool Utils::weightedSucess(float chance) {
  // Because the comparison includes equality, a chance of 1 succeeds for every draw up to 1, and a
  // chance of 0 still succeeds on a draw of exactly 0.
  float c = std::clamp(chance, 0.0f, 1.0f);
  return engine::Random::value() <= c;
}

int Utils::weightedRandom(const std::vector<float>& weights) {
  // The weights are not normalised, so they should add up to 1. With 0.2, 0.3, 0.5 and a draw of
  // 0.4 the sums run 0.2, 0.5 and index 1 wins. If they add up to less, the missing share falls to
  // index 0; if more, later entries lose theirs.
  float u = engine::Random::value();
  float sum = 0.0f;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (u <= sum) return static_cast<int>(i);
  }
  return 0;
}

double Utils::randomUTCBetweenRange(DateTime from, DateTime to) {
  static std::mt19937_64 gen{std::random_device{}()};
  std::uniform_real_distribution<double> d(0.0, 1.0);
  double r = d(gen);
  // Works on raw ticks and gives the result the kind of "from", so both moments must be on the
  // same clock. The conversion at the end rounds up to a whole millisecond.
  std::int64_t span = to.ticks - from.ticks;
  std::int64_t offset = static_cast<std::int64_t>(r * static_cast<double>(span));
  return ConvertToUnixTimestamp(DateTime{from.ticks + offset, from.kind});
}

// ---- Texts --------------------------------------------------------------------------------

std::string Utils::pluralize(const std::string& word, int count, bool caps) {
  if (count == 1) return word;
  return word + (caps ? "S" : "s");
}

std::string Utils::ellipsize(int limit, const std::string& text) {
  std::string valid = utf8::replace_invalid(text);
  std::string out;
  int units = 0;
  auto it = valid.begin();
  while (it != valid.end()) {
    auto start = it;
    std::uint32_t cp = utf8::next(it, valid.end());
    // Code points above U+FFFF take two UTF-16 units. With a limit of 3, two letters followed by
    // an emoji need 4 units, so the cut falls before the emoji. The dots are added on top of the
    // limit: "abcd" becomes "abc...".
    int w = cp > 0xFFFF ? 2 : 1;
    if (units + w > limit) {
      // Longer than the limit: cut here (never inside a surrogate pair).
      if (limit < 0) out.clear();
      return out + "...";
    }
    units += w;
    out.append(start, it);
  }
  return valid;
}

bool Utils::IsValidEmail(const std::string& address) {
  if (address.size() > 254) return false;
  auto at = address.find('@');
  // Exactly one "@" is accepted; an empty part on either side is refused by the matcher below.
  if (at == std::string::npos || address.find('@', at + 1) != std::string::npos) return false;
  std::string_view all(address);
  // The part before the "@" may also use "+" and an apostrophe, and needs no dot. The domain needs
  // at least one dot between words.
  return matchesSeparatedWords(all.substr(0, at), "-+.'", false) &&
         matchesSeparatedWords(all.substr(at + 1), "-.", true);
}

std::string Utils::wrapAtWidthLimit(const TextWidthFn& width, int widthLimit, const std::string& text,
                                    const std::string& lineBreak) {
  if (widthLimit <= 0 || !width) return text;
  // A text that fits comes back exactly as given. Past this point each word is followed by a
  // blank, so a wrapped text ends with one.
  if (width(text) <= widthLimit) return text;
  const int blank = width(" ");
  std::string out;
  int lineWidth = 0;
  for (const auto& word : splitBlanks(text)) {
    int w = width(word);
    if (w <= widthLimit) {
      // lineWidth already counts the blank after each earlier word but the test leaves out the one
      // after this word. With a limit of 50, blanks of 5 and words of 20, the second word fits (25
      // + 20) and the third breaks (50 + 20).
      if (lineWidth + w > widthLimit) {
        out += lineBreak;
        lineWidth = 0;
      }
      out += word + " ";
      lineWidth += blank + w;
      continue;
    }
    // A word wider than a whole line starts on a fresh line and is cut character by character.
    out += lineBreak;
    std::string piece;
    for (const auto& ch : splitCodePoints(word)) {
      std::string candidate = piece + ch;
      // The candidate is measured as a whole instead of adding up character widths. The empty test
      // lets a single character wider than the limit through; without it an empty line would be
      // written ahead of that character.
      if (!piece.empty() && width(candidate) > widthLimit) {
        out += piece + lineBreak;
        piece = ch;
      } else {
        piece = std::move(candidate);
      }
    }
    out += piece + " ";
    // The last piece leaves its line open, so following words may continue beside it.
    lineWidth = width(piece) + blank;
  }
  return out;
}

std::string Utils::wrapAtCharacterLimit(const std::string& text, int limit, const std::string& lineBreak) {
  // Lengths are in code points, not bytes, so an accented letter stored as one code point counts
  // once.
  auto length = [](const std::string& s) { return static_cast<int>(splitCodePoints(s).size()); };
  if (limit <= 0 || length(text) <= limit) return text;
  std::string out;
  int count = 0;
  int breaks = 0;
  for (const auto& word : splitBlanks(text)) {
    int len = length(word);
    if (len <= limit) {
      if (count + len - limit * breaks > limit) {
        out += lineBreak;
        ++breaks;
      }
      out += word + " ";
      count += len + 1;
      continue;
    }
    auto chars = splitCodePoints(word);
    // Cuts an overlong word into pieces of at most limit characters: 25 characters at a limit of
    // 10 give 10, 10 and 5.
    for (std::size_t i = 0; i < chars.size(); i += static_cast<std::size_t>(limit)) {
      std::string piece;
      std::size_t end = std::min(chars.size(), i + static_cast<std::size_t>(limit));
      for (std::size_t k = i; k < end; ++k) piece += chars[k];
      out += lineBreak;
      ++breaks;
      out += piece;
      // A dash marks a piece whose word goes on in the next line; it comes on top of the limit.
      if (end < chars.size()) {
        out += "\u2014";
        count += limit + 2;
      } else {
        out += lineBreak;
        ++breaks;
        count += static_cast<int>(end - i);
      }
    }
  }
  return out;
}

// Items are not escaped, so one containing a comma cannot be told apart from two. Empty items keep
// their place: "a", "", "b" gives "a,,b".
std::string Utils::toCommaSeperatedString(const std::vector<std::string>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += list[i];
  }
  return out;
}

// ---- Countdowns, durations and dates ------------------------------------------------------

std::string Utils::twoDigits(int value) { return value < 10 ? fmt::format("0{}", value) : std::to_string(value); }

std::string Utils::convertTimerString(DateTime target, bool showDaysOnly, bool useUTC, bool showEmptyMinutes) {
  // useUTC has to match the clock the target was made on, or the countdown is off by the time zone
  // offset.
  DateTime now = useUTC ? DateTime::utcNow() : DateTime::now();
  TimeSpan left = timeLeftUntil(target, now);
  int days = static_cast<int>(left.totalDays());
  // The largest unit is not padded once it is hours or days. 93784 seconds left give "1:02:03:04",
  // or "1 Day" with showDaysOnly; 7384 give "2:03:04" and 184 give "03:04". With 4 seconds left,
  // showEmptyMinutes decides between "00:04" and "4".
  if (days >= 1) {
    if (showDaysOnly) return fmt::format("{} {}", days, pluralize("Day", days));
    return fmt::format("{}:{}:{}:{}", days, twoDigits(left.hours()), twoDigits(left.minutes()),
                       twoDigits(left.seconds()));
  }
  if (left.totalHours() >= 1.0)
    return fmt::format("{}:{}:{}", left.hours(), twoDigits(left.minutes()), twoDigits(left.seconds()));
  if (left.totalMinutes() >= 1.0) return fmt::format("{}:{}", twoDigits(left.minutes()), twoDigits(left.seconds()));
  if (showEmptyMinutes) return fmt::format("00:{}", twoDigits(left.seconds()));
  return std::to_string(left.seconds());
}

std::string Utils::convertTimeSpanString(TimeSpan span) {
  // A negative span reads as "00:00". Unlike the countdown above, minutes are shown even when they
  // are zero.
  if (span.ticks < 0) span.ticks = 0;
  int days = static_cast<int>(span.totalDays());
  if (days >= 1)
    return fmt::format("{}:{}:{}:{}", days, twoDigits(span.hours()), twoDigits(span.minutes()),
                       twoDigits(span.seconds()));
  if (span.hours() >= 1)
    return fmt::format("{}:{}:{}", span.hours(), twoDigits(span.minutes()), twoDigits(span.seconds()));
  return fmt::format("{}:{}", twoDigits(span.minutes()), twoDigits(span.seconds()));
}

std::string Utils::convertTimerStringSentenceFull(DateTime target, bool useDays) {
  TimeSpan left = timeLeftUntil(target, DateTime::utcNow());
  int days = static_cast<int>(left.totalDays());
  int totalHours = static_cast<int>(left.totalHours());
  // Without days the hours carry the whole amount: 26 hours left read as "26 hours", but as "1 day
  // 2 hours" with useDays, followed by minutes and seconds in both cases.
  int hours = useDays ? totalHours % 24 : totalHours;
  int minutes = left.minutes();
  int seconds = left.seconds();
  auto part = [](int n, const char* unit) { return fmt::format("<color=white>{}</color> {}", n, pluralize(unit, n)); };
  // Leading units that are zero are dropped, while smaller ones stay, as in "1 hour 0 minutes 5
  // seconds".
  if (useDays && days >= 1)
    return part(days, "day") + " " + part(hours, "hour") + " " + part(minutes, "minute") + " " +
           part(seconds, "second");
  if (hours > 0) return part(hours, "hour") + " " + part(minutes, "minute") + " " + part(seconds, "second");
  if (minutes > 0) return part(minutes, "minute") + " " + part(seconds, "second");
  return part(seconds, "second");
}

std::string Utils::convertTimerStringSentence(DateTime target) {
  TimeSpan left = timeLeftUntil(target, DateTime::utcNow());
  int days = static_cast<int>(left.totalDays());
  int hours = static_cast<int>(left.totalHours());
  // Shows the largest non-zero unit and drops the rest without rounding: 47 hours left read as "1
  // day". The hours are therefore below 24 when their line is reached.
  if (days > 0) return fmt::format("{} {}", days, pluralize("day", days));
  if (hours > 0) return fmt::format("{} {}", hours, pluralize("hour", hours));
  if (left.minutes() > 0) return fmt::format("{} {}", left.minutes(), pluralize("minute", left.minutes()));
  return fmt::format("{} {}", left.seconds(), pluralize("second", left.seconds()));
}

std::string Utils::convertSmallDayString(DateTime target) {
  TimeSpan left = timeLeftUntil(target, DateTime::utcNow());
  // Both parts appear even when zero, as in "0d 5h"; anything under an hour is dropped.
  return fmt::format("{}d {}h", static_cast<int>(left.totalDays()), left.hours());
}

std::string Utils::convertSmallMinutesString(int minutes, bool showHours) {
  // 1500 minutes read as "1,500min" without showHours, and as "25h" with it.
  if (minutes < 60 || !showHours) return groupThousands(minutes) + "min";
  if (minutes % 60 == 0) return fmt::format("{}h", minutes / 60);
  return fmt::format("{}h {}min", minutes / 60, minutes % 60);
}

std::string Utils::convertMinutesString(int minutes, bool fullWords) {
  if (minutes < 60) return fmt::format("{} {}", minutes, fullWords ? "minutes" : "min");
  int hours = minutes / 60;
  int rest = minutes % 60;
  std::string hourWord = pluralize(fullWords ? "hour" : "hr", hours);
  if (rest == 0) return fmt::format("{} {}", hours, hourWord);
  return fmt::format("{} {} {} {}", hours, hourWord, rest, fullWords ? "minutes" : "min");
}

std::string Utils::convertDateString(DateTime moment) {
  // Compares midnights rather than the elapsed time, so 23:50 seen at 00:10 the next day is
  // already "Yesterday". A later date gives a negative difference and falls under "Today". From
  // seven days on a weekday name would be ambiguous, so month and day are used.
  double days = (DateTime::today().ticks - moment.date().ticks) / static_cast<double>(TimeSpan::TicksPerDay);
  std::string first;
  if (days < 1) first = "Today";
  else if (days < 2) first = "Yesterday";
  else if (days < 7) first = kWeekdays[moment.dayOfWeek()];
  else first = fmt::format("{} {}", kMonths[moment.month() - 1], moment.day());
  // Hours 0 and 12 both show as 12, told apart by AM and PM; 15 becomes 3 PM.
  int h = moment.hour() % 12;
  if (h == 0) h = 12;
  return fmt::format("{}  {}:{} {}", first, h, twoDigits(moment.minute()), moment.hour() < 12 ? "AM" : "PM");
}

// ---- Time conversions ---------------------------------------------------------------------

DateTime Utils::FromUnixTimeMilliseconds(double unixMs, bool returnUTC) {
  // NaN and both infinities become the epoch, since the clamp below cannot handle NaN. Fractions
  // then round to the nearest millisecond: 1.5 becomes 2.
  if (!std::isfinite(unixMs)) unixMs = 0;
  double ms = std::round(unixMs);
  DateTime utc = epochPlusMilliseconds(ms);
  return returnUTC ? utc : utc.toLocalTime();
}

double Utils::ConvertToUnixTimestamp(DateTime moment) {
  DateTime utc = moment.toUniversalTime();
  std::int64_t diff = utc.ticks - DateTime::UnixEpochTicks;
  // The rounding up below works for positive differences. Adding one tick less than a millisecond
  // before dividing turns 1.2 ms into 2 and leaves an exact 2 alone.
  if (diff <= 0) return 0.0;
  return static_cast<double>((diff + TimeSpan::TicksPerMillisecond - 1) / TimeSpan::TicksPerMillisecond);
}

DateTime Utils::FromLocalTimeMilliseconds(double unixMs) {
  if (!std::isfinite(unixMs)) unixMs = 0;
  // Drops the fraction instead of rounding as FromUnixTimeMilliseconds does: 1.9 becomes 1.
  double ms = std::trunc(unixMs);
  DateTime utc = epochPlusMilliseconds(ms);
  return utc.toLocalTime();
}

double Utils::ConvertToLocalTimestamp(DateTime moment) {
  // Any kind other than Utc, including Unspecified, is read as local time.
  DateTime utc = moment.kind == DateTimeKind::Utc ? moment : DateTime{moment.ticks, DateTimeKind::Local}.toUniversalTime();
  std::int64_t diff = utc.ticks - DateTime::UnixEpochTicks;
  std::int64_t ms = diff / TimeSpan::TicksPerMillisecond;
  // Integer division cuts towards zero, so moments before the epoch need this step to round down:
  // -1.5 ms gives -1, then -2. Negative results are kept here, unlike in ConvertToUnixTimestamp.
  if (diff < 0 && diff % TimeSpan::TicksPerMillisecond != 0) --ms;
  return static_cast<double>(ms);
}

DateTime Utils::CeilSeconds(DateTime moment) {
  // Moves to the start of the next second; a moment already on a whole second also advances by
  // one. The kind is dropped.
  return {moment.ticks - moment.ticks % TimeSpan::TicksPerSecond + TimeSpan::TicksPerSecond,
          DateTimeKind::Unspecified};
}

double Utils::nextMidnightFromDate(DateTime moment, int days) {
  // Midnight of the moment's own date is the base, so 0 days gives the midnight that began it and
  // 1 the coming one. The count is widened before multiplying because ticks per day would overflow
  // an int.
  return ConvertToUnixTimestamp(moment.date() + TimeSpan{static_cast<std::int64_t>(days) * TimeSpan::TicksPerDay});
}

double Utils::normalizedProgressByTime(DateTime start, DateTime end, DateTime current) {
  double total = (end - start).totalSeconds();
  // An empty interval would divide by zero, so it counts as complete once its end is reached.
  // Other results are not clamped: 15 seconds into a 10-second interval gives 1.5, and a moment
  // before the start gives a negative value.
  if (total == 0.0) return current >= end ? 1.0 : 0.0;
  return (current - start).totalSeconds() / total;
}

DateTime Utils::Trim(DateTime moment, std::int64_t intervalTicks) {
  // A zero interval would make the remainder below undefined. Otherwise the moment is rounded down
  // to a multiple of the interval, so ten-minute steps take 12:34 to 12:30.
  if (intervalTicks <= 0) return moment;
  return {moment.ticks - moment.ticks % intervalTicks, moment.kind};
}

// ---- Numbers ------------------------------------------------------------------------------

bool Utils::AboutEqual(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  if ((a > 0 && b < 0) || (a < 0 && b > 0)) return false;
  // The tolerance is the smallest positive float, which makes this practically an exact
  // comparison. Two equal infinities give false, since their difference is NaN.
  return std::fabs(std::fabs(a) - std::fabs(b)) <= std::numeric_limits<float>::denorm_min();
}

bool Utils::AboutEqual(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  if ((a > 0 && b < 0) || (a < 0 && b > 0)) return false;
  return std::fabs(std::fabs(a) - std::fabs(b)) <= std::numeric_limits<double>::denorm_min();
}

double Utils::Floor(double value, int decimals) {
  // Rounds towards negative infinity: with two decimals 2.789 becomes 2.78 and -2.781 becomes
  // -2.79. Negative decimals work on tens and hundreds, so 1234 with -2 gives 1200.
  double scale = std::pow(10.0, decimals);
  return std::floor(value * scale) / scale;
}

double Utils::standardDeviation(const std::vector<int>& values) {
  if (values.empty()) return 0.0;
  // Divides by the full count, not the count less one: 2 and 4 have mean 3 and deviation 1.
  // Summing in double avoids int overflow.
  double mean = 0;
  for (int v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double sq = 0;
  for (int v : values) sq += (v - mean) * (v - mean);
  return std::sqrt(sq / static_cast<double>(values.size()));
}

float Utils::unwrapAngle(float degrees) {
  // Only negative angles are changed: -90 and -450 both give 270, while 450 stays 450. A negative
  // full turn gives 360, not 0.
  if (degrees >= 0) return degrees;
  return 360.0f - std::fmod(-degrees, 360.0f);
}

int Utils::IntPow(int base, unsigned int power) {
  // Squares the base once per bit of the exponent: for 3 to the 5th, bits 1 and 4 multiply 3 by 81
  // to give 243. Unsigned arithmetic makes overflow wrap instead of being undefined, and negative
  // bases still come out right. A power of 0 gives 1.
  std::uint32_t result = 1;
  std::uint32_t b = static_cast<std::uint32_t>(base);
  while (power) {
    if (power & 1u) result *= b;
    b *= b;
    power >>= 1;
  }
  return static_cast<int>(result);
}

// ---- Dictionaries and saved lists ---------------------------------------------------------

bool Utils::splitEntry(std::string_view text, std::string& first, std::string& second) {
  auto colon = text.find(':');
  // The outputs are left untouched on failure, so callers must check the result before using them.
  if (colon == std::string_view::npos) return false;
  first = std::string(text.substr(0, colon));
  auto rest = text.substr(colon + 1);
  // Anything after a second colon is dropped: "7:2:9" gives "7" and "2".
  second = std::string(rest.substr(0, rest.find(':')));
  return true;
}

int Utils::parseIntOrZero(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12a" reads as 0, as does a number outside the int range.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return 0;
  return value;
}

std::map<int, int> Utils::toContentDictionary(const std::vector<std::string>& list) {
  // An id that is not a number is stored under key 0 instead of being skipped.
  std::map<int, int> out;
  std::string k, v;
  for (const auto& text : list)
    if (splitEntry(text, k, v)) out.emplace(parseIntOrZero(k), parseIntOrZero(v));
  return out;
}

std::map<std::string, int> Utils::toStoredWeeklyProgressDictionary(const std::vector<std::string>& list) {
  // Keys stay text exactly as saved, blanks included; only the values are parsed.
  std::map<std::string, int> out;
  std::string k, v;
  for (const auto& text : list)
    if (splitEntry(text, k, v)) out.emplace(k, parseIntOrZero(v));
  return out;
}

std::map<int, int> Utils::convertLegacyAvatarCollection(std::vector<int>& legacyAvatars,
                                                        const std::vector<std::string>& savedAvatarTexts) {
  std::map<int, int> out;
  // The saved texts are ignored while legacy ids exist; the two sources are not merged.
  if (legacyAvatars.empty()) {
    out = toContentDictionary(savedAvatarTexts);
  } else {
    for (int id : legacyAvatars) out.emplace(id, 1);
  }
  // Must follow the copy above. Emptying the caller's list means a later call with it reads the
  // saved texts instead.
  legacyAvatars.clear();
  return out;
}

}  // namespace com::ostrevan::ui
