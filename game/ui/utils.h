#pragma once
// The static helpers every subsystem calls: weighted random picks and shuffles, the texts of
// countdowns, durations and dates, conversions between moments and Unix milliseconds, small
// number helpers, pluralising, and the "{0}:{1}" lists in which saved records keep their
// dictionaries; and the delayed calls through which every subsystem waits.
//
// Every random operation draws from the engine's generator (engine::Random), so a seeded game
// is reproducible and a test can script the draws.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/date_time.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"

#include "game/collectibles/content_item_context.h"
#include "game/collectibles/cosmetic_colors.h"

namespace engine {
class Component;
class GameObject;
namespace ui {
struct FontFace;
}
namespace render {
class Bitmap;
struct Sprite;
}  // namespace render
}  // namespace engine
namespace com::ostrevan::data {
class Collections;
class LocationContext;
}  // namespace com::ostrevan::data
namespace com::ostrevan::content {
struct CachedTexture;
}

namespace com::ostrevan::ui {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

class Utils {
 public:
  /// The reference screen shape, 16:9 in single precision.
  static constexpr float ASPECT_RATIO_16_9 = 16.0f / 9.0f;
  /// Shape factors above this count as a wide screen.
  static constexpr float WIDE_SCREEN_START_DELTA = 1.12f;

  // ---- Scheduling -----------------------------------------------------------------------
  /// Runs the callback once after `delay` seconds of frame time, as a tween on `owner` (or, when
  /// none is given or it was destroyed, on the default owner: the state machine's object). The
  /// call dies silently with its owner, or when the returned tween is cancelled by id or name.
  /// Without any live owner nothing is scheduled and the returned handle has id 0.
  static engine::TweenHandle leanSetTimeout(float delay, std::function<void()> callback,
                                            engine::GameObject* owner = nullptr);
  /// The component whose object owns delayed calls without an owner, and which runs the
  /// end-of-frame routines; the state machine registers itself when it wakes.
  static void setDefaultOwner(engine::Component* owner);
  static engine::GameObject* defaultOwner();
  /// Runs the callback at the end of the current frame, on the default owner (lost with it).
  static void frameSetTimeout(std::function<void()> callback);
  /// A routine that waits for the end of the frame, then runs the callback if there is one.
  static engine::Coroutine waitTillEndOfFrame(std::function<void()> callback);

  // ---- Tweens ---------------------------------------------------------------------------
  /// Fades the alpha of the object's graphic (image or text) to `target`, keeping its colour.
  static engine::TweenHandle alpha(engine::GameObject* imageObject, float target, float time);
  /// Plays BOUNCE (with sound), sets the scale to returnScale x bounceFromScale and springs it
  /// back over 0.75 s (elastic ease-out). A second bounce of the object while one runs
  /// restarts it from the small scale.
  static engine::TweenHandle bounce(engine::GameObject* object, engine::Vector3 returnScale, bool sound = true,
                                    float bounceFromScale = 0.6f);
  /// Whether a bounce runs on the object.
  static bool isBouncing(const engine::GameObject* object);

  // ---- Screen shape ---------------------------------------------------------------------
  /// The long side over the short side, over 16:9 (1 on a 16:9 screen, 0.75 on 4:3).
  static float scaleDeltaUnclamped();
  /// The same, clamped to [0, 1].
  static float scaleDelta();
  static bool isWideScreen();
  /// The safe area is narrower than the screen.
  static bool hasNotch();

  // ---- Random ---------------------------------------------------------------------------
  /// True when a draw in [0, 1] is at most the chance clamped to [0, 1].
  static bool weightedSucess(float chance);
  /// The first index whose running sum of raw weights reaches the draw; 0 when none does.
  static int weightedRandom(const std::vector<float>& weights);
  /// Shuffles in place so that every element leaves its position (a single cycle): for each i
  /// from the last down, swaps with a position drawn strictly below it. Card generation is
  /// tuned on exactly this behaviour.
  template <class T>
  static void shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      int j = engine::Random::range(0, i);
      T a = list[static_cast<std::size_t>(i)];
      T b = list[static_cast<std::size_t>(j)];
      list[static_cast<std::size_t>(i)] = b;
      list[static_cast<std::size_t>(j)] = a;
    }
  }
  /// A Unix time drawn uniformly between two moments.
  static double randomUTCBetweenRange(DateTime from, DateTime to);

  // ---- Texts ----------------------------------------------------------------------------
  /// The word unchanged for a count of exactly 1, otherwise with "s" (or "S" when caps).
  static std::string pluralize(const std::string& word, int count, bool caps = false);
  /// Cuts a text longer than the limit (counted in UTF-16 code units) and appends "...".
  /// A surrogate pair is never split; invalid UTF-8 is repaired first.
  static std::string ellipsize(int limit, const std::string& text);
  /// Whether the whole address is an e-mail address of the form word(sep word)*@domain with a
  /// dotted domain. Texts longer than 254 characters are refused before any matching.
  static bool IsValidEmail(const std::string& address);
  /// Measures a text's width in pixels (the font's advances).
  using TextWidthFn = std::function<int(const std::string&)>;
  /// Breaks a text into lines no wider than the limit (at least one character per line).
  /// A limit of 0 or less returns the text unchanged.
  static std::string wrapAtWidthLimit(const TextWidthFn& width, int widthLimit, const std::string& text,
                                      const std::string& lineBreak = "\n");
  /// The same, measured in a font (at normal style).
  static std::string wrapAtWidthLimit(const engine::ui::FontFace& font, int widthLimit, const std::string& text,
                                      const std::string& lineBreak = "\n");
  /// The sum of the text's character advances in the font, each a whole pixel.
  static int GetTextWidth(const std::string& text, const engine::ui::FontFace& font);
  /// The text's characters (code points) as UTF-8 pieces; invalid bytes are repaired first.
  static std::vector<std::string> characters(const std::string& text);
  /// Decimal digits with "," between thousands ("1,500", "-2,500"): every amount the player reads.
  static std::string groupThousands(std::int64_t value);
  /// The colour of a content category; opaque white for any other value.
  static engine::Color toColor(collectibles::ContentCategory category);
  static std::string wrapAtCharacterLimit(const std::string& text, int limit, const std::string& lineBreak = "\n");
  /// The texts joined by ",".
  static std::string toCommaSeperatedString(const std::vector<std::string>& list);

  // ---- Sprites --------------------------------------------------------------------------
  /// A sprite over the whole picture of a cached texture, without nine-slice borders, by the
  /// texture's registry name. None for no texture, or one whose pixels the registry no longer
  /// holds. (Images here are placed by their own rectangle's pivot; a sprite has none.)
  static std::shared_ptr<const engine::render::Sprite> spriteFromTexture(
      const std::shared_ptr<const content::CachedTexture>& texture);
  /// The same for a bitmap made in memory (a blurred background, say): registers it under
  /// `name`, replacing what the name showed. None for no bitmap, an empty one or an empty name.
  static std::shared_ptr<const engine::render::Sprite> spriteFromTexture(const std::string& name,
                                                                         const engine::render::Bitmap* texture);

  // ---- Countdowns, durations and dates --------------------------------------------------
  static std::string convertDateString(DateTime moment);
  static std::string convertTimerString(DateTime target, bool showDaysOnly = false, bool useUTC = true,
                                        bool showEmptyMinutes = true);
  static std::string convertTimeSpanString(TimeSpan span);
  static std::string convertTimerStringSentenceFull(DateTime target, bool useDays);
  static std::string convertTimerStringSentence(DateTime target);
  static std::string convertSmallDayString(DateTime target);
  static std::string convertSmallMinutesString(int minutes, bool showHours = false);
  static std::string convertMinutesString(int minutes, bool fullWords = false);
  /// A value below 10 with a leading zero ("05"), any other as plain digits.
  static std::string twoDigits(int value);

  // ---- Time conversions -----------------------------------------------------------------
  static DateTime FromUnixTimeMilliseconds(double unixMs, bool returnUTC = true);
  /// Whole milliseconds since the epoch, a fraction rounded up; a moment at or before the
  /// epoch gives 0, the "unset" value of saved times.
  static double ConvertToUnixTimestamp(DateTime moment);
  static DateTime FromLocalTimeMilliseconds(double unixMs);
  static double ConvertToLocalTimestamp(DateTime moment);
  static DateTime CeilSeconds(DateTime moment);
  static double nextMidnightFromDate(DateTime moment, int days);
  static double normalizedProgressByTime(DateTime start, DateTime end, DateTime current);
  static DateTime Trim(DateTime moment, std::int64_t intervalTicks);

  // ---- Numbers --------------------------------------------------------------------------
  static bool AboutEqual(float a, float b);
  static bool AboutEqual(double a, double b);
  static double Floor(double value, int decimals);
  static double standardDeviation(const std::vector<int>& values);
  static float unwrapAngle(float degrees);
  static int IntPow(int base, unsigned int power);

  // ---- Dictionaries and saved lists -----------------------------------------------------
  /// One "{0}:{1}" text per entry, in the container's order.
  template <class Map>
  static std::vector<std::string> toStringList(const Map& dict) {
    std::vector<std::string> out;
    out.reserve(dict.size());
    for (const auto& [k, v] : dict) out.push_back(plainText(k) + ":" + plainText(v));
    return out;
  }
  /// Adds the source's entries; a key the target already holds keeps the target's value.
  template <class Map>
  static void copyDictionaryFrom(Map& target, const Map& source) {
    for (const auto& entry : source) target.insert(entry);
  }
  /// Splits "key:value" like the saved lists are read: the first part and the second part
  /// (up to a further colon). False for a text without a colon.
  static bool splitEntry(std::string_view text, std::string& first, std::string& second);
  /// An integer text (blanks and a sign allowed); anything else reads as 0.
  static int parseIntOrZero(std::string_view text);
  /// "id:count" texts to a dictionary. Texts without a colon are skipped and a repeated key
  /// keeps its first value.
  static std::map<int, int> toContentDictionary(const std::vector<std::string>& list);
  static std::map<std::string, int> toStoredWeeklyProgressDictionary(const std::vector<std::string>& list);
  /// "id:colour" texts, the colour by member name (or number); an unknown name reads NONE.
  static collectibles::PremiumColorDictionary toPremiumColorDictionary(const std::vector<std::string>& list);
  /// How many of the ten legacy rooms (found in `rooms`) reached their legacy stamp threshold;
  /// the legacy counters are emptied.
  static int convertLegacyStampCollection(data::Collections& collections,
                                          const std::vector<std::shared_ptr<data::LocationContext>>& rooms);
  /// The same over the player's profile and the content catalogue's rooms.
  static int convertLegacyStampCollection();
  /// The legacy avatar list as id -> 1 (repeats counted once), or when it is empty the saved
  /// "id:count" texts; the legacy list is emptied either way.
  static std::map<int, int> convertLegacyAvatarCollection(std::vector<int>& legacyAvatars,
                                                          const std::vector<std::string>& savedAvatarTexts);

  // ---- Logging --------------------------------------------------------------------------
  /// Diagnostic sinks that discard what they are given.
  template <class... Args>
  static void log(Args&&...) {}
  template <class... Args>
  static void logError(Args&&...) {}
  /// Runs the action and writes "{tag} Execution Time: {ms} ms" to the engine log.
  static void testSpeed(const std::string& tag, const std::function<void()>& action);

 private:
  template <class T>
  static std::string plainText(const T& v) {
    if constexpr (std::is_convertible_v<T, std::string>) return std::string(v);
    else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    else return std::to_string(v);
  }
};

/// Canvas-group helpers.
class UIExtensions {
 public:
  /// Fades the object's canvas group from its alpha at the time of the call to `target`.
  static engine::TweenHandle fadeTo(engine::GameObject* canvasGroupObject, float target, float time,
                                    std::function<void()> onComplete = {}, float delay = 0.0f);
};

}  // namespace com::ostrevan::ui
