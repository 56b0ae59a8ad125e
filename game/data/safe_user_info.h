#pragma once
// The profile's server copy and the safe form of the player's name. The server copy carries
// the nested records as JSON texts inside text fields; the name travels (and is saved) with
// its double quotes and braces mapped to other characters so that it cannot break those texts.

#include <string>

#include "platform/json/json_record.h"

namespace com::ostrevan::data {

class UserInfo;

namespace UserInfoExtensions {
/// '"' -> U+00A9, '{' -> U+0099, '}' -> U+00AE. Saved profiles rely on this mapping.
std::string toSafeUsernameString(const std::string& username);
std::string fromSafeUsernameString(const std::string& username);
/// A name as the player types it: the three mapped characters and control characters removed.
std::string sanitizeEnteredName(const std::string& name);
}  // namespace UserInfoExtensions

class SafeUserInfo {
 public:
  explicit SafeUserInfo(UserInfo& userInfo);

  bool forcePush = false;
  std::string username;
  std::string email;
  bool optIn = false;
  int version = 0;
  int coins = 0;
  int tickets = 0;
  int vipPoints = 0;
  int vipTier = 0;
  std::string tags;
  std::string forcePushTypes;
  double vipReset = 0;
  std::string collections;
  std::string achievements;
  int unlocks = 0;
  int level = 0;
  int experience = 0;
  int powerups = 0;
  int powerPlays = 0;
  double nextCollect = 0;
  int logins = 0;
  int plays = 0;
  int collects = 0;
  int totalSpend = 0;
  int totalEarn = 0;
  int purchases = 0;
  std::string multiStats;
  std::string achievementStats;
  std::string leaderboards;
  std::string stamps;
  bool isUnity = true;
  std::string loyaltyStartDate;
  float totalSessionDuration = 0;
  std::string installSource;

  template <class V>
  void fields(V& v) {
    v("forcePush", forcePush);
    v("username", username);
    v("email", email);
    v("optIn", optIn);
    v("version", version);
    v("coins", coins);
    v("tickets", tickets);
    v("vipPoints", vipPoints);
    v("vipTier", vipTier);
    v("tags", tags);
    v("forcePushTypes", forcePushTypes);
    v("vipReset", vipReset);
    v("collections", collections);
    v("achievements", achievements);
    v("unlocks", unlocks);
    v("level", level);
    v("experience", experience);
    v("powerups", powerups);
    v("powerPlays", powerPlays);
    v("nextCollect", nextCollect);
    v("logins", logins);
    v("plays", plays);
    v("collects", collects);
    v("totalSpend", totalSpend);
    v("totalEarn", totalEarn);
    v("purchases", purchases);
    v("multiStats", multiStats);
    v("achievementStats", achievementStats);
    v("leaderboards", leaderboards);
    v("stamps", stamps);
    v("isUnity", isUnity);
    v("loyaltyStartDate", loyaltyStartDate);
    v("totalSessionDuration", totalSessionDuration);
    v("installSource", installSource);
  }

  /// Cuts the legacy timers that hold exactly -1.0 out of the collections text.
  static std::string stripLegacyTimers(std::string collectionString);

  /// The nested records of a server copy, each an object or a JSON text: texts are parsed in
  /// place so the copy reads as a profile. An error text when a nested text is not a JSON
  /// object (the copy must then not be used).
  static std::string normalizeServerCopy(platform::json::Json& player);
};

}  // namespace com::ostrevan::data
