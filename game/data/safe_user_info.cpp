/*
 * Converts the player's name to and from its safe form and translates between the profile and its
 * server copy. Going out, the constructor reads a UserInfo, writes the nested records as JSON
 * texts and drops unset legacy timers. Coming in, normalizeServerCopy turns those texts back into
 * objects inside the received JSON. The three replacement characters are shared by both name
 * conversions and by the filter for typed names, so they must change together.
 */
#include "game/data/safe_user_info.h"

#include "game/data/user_info.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

namespace UserInfoExtensions {

namespace {
constexpr const char* kQuoteSafe = "\xC2\xA9";  // U+00A9
constexpr const char* kOpenSafe = "\xC2\x99";   // U+0099
constexpr const char* kCloseSafe = "\xC2\xAE";  // U+00AE

// Resumes after each inserted text, so a replacement is never searched again. The text to find
// must not be empty, or the loop would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  std::size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
}
}  // namespace

// Works byte by byte, which suits UTF-8: quotes and braces never occur inside a multi-byte
// character.
std::string toSafeUsernameString(const std::string& username) {
  std::string out;
  // Each mapped character grows from one byte to two, so up to eight of them fit without
  // reallocating.
  out.reserve(username.size() + 8);
  for (char c : username) {
    if (c == '"') out += kQuoteSafe;
    else if (c == '{') out += kOpenSafe;
    else if (c == '}') out += kCloseSafe;
    else out += c;
  }
  return out;
}

// Cannot tell a mapped quote from a U+00A9 that was in the name to begin with; sanitizeEnteredName
// removes such characters at entry so that the round trip is exact.
std::string fromSafeUsernameString(const std::string& username) {
  std::string out = username;
  replaceAll(out, kQuoteSafe, "\"");
  replaceAll(out, kOpenSafe, "{");
  replaceAll(out, kCloseSafe, "}");
  return out;
}

std::string sanitizeEnteredName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // U+0080 to U+00BF are encoded as 0xC2 plus one byte, so the pair is judged together. C2 A9 is
    // skipped whole, while C2 A3 is kept.
    if (c == 0xC2 && i + 1 < name.size()) {
      auto n = static_cast<unsigned char>(name[i + 1]);
      // U+0080..U+009F are control characters; U+00A9 and U+00AE stand for '"' and '}'.
      if ((n >= 0x80 && n <= 0x9F) || n == 0xA9 || n == 0xAE) {
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace UserInfoExtensions

SafeUserInfo::SafeUserInfo(UserInfo& u) {
  namespace json = platform::json;
  forcePush = u.forcePush;
  username = UserInfoExtensions::toSafeUsernameString(u.Name());
  email = u.email;
  optIn = u.optIn;
  version = u.version;
  coins = u.coins;
  tickets = u.tickets;
  vipPoints = u.vipPoints;
  vipTier = static_cast<int>(u.vipTier);
  tags = ui::Utils::toCommaSeperatedString(u.Tags());
  vipReset = u.VipReset();
  collections = stripLegacyTimers(json::write(u.collections));
  achievements = json::write(u.achievements);
  unlocks = u.unlocks;
  level = u.level;
  experience = u.experience;
  powerups = u.powerups;
  powerPlays = u.powerPlays;
  nextCollect = u.safeNextCollect();
  logins = u.logins;
  plays = u.plays;
  collects = u.collects;
  totalSpend = u.totalSpend;
  totalEarn = u.totalEarn;
  purchases = u.purchases;
  multiStats = json::write(u.multiStats);
  achievementStats = json::write(u.achievementStats);
  leaderboards = json::write(u.leaderboards);
  stamps = json::write(u.stamps);
  isUnity = u.isUnity;
  loyaltyStartDate = u.loyaltyStartDate;
  totalSessionDuration = u.totalSessionDuration;
  installSource = u.installSource;
}

// Matches the exact text, trailing comma included, so the remaining JSON stays well formed. A
// timer with another value, or one written last without a comma, is left in place.
std::string SafeUserInfo::stripLegacyTimers(std::string s) {
  for (const char* cut : {"\"doubleXPTimer\":-1.0,", "\"fastCollectTimer\":-1.0,", "\"autoDaubTimer\":-1.0,",
                          "\"unlimitedPowerupTimer\":-1.0,"}) {
    std::string needle(cut);
    auto at = s.find(needle);
    if (at != std::string::npos) s.erase(at, needle.size());
  }
  return s;
}

// An empty result means success. Fields are converted one after another, so on an error the
// earlier ones have already been replaced.
std::string SafeUserInfo::normalizeServerCopy(platform::json::Json& player) {
  if (!player.is_object()) return "the server copy is not an object";
  for (const char* key : {"collections", "achievements", "multiStats", "achievementStats", "leaderboards", "stamps"}) {
    auto it = player.find(key);
    // Missing, null and already nested records need no conversion.
    if (it == player.end() || it->is_null() || it->is_object()) continue;
    if (!it->is_string()) return std::string(key) + ": expected an object or a JSON text";
    if (it->get_ref<const std::string&>().empty()) {  // no record kept on the server: keep ours
      player.erase(it);
      continue;
    }
    std::string error;
    auto parsed = platform::json::parse(it->get<std::string>(), &error);
    if (!parsed || !parsed->is_object()) return std::string(key) + ": the nested text is not a JSON object";
    *it = std::move(*parsed);
  }
  return {};
}

}  // namespace com::ostrevan::data
