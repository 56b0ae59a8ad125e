/*
 * Keeps the profile's ownership lists, dates, boost ends and legacy counters behind accessors that
 * apply their rules. The dictionaries are built on first read and then reused until replaced,
 * reset or, for avatars, outgrown by the saved list. Several setters tell the live profile that
 * collections changed, and one also asks it to save. Some getters write as well: a first read can
 * fill a list, record a date or lengthen the stamp list.
 */
#include "game/data/collections.h"

#include <charconv>

#include "engine/core/log.h"

#include "game/data/profile_services.h"
#include "game/analytics/experiment_manager.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

using com::ostrevan::ui::Utils;
using engine::DateTime;

namespace {
// The notice goes to the one live profile, whichever record was changed; while no profile exists
// it is dropped.
void announceCollections() {
  if (UserInfo::hasInstance()) UserInfo::instance().notifyUpdate(UserInfo::UserInfoData::COLLECTIONS);
}
}  // namespace

// ---- Owned avatars and premium colours ------------------------------------------------------

const std::vector<std::string>& Collections::Avatars() {
  // avatarDictionary reads the avatars field directly, so this call cannot loop back here while
  // the field is still unset.
  if (!avatars) avatars = Utils::toStringList(avatarDictionary());
  return *avatars;
}

void Collections::setAvatars(std::vector<std::string> list) {
  avatars = std::move(list);
  _avatarDictionary = Utils::toContentDictionary(*avatars);
}

std::map<int, int>& Collections::avatarDictionary() {
  if (!_avatarDictionary)
    _avatarDictionary = Utils::convertLegacyAvatarCollection(unlockedAvatars, avatars.value_or(std::vector<std::string>{}));
  // Three saved texts against two dictionary entries cause a rebuild. With equal or fewer texts
  // the dictionary is kept, so avatars added only there survive.
  if (avatars && avatars->size() > _avatarDictionary->size()) _avatarDictionary = Utils::toContentDictionary(*avatars);
  return *_avatarDictionary;
}

std::vector<std::string>& Collections::PremiumDaubColors() {
  if (!premiumDaubColors) {
    engine::Log::info("Premium daub colors string list in null, creating a new empty one..");
    premiumDaubColors.emplace();
  }
  return *premiumDaubColors;
}

std::vector<std::string>& Collections::PremiumAvatarColors() {
  if (!premiumAvatarColors) premiumAvatarColors.emplace();
  return *premiumAvatarColors;
}

PremiumColorDictionary& Collections::premiumDaubColorDictionary() {
  // Built once: unlike the avatar dictionary, it does not notice a longer list, so later edits to
  // the list stay unseen until the cache is dropped or replaced.
  if (!_premiumDaubColorDictionary) _premiumDaubColorDictionary = Utils::toPremiumColorDictionary(PremiumDaubColors());
  return *_premiumDaubColorDictionary;
}

PremiumColorDictionary& Collections::premiumAvatarColorDictionary() {
  if (!_premiumAvatarColorDictionary) _premiumAvatarColorDictionary = Utils::toPremiumColorDictionary(PremiumAvatarColors());
  return *_premiumAvatarColorDictionary;
}

// Changes made only in a dictionary are lost here, so they must be written back to the saved lists
// first.
void Collections::resetCaches() {
  _avatarDictionary.reset();
  _premiumDaubColorDictionary.reset();
  _premiumAvatarColorDictionary.reset();
}

// ---- Dates ----------------------------------------------------------------------------------

std::optional<DateTime> Collections::LastBonusLoginDate() const {
  if (lastBonusLoginDate == 0) return DateTime{0, engine::DateTimeKind::Local};
  return Utils::FromLocalTimeMilliseconds(lastBonusLoginDate);
}

void Collections::setLastBonusLoginDate(std::optional<DateTime> moment) {
  lastBonusLoginDate = moment ? Utils::ConvertToLocalTimestamp(*moment) : 0;
  announceCollections();
}

std::optional<DateTime> Collections::NextBonusLoginDate() const {
  auto last = LastBonusLoginDate();
  if (!last) return std::nullopt;
  // A spin at 14:30 on 3 May gives midnight at the start of 4 May.
  return last->date().addDays(1);
}

std::optional<DateTime> Collections::LastLapsedPlayerCheckDate() {
  if (lastLapsedPlayerCheckDate == 0) setLastLapsedPlayerCheckDate(DateTime::now());
  return Utils::FromLocalTimeMilliseconds(lastLapsedPlayerCheckDate);
}

void Collections::setLastLapsedPlayerCheckDate(std::optional<DateTime> moment) {
  lastLapsedPlayerCheckDate = Utils::ConvertToLocalTimestamp(moment.value_or(DateTime::now()));
  announceCollections();
  // Only the live profile's own record triggers the save; a separate Collections object just
  // changes its field and sends the notice.
  if (UserInfo::hasInstance() && &UserInfo::instance().collections == this) UserInfo::instance().save(true);
}

void Collections::setPowerSpinPurchasesAvailable(int value) {
  powerSpinPurchasesAvailable = value;
  announceCollections();
}

void Collections::ResetPowerSpins() {
  int count = 1;
  std::string text;
  if (analytics::ExperimentManager::GetExperimentValue("SPINWHEEL_PURCHASE_MAX_COUNT", text) && !text.empty()) {
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3" gives 3, while "3x", " 3" or a value too large for int
    // leaves the count at 1.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) count = value;
  }
  setPowerSpinPurchasesAvailable(count);
}

DateTime Collections::NextPrivacyDate() const {
  if (nextPrivacyDate == 0) return DateTime{0, engine::DateTimeKind::Utc};
  return Utils::FromUnixTimeMilliseconds(nextPrivacyDate);
}

void Collections::setNextPrivacyDate(DateTime moment) { nextPrivacyDate = Utils::ConvertToUnixTimestamp(moment); }

DateTime Collections::lastUpdatePromptDateTime() const { return Utils::FromUnixTimeMilliseconds(lastUpdatePrompt); }

// ---- Boosts ---------------------------------------------------------------------------------

DateTime Collections::endDate(double unixMs) { return Utils::FromUnixTimeMilliseconds(unixMs); }

bool Collections::expired(double unixMs) {
  // An end equal to the current time already counts as expired.
  return unixMs != 0 && !(Utils::FromUnixTimeMilliseconds(unixMs) > DateTime::utcNow());
}

// A legacy end of 5000 replaces the current field and then becomes -1. As -1 is not above 0, a
// second run leaves the current field alone.
void Collections::convertLegacyBoostTimers() {
  if (autoDaubTimer > 0) aDTi = autoDaubTimer;
  autoDaubTimer = CONVERTED;
  if (doubleXPTimer > 0) dXPTi = doubleXPTimer;
  doubleXPTimer = CONVERTED;
  if (unlimitedPowerupTimer > 0) uPTi = unlimitedPowerupTimer;
  unlimitedPowerupTimer = CONVERTED;
  if (fastCollectTimer > 0) fCTi = fastCollectTimer;
  fastCollectTimer = CONVERTED;
}

// ---- Legacy stamp counters ------------------------------------------------------------------

int Collections::getStampProgress(int locationValue) {
  int index = locationValue - 1;
  if (index < 0 || index >= MAX_STAMP_ROOMS) return 0;
  // Location 10 has index 9, so a list of 8 grows to 10 entries, the new ones 0. Location 1024 is
  // the last accepted; 1025 returns 0 without growing the list.
  tryResizeStampProgressList(index);
  return stampProgress[static_cast<std::size_t>(index)];
}

void Collections::tryResizeStampProgressList(int locationIndex) {
  if (locationIndex < 0 || locationIndex >= MAX_STAMP_ROOMS) return;
  while (static_cast<int>(stampProgress.size()) <= locationIndex) stampProgress.push_back(0);
}

}  // namespace com::ostrevan::data
