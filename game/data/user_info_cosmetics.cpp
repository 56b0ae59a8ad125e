// What the player wears and owns, the player's tags, the one-off user flags, the notification
// opt-ins, the team and the buddy streak flags.

#include <algorithm>

#include "game/analytics/event_logger.h"
#include "game/content/download_manager.h"
#include "game/data/profile_services.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::data {

using collectibles::AvatarColor;
using collectibles::BackerColor;
using collectibles::DaubColor;
using collectibles::PremiumColor;

namespace {
::platform::PreferenceStore& prefs() { return ::platform::PreferenceStore::instance(); }

// Empty text gives an empty list, not a list holding one empty string. Empty pieces inside the
// text are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
std::vector<std::string> splitComma(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    auto cut = text.find(',', start);
    out.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  return out;
}

// A value outside the three teams falls through the switch and gives an empty string, so callers
// never receive a null pointer.
const char* teamName(Team team) {
  switch (team) {
    case Team::NONE: return "NONE";
    case Team::WIMODAZZLE: return "WIMODAZZLE";
    case Team::VEXLO: return "VEXLO";
  }
  return "";
}
}  // namespace

// ---- Selections -----------------------------------------------------------------------------

namespace {
/// Earlier versions kept the selection under keys of their own: the first read moves it.
template <class T>
void migrateLegacy(UserInfo& profile, const char* key, T& field) {
  // The key's presence is the only sign that the move is still due. Deleting it below makes it
  // happen once, and later reads cost one lookup. The getters calling this can therefore write the
  // profile and request an upload on their first read.
  if (!prefs().hasKey(key)) return;
  // The old value replaces whatever the field holds and is cast without a range check. The field
  // must be set before save(true), which writes the profile as it stands at that moment.
  field = static_cast<T>(prefs().getInt(key));
  prefs().deleteKey(key);
  profile.save(true);
}
}  // namespace

// While there is no download manager the stored id is returned unchecked, so the answer can change
// once the catalogue exists.
int UserInfo::Avatar() {
  migrateLegacy(*this, "avatar", collections.avatar);
  // An id the catalogue lacks reads as the first avatar; the stored id stays, so a selection
  // downloaded before the catalogue merge survives.
  if (auto* catalogue = content::DownloadManager::instance(); catalogue && !catalogue->avatars().count(collections.avatar))
    return 0;
  return collections.avatar;
}

// The id is stored as given; Avatar() does the catalogue check on reading. The forced save writes
// to the store and requests an upload at once instead of waiting for the counted one.
void UserInfo::setAvatar(int id) {
  collections.avatar = id;
  notifyUpdate(UserInfoData::AVATAR);
  save(true);
}

AvatarColor UserInfo::AvatarColor() {
  migrateLegacy(*this, "avatarColor", collections.avatarColor);
  return collections.avatarColor;
}

void UserInfo::setAvatarColor(collectibles::AvatarColor color) {
  collections.avatarColor = color;
  notifyUpdate(UserInfoData::AVATAR_COLOR);
  save(true);
}

// Shares AVATAR_COLOR with the plain colour, so a listener has to look at both fields to learn
// which one changed.
void UserInfo::setPremiumAvatarColor(PremiumColor color) {
  collections.premiumAvatarColor = color;
  notifyUpdate(UserInfoData::AVATAR_COLOR);
  save(true);
}

// The selection is a position in the daubber list, not an id. With 10 daubbers, 0 to 9 are
// returned as they are, while 10 or -1 reads as 0. The stored index is left alone, and without a
// catalogue only the negative check applies.
int UserInfo::Daubber() {
  migrateLegacy(*this, "daubber", collections.daubber);
  int index = collections.daubber;
  if (index < 0) return 0;
  if (auto* catalogue = content::DownloadManager::instance();
      catalogue && index >= static_cast<int>(catalogue->daubbers().size()))
    return 0;
  return index;
}

void UserInfo::setDaubber(int index) {
  collections.daubber = index;
  notifyUpdate(UserInfoData::DAUBBER);
  save(true);
}

DaubColor UserInfo::DaubColor() {
  migrateLegacy(*this, "daubColor", collections.daubColor);
  return collections.daubColor;
}

void UserInfo::setDaubColor(collectibles::DaubColor color) {
  collections.daubColor = color;
  notifyUpdate(UserInfoData::DAUB_COLOR);
  save(true);
}

void UserInfo::setPremiumDaubColor(PremiumColor color) {
  collections.premiumDaubColor = color;
  notifyUpdate(UserInfoData::DAUB_COLOR);
  save(true);
}

int UserInfo::Backer() {
  migrateLegacy(*this, "backer", collections.backer);
  return collections.backer;
}

void UserInfo::setBacker(int id) {
  collections.backer = id;
  notifyUpdate(UserInfoData::BACKER);
  save(true);
}

BackerColor UserInfo::BackerColor() {
  migrateLegacy(*this, "backerColor", collections.backerColor);
  return collections.backerColor;
}

void UserInfo::setBackerColor(collectibles::BackerColor color) {
  collections.backerColor = color;
  notifyUpdate(UserInfoData::BACKER_COLOR);
  save(true);
}

void UserInfo::setPremiumBackerColor(PremiumColor color) {
  collections.premiumBackerColor = color;
  notifyUpdate(UserInfoData::BACKER_COLOR);
  save(true);
}

// ---- Gains ----------------------------------------------------------------------------------

void UserInfo::gainAvatar(int avatarId) {
  // The dictionary counts copies: the first gain stores 1, the next makes it 2. "newAvatar" is
  // written only when the id has no entry, so regaining an avatar whose count fell to 0 does not
  // mark it as new. save() turns this dictionary into the saved string list.
  auto& owned = collections.avatarDictionary();
  auto it = owned.find(avatarId);
  if (it == owned.end()) {
    owned.emplace(avatarId, 1);
    prefs().setInt("newAvatar", avatarId);
  } else {
    ++it->second;
  }
  save(true);
  analytics::EventLogger::instance().logGainedAvatar(avatarId);
  notifyUpdate(UserInfoData::COLLECTIONS);
}

// An entry stays in the dictionary when its count reaches 0, and counts never go below that. An id
// listed twice loses two copies. Nothing is saved or announced here; the lower counts are written
// by the next save().
void UserInfo::removeAvatars(const std::vector<int>& avatarIds) {
  auto& owned = collections.avatarDictionary();
  for (int id : avatarIds) {
    auto it = owned.find(id);
    if (it != owned.end() && it->second > 0) --it->second;
  }
}

// Daubs are kept as a plain list without counts, so each gain appends an entry and sets "newDaub",
// even for an id already listed.
void UserInfo::gainDaub(int daubId) {
  collections.unlockedDaubs.push_back(daubId);
  prefs().setInt("newDaub", daubId);
  save(true);
  analytics::EventLogger::instance().logGainedDaubber(daubId);
  notifyUpdate(UserInfoData::COLLECTIONS);
}

void UserInfo::gainBacker(int backerId) {
  collections.unlockedBackers.push_back(backerId);
  prefs().setInt("newBacker", backerId);
  save(true);
  analytics::EventLogger::instance().logGainedBacker(backerId);
  notifyUpdate(UserInfoData::COLLECTIONS);
}

namespace {
// The new colour is combined with those the item already has, so earlier purchases are kept.
void addPremiumColor(collectibles::PremiumColorDictionary& dict, int id, PremiumColor color) {
  if (dict.ContainsKey(id)) dict.set(id, dict.get(id) | color);
  else dict.Add(id, color);
}
}  // namespace

// A bought colour is saved (and uploaded) at once, whether or not the item had an entry: the
// purchase has been paid for and must not wait for some later save.
void UserInfo::gainPremiumDaubColor(int daubId, PremiumColor color) {
  addPremiumColor(collections.premiumDaubColorDictionary(), daubId, color);
  save(true);
}

void UserInfo::gainPremiumAvatarColor(int avatarId, PremiumColor color) {
  addPremiumColor(collections.premiumAvatarColorDictionary(), avatarId, color);
  save(true);
}

// ---- Tags -----------------------------------------------------------------------------------

std::vector<std::string>& UserInfo::Tags() {
  // Split on first use and then kept as the working list. save() joins it back into the tags text,
  // while a restore drops it so that it is rebuilt from the new text. Don't hold the returned
  // reference across a restore.
  if (!_tags) _tags = splitComma(tags);
  return *_tags;
}

bool UserInfo::hasTag(const std::string& tag) {
  auto& list = Tags();
  return std::find(list.begin(), list.end(), tag) != list.end();
}

void UserInfo::addTag(const std::string& tag) {
  // Keeps the list free of duplicates, which removeTag relies on when it erases a single match,
  // and avoids a save when nothing changes.
  if (hasTag(tag)) return;
  Tags().push_back(tag);
  save(true);
}

void UserInfo::removeTag(const std::string& tag) {
  auto& list = Tags();
  auto it = std::find(list.begin(), list.end(), tag);
  if (it == list.end()) return;
  list.erase(it);
  save(true);
}

// Names the fields a forced server copy should replace; forceRestoreFrom() takes the whole copy
// when the list is empty. Unlike the tags, changes to this list are not joined back into its text
// on saving.
std::vector<std::string>& UserInfo::ForcePushTypes() {
  if (!_forcePushTypes) _forcePushTypes = splitComma(forcePushTypes);
  return *_forcePushTypes;
}

// ---- Flags ----------------------------------------------------------------------------------

bool UserInfo::hasUserFlag(UserFlags flag) const {
  int f = static_cast<int>(flag);
  // Every bit of the flag must be set: with 2 stored, asking for 6 gives 2 & 6 = 2, which is not
  // 6, so the answer is false.
  return (static_cast<int>(achievements._userFlags) & f) == f;
}

void UserInfo::addUserFlag(UserFlags flag) {
  if (hasUserFlag(flag)) return;
  achievements._userFlags = achievements._userFlags | flag;
  save(true);
}

void UserInfo::removeUserFlag(UserFlags flag) {
  if (!hasUserFlag(flag)) return;
  // Clears only the flag's own bits: 7 without 2 leaves 5.
  achievements._userFlags = static_cast<UserFlags>(static_cast<int>(achievements._userFlags) & ~static_cast<int>(flag));
  // An unforced save writes to the store now but uploads only when the count of such saves reaches
  // 100, so the server may hold the flag for a while longer.
  save(false);
}

bool UserInfo::hasPushNotifFlag(PushNotifFlags flag) const {
  int f = static_cast<int>(flag);
  return (static_cast<int>(achievements._localPushNotifFlags) & f) == f;
}

void UserInfo::addPushNotifFlag(PushNotifFlags flag) {
  if (hasPushNotifFlag(flag)) return;
  achievements._localPushNotifFlags = achievements._localPushNotifFlags | flag;
  save(true);
}

void UserInfo::removePushNotifFlag(PushNotifFlags flag) {
  if (!hasPushNotifFlag(flag)) return;
  achievements._localPushNotifFlags =
      static_cast<PushNotifFlags>(static_cast<int>(achievements._localPushNotifFlags) & ~static_cast<int>(flag));
  // Forced, unlike the save in removeUserFlag(), so an opt-out is sent for upload at once.
  save(true);
}

// ---- Team and streak ------------------------------------------------------------------------

void UserInfo::setTeam(Team teamToSet) {
  collections.team = teamToSet;
  // finalizeLogin() raises the login count at start-up, so 1 means the player's first session.
  analytics::AnalyticsManager::LogEvent("SwitchTeam",
                                        {{"Team", teamName(teamToSet)}, {"FirstSession", logins == 1 ? "True" : "False"}});
  analytics::AnalyticsManager::SetUserProperty("Team", teamName(teamToSet));
  save(false);
  notifyUpdate(UserInfoData::COLLECTIONS);
}

void UserInfo::setPossibleToSaveStoredStreak(int value) {
  collections.streak = value;
  notifyUpdate(UserInfoData::COLLECTIONS);
  save(true);
}

// Kept in the collections beside the streak value, so listeners hear of both through COLLECTIONS.
void UserInfo::setHasStreakResetDecision(bool value) {
  collections.hasStreakResetDecision = value;
  notifyUpdate(UserInfoData::COLLECTIONS);
  save(true);
}

}  // namespace com::ostrevan::data
