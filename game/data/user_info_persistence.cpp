// Saving and restoring the profile: the JSON under "UserInfo" in the preference store, the
// upload of the server copy, and the start-up restore (store first, then server) with the
// rules that decide which copy wins.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "game/analytics/event_logger.h"
#include "game/data/profile_services.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/main_game.h"
#include "game/data/safe_user_info.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::data {

using com::ostrevan::ui::Utils;
using engine::DateTime;
namespace json = ::platform::json;

namespace {
::platform::PreferenceStore& prefs() { return ::platform::PreferenceStore::instance(); }

constexpr int UPLOAD_EVERY = 100;
/// Far beyond any level a player can reach (every level above 46 needs 400000 experience); a
/// server copy claiming more is damaged, not a record.
constexpr int MAX_PLAUSIBLE_LEVEL = 1'000'000;

std::string numberText(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// The invariant culture's general date and time: "MM/dd/yyyy HH:mm:ss".
std::string generalDateText(DateTime t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month(), t.day(), t.year(), t.hour(), t.minute(),
                t.second());
  return buf;
}

/// Whether a failed restore still tells us what the server holds: a reply record that says it
/// has no copy (success false) or a 404 does; no connection, a time-out, any other status or an
/// unreadable reply does not.
bool isVerdict(const std::string& code) {
  if (code == "404") return true;
  if (code == "SERVER ERROR") return false;
  if (code.rfind("ERROR: Malformed JSON", 0) == 0 || code.rfind("Error logging malformed JSON", 0) == 0) return false;
  bool status = !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (status) return false;
  // "503: " style codes of a status whose reply carried a null error.
  if (code.size() > 3 && std::isdigit(static_cast<unsigned char>(code[0])) && code.find(':') == 3) return false;
  return true;
}

void setAside(const std::string& text) {
  // Never overwrite an earlier unreadable copy: take the first free key.
  std::string key = UserInfo::UNREADABLE_SAVE_KEY;
  for (int n = 1; prefs().hasKey(key); ++n) key = std::string(UserInfo::UNREADABLE_SAVE_KEY) + "." + std::to_string(n);
  prefs().setString(key, text);
}

/// Shields the profile from a damaged server copy: values no player can hold are replaced by
/// what the player holds now, so a malformed reply never lowers a balance; false when the copy
/// is beyond repair.
bool repairServerCopy(UserInfo& remote, const UserInfo& local) {
  if (remote.level > MAX_PLAUSIBLE_LEVEL) return false;
  if (remote.level < 1) remote.level = 1;
  auto keep = [](int& value, int localValue) {
    if (value < 0) value = std::max(localValue, 0);
  };
  keep(remote.coins, local.coins);
  keep(remote.tickets, local.tickets);
  keep(remote.powerups, local.powerups);
  keep(remote.unlocks, local.unlocks);
  keep(remote.powerPlays, local.powerPlays);
  keep(remote.vipPoints, local.vipPoints);
  keep(remote.purchases, local.purchases);
  keep(remote.experience, 0);
  keep(remote.plays, 0);
  keep(remote.collects, 0);
  keep(remote.logins, 0);
  keep(remote.totalSpend, 0);
  keep(remote.totalEarn, 0);
  if (remote.vipTier < VIPTier::NONE || remote.vipTier > VIPTier::BLACK_PLUS) remote.vipTier = local.vipTier;
  return true;
}
}  // namespace

// ---- Saved form -----------------------------------------------------------------------------

std::string UserInfo::toSavedJson() const {
  json::Json j = json::toJson(*this);
  if (!username.empty()) j["username"] = UserInfoExtensions::toSafeUsernameString(username);
  return j.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

std::string UserInfo::readSavedJson(const std::string& text) { return json::readInto(*this, text); }

bool UserInfo::uploadsHeld() const { return prefs().getInt(UPLOAD_HOLD_KEY, 0) != 0; }

// ---- Saving ---------------------------------------------------------------------------------

void UserInfo::save(bool force) {
  if (plays < std::numeric_limits<int>::max()) ++plays;
  convertPreSaveData();
  if (force) {
    _saveCount = 0;
    saveToLocal();
    saveToRemote();
    return;
  }
  ++_saveCount;
  saveToLocal();
  if (_saveCount >= UPLOAD_EVERY) {
    _saveCount = 0;
    saveToRemote();
  }
}

void UserInfo::convertPreSaveData() {
  collections.setPremiumDaubColors(collections.premiumDaubColorDictionary().toStringList());
  collections.setPremiumAvatarColors(collections.premiumAvatarColorDictionary().toStringList());
  collections.avatars = Utils::toStringList(collections.avatarDictionary());
  achievementStats._storedProgressList = Utils::toStringList(achievementStats.storedWeeklyAchievementProgress);
  if (_tags) tags = Utils::toCommaSeperatedString(*_tags);
}

void UserInfo::saveToLocal() {
  stamps.saveProgress();
  // One transaction: the profile and its two companion keys land together or not at all.
  ::platform::PreferenceStore::Batch batch;
  batch.setString(USER_SAVE_KEY, toSavedJson());
  batch.setString(NEXT_VIDEO_RESET_KEY, numberText(_nextVideoReset));
  batch.setInt(COLLECT_VIDEOS_LEFT_KEY, _collectVideosLeft);
  prefs().commit(batch);
}

void UserInfo::saveToRemote() {
  // A fresh install that has not yet heard what the server holds must not replace the
  // player's backup with a new profile.
  if (uploadsHeld()) return;
  version = applicationVersionNumber();
  std::string body = json::write(SafeUserInfo(*this));
  Utils::log("attempting to save to remote");
  std::weak_ptr<bool> alive = _alive;
  UserInfo* self = this;
  server::OstrevanWebServices::instance().savePlayer(
      body,
      [alive, self](const server::PlayerMessageResponse& reply) {
        Utils::log("Saved data to server properly!", reply.message);
        if (!alive.expired()) self->userGroup = reply.userGroup;
      },
      [](const std::string& code, const std::string& message, server::MessageResponse::ErrorID errorId) {
        Utils::log("saveToRemote() Error: ", message, "Error code:", code);
        if (errorId == server::MessageResponse::ErrorID::FORCE_ABORT)
          if (auto* game = system::MainGame::instance()) game->setNeedsForceRestart(true);
      });
}

// ---- Expansion ------------------------------------------------------------------------------

void UserInfo::convertPostRestoreData() {
  auto& c = collections;
  std::size_t saved = c.avatars ? c.avatars->size() : 0;
  if (saved < c.unlockedAvatars.size())
    c.avatars = Utils::toStringList(Utils::convertLegacyAvatarCollection(c.unlockedAvatars, {}));
  c.resetCaches();
  c.setAvatarDictionary(Utils::toContentDictionary(c.avatars.value_or(std::vector<std::string>{})));
  c.premiumDaubColorDictionary();
  c.premiumAvatarColorDictionary();
  achievementStats.storedWeeklyAchievementProgress =
      Utils::toStoredWeeklyProgressDictionary(achievementStats._storedProgressList);
  stamps.loadProgress();
  username = UserInfoExtensions::fromSafeUsernameString(username);
  // The saved texts were replaced: the lists split from them are rebuilt on next use.
  _tags.reset();
  _forcePushTypes.reset();
}

// ---- Restoring ------------------------------------------------------------------------------

void UserInfo::restore(std::function<void()> onComplete) {
  auto done = std::make_shared<bool>(false);
  auto complete = [done, onComplete = std::move(onComplete)] {
    if (*done) return;
    *done = true;
    if (onComplete) onComplete();
  };

  bool hadLocal = prefs().hasKey(USER_SAVE_KEY);
  if (!hadLocal) {
    prefs().setString(LAST_RESET_KEY, generalDateText(DateTime::utcNow()));
    analytics::EventLogger::instance().logCacheClear();
  }
  std::optional<double> reset;
  if (prefs().hasKey(NEXT_VIDEO_RESET_KEY)) reset = parseNumber(prefs().getString(NEXT_VIDEO_RESET_KEY));
  _nextVideoReset = reset.value_or(Utils::nextMidnightFromDate(DateTime::now(), 1));
  _collectVideosLeft = static_cast<int>(std::clamp<std::int64_t>(prefs().getInt(COLLECT_VIDEOS_LEFT_KEY, 5), -1000000, 1000000));

  bool unreadable = false;
  std::string text = prefs().getString(USER_SAVE_KEY);
  if (!text.empty()) {
    std::string error = readSavedJson(text);
    if (error.empty()) {
      convertPostRestoreData();
      Utils::log("Local stats restored!!", text);
      notifyUpdate(UserInfoData::ALL);
    } else {
      // Kept aside, never overwritten: the player's data may yet be recovered from it.
      setAside(text);
      unreadable = true;
      engine::Log::error("The saved profile could not be read ({}); it was kept aside and the game starts anew.", error);
    }
  }
  _freshInstall = !hadLocal || unreadable;
  restoreRemote(complete);
}

void UserInfo::restoreRemote(std::function<void()> onComplete) {
  auto done = std::make_shared<bool>(false);
  auto complete = [done, onComplete = std::move(onComplete)] {
    if (*done) return;
    *done = true;
    if (onComplete) onComplete();
  };
  version = applicationVersionNumber();

  bool fresh = _freshInstall;
  auto noVerdict = [fresh] {
    if (fresh) prefs().setInt(UPLOAD_HOLD_KEY, 1);
  };
  auto verdict = [] { prefs().deleteKey(UPLOAD_HOLD_KEY); };

  std::weak_ptr<bool> alive = _alive;
  UserInfo* self = this;
  auto sent = server::OstrevanWebServices::instance().restorePlayer(
      [alive, self, complete, noVerdict, verdict](const json::Json& player) {
        if (alive.expired()) return complete();
        Utils::log("Retreieved player stats from server.");
        json::Json copy = player;
        std::string error = copy.is_null() ? "the reply holds no player" : SafeUserInfo::normalizeServerCopy(copy);
        UserInfo remote;
        if (error.empty()) {
          // Keys the reply lacks keep the player's own values.
          json::readInto(remote, self->toSavedJson());
          error = json::readJsonInto(remote, copy);
        }
        if (error.empty() && !repairServerCopy(remote, *self)) error = "the server copy holds impossible values";
        if (!error.empty()) {
          Utils::log("Server Restore ERROR: ", error);
          noVerdict();
          return complete();
        }
        verdict();
        self->mergeServerCopy(remote, complete);
      },
      [complete, noVerdict, verdict](const std::string& code, const std::string& message,
                                     server::MessageResponse::ErrorID) {
        Utils::log("Server Restore ERROR: ", message);
        if (isVerdict(code)) verdict();
        else noVerdict();
        complete();
      });
  // Without a device identifier nothing is sent and no callback would ever come.
  if (!sent) {
    noVerdict();
    complete();
  }
}

void UserInfo::mergeServerCopy(UserInfo& remote, const std::function<void()>& complete) {
  // A forced copy wins even when it is older. Nothing on the device clears the flag: it comes
  // over with the copy, is saved and uploaded again, and so keeps winning until the server
  // itself clears it. That is how support pushes a repaired profile onto a device.
  if (!remote.forcePush) {
    updateImportantStatsFrom(remote);
    if (remote.level < level || remote.plays < plays || remote.collects < collects) {
      Utils::log("Server has old data. Aborting remote restore!");
      return complete();
    }
  } else {
    Utils::log("Server force push. Overwriting local stats.");
  }
  remote.version = applicationVersionNumber();
  forceRestoreFrom(remote);
  convertLegacyToVIP();
  convertPostRestoreData();
  Utils::log("Player restored from server");
  notifyUpdate(UserInfoData::ALL);
  saveToLocal();
  complete();
}

void UserInfo::updateImportantStatsFrom(UserInfo& r) {
  purchases = r.purchases;
  userGroup = r.userGroup;
  loyaltyStartDate = r.loyaltyStartDate;
  if (r.vipTier > vipTier || (r.vipTier == vipTier && r.vipPoints > vipPoints)) {
    vipTier = r.vipTier;
    vipPoints = r.vipPoints;
  }
  // The server holds the name in its safe form and the profile the plain one: they are compared
  // as plain names, or a name with a quote or brace would count as changed at every start, and
  // the two saves below would make a newer server copy look older than the device's.
  const std::string remoteName = UserInfoExtensions::fromSafeUsernameString(r.Name());
  if (remoteName != Name() || r.email != email || r.optIn != optIn) {
    setName(remoteName);
    setEmail(r.email);
    setOptIn(r.optIn);
  }
}

void UserInfo::takeForcePushKey(const std::string& key, UserInfo& r) {
  if (key == "vipReset") vipReset = r.vipReset;
  else if (key == "powerPlays") powerPlays = r.powerPlays;
  else if (key == "totalEarn") totalEarn = r.totalEarn;
  else if (key == "nextCollect") nextCollect = r.nextCollect;
  else if (key == "unlocks") unlocks = r.unlocks;
  else if (key == "achievementStats") achievementStats = r.achievementStats;
  else if (key == "multiStats") multiStats = r.multiStats;
  else if (key == "collects") collects = r.collects;
  else if (key == "achievements") achievements = r.achievements;
  else if (key == "logins") logins = r.logins;
  else if (key == "vipTier") vipTier = r.vipTier;
  else if (key == "coins") coins = r.coins;
  else if (key == "experience") experience = r.experience;
  else if (key == "level") level = r.level;
  else if (key == "stamps") stamps = r.stamps;
  else if (key == "plays") plays = r.plays;
  else if (key == "vipPoints") vipPoints = r.vipPoints;
  else if (key == "tickets") tickets = r.tickets;
  else if (key == "totalSpend") totalSpend = r.totalSpend;
  else if (key == "powerups") powerups = r.powerups;
  else if (key == "totalSessionDuration") totalSessionDuration = r.totalSessionDuration;
  else if (key == "collections") collections = r.collections;
  else if (key == "tags") tags = r.tags;
  else if (key == "leaderboards") leaderboards = r.leaderboards;
}

void UserInfo::forceRestoreFrom(UserInfo& r) {
  const auto& keys = r.ForcePushTypes();
  if (!keys.empty() && prefs().hasKey(USER_SAVE_KEY)) {
    updateImportantStatsFrom(r);
    for (const auto& key : keys) takeForcePushKey(key, r);
    return;
  }
  json::readJsonInto(*this, json::toJson(r));
}

}  // namespace com::ostrevan::data
