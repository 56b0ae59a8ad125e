#pragma once
// The profile's record of what the player owns and wears, when the daily allowances and
// prompts were last used, when each time boost ends, and the play statistics. Saved inside the
// profile under "collections". The owned-avatar and premium-colour dictionaries are in-memory
// caches of the saved "{0}:{1}" lists; the profile rebuilds them after a restore and writes them
// back before a save.
//
// The plain accessors of this record are its public fields; only values with a rule of their
// own have functions.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "game/collectibles/cosmetic_colors.h"

namespace com::ostrevan::data {

using collectibles::AvatarColor;
using collectibles::BackerColor;
using collectibles::DaubColor;
using collectibles::PremiumColor;
using collectibles::PremiumColorDictionary;

/// The player's team (stored here, chosen through UserInfo::setTeam).
enum class Team : int { NONE = 0, WIMODAZZLE = 1, VEXLO = 2 };

class Collections {
 public:
  /// The value of a legacy boost timer once it has been moved into its current field.
  static constexpr double CONVERTED = -1;
  /// Room values come from the content manifest; the legacy list never grows past this.
  static constexpr int MAX_STAMP_ROOMS = 1024;

  int avatar = 0;
  AvatarColor avatarColor = AvatarColor::NONE;
  int daubber = 0;
  DaubColor daubColor = DaubColor::RED;
  PremiumColor premiumDaubColor = PremiumColor::NONE;
  BackerColor backerColor = BackerColor::NONE;
  PremiumColor premiumBackerColor = PremiumColor::NONE;
  PremiumColor premiumAvatarColor = PremiumColor::NONE;
  int backer = 0;
  Team team = Team::NONE;
  /// Legacy list of owned avatars; emptied once converted into `avatars`.
  std::vector<int> unlockedAvatars{0, 1};
  int streak = 0;
  bool hasStreakResetDecision = false;
  std::optional<std::vector<std::string>> avatars;
  std::optional<std::vector<std::string>> premiumDaubColors;
  std::optional<std::vector<std::string>> premiumAvatarColors;
  /// Legacy stamp progress per room (index = room value - 1).
  std::vector<int> stampProgress = std::vector<int>(8, 0);
  std::vector<DaubColor> unlockedDaubColors{DaubColor::RED};
  std::vector<BackerColor> unlockedBackerColors{BackerColor::NONE};
  std::vector<AvatarColor> unlockedAvatarColors{AvatarColor::NONE};
  std::vector<int> unlockedDaubs{0};
  std::vector<int> unlockedBackers{0, 1};
  bool spinPur = false;
  double lastBonusLoginDate = 0;
  double lastLapsedPlayerCheckDate = 0;
  int powerSpinPurchasesAvailable = 0;
  double nextPrivacyDate = 0;
  int dailySpinMultiplierIndex = 0;
  std::string lastReset;
  // Boost ends (Unix ms); the short key names are part of the saved format.
  double dXPTi = 0;
  double fCTi = 0;
  double aDTi = 0;
  double uPTi = 0;
  double dHTi = 0;
  double oMBTi = 0;
  double nMTi = 0;
  double fPTi = 0;
  double eCTi = 0;
  double eBPTi = 0;
  double eLTi = 0;
  // Legacy boost ends, CONVERTED once moved.
  double doubleXPTimer = 0;
  double fastCollectTimer = 0;
  double autoDaubTimer = 0;
  double unlimitedPowerupTimer = 0;
  int lastRatedVersion = 0;
  std::string lastPrivacyVersion;
  int rateCloses = 0;
  int _iosRate = 0;
  bool rateRewardCollected = false;
  double lastUpdatePrompt = 0;
  bool rewardUpdate = false;
  int cardsWon = 0;
  int cardsPlayed = 0;
  int bingosWon = 0;
  int coinsSpent = 0;
  int powerupsUsed = 0;
  int chestsOpened = 0;
  /// Ftux::MessageFlags bits.
  int ftuxFlags = 0;

  template <class V>
  void fields(V& v) {
    v("avatar", avatar);
    v("avatarColor", avatarColor);
    v("daubber", daubber);
    v("daubColor", daubColor);
    v("premiumDaubColor", premiumDaubColor);
    v("backerColor", backerColor);
    v("premiumBackerColor", premiumBackerColor);
    v("premiumAvatarColor", premiumAvatarColor);
    v("backer", backer);
    v("team", team);
    v("unlockedAvatars", unlockedAvatars);
    v("streak", streak);
    v("hasStreakResetDecision", hasStreakResetDecision);
    v("avatars", avatars);
    v("premiumDaubColors", premiumDaubColors);
    v("premiumAvatarColors", premiumAvatarColors);
    v("stampProgress", stampProgress);
    v("unlockedDaubColors", unlockedDaubColors);
    v("unlockedBackerColors", unlockedBackerColors);
    v("unlockedAvatarColors", unlockedAvatarColors);
    v("unlockedDaubs", unlockedDaubs);
    v("unlockedBackers", unlockedBackers);
    v("spinPur", spinPur);
    v("lastBonusLoginDate", lastBonusLoginDate);
    v("lastLapsedPlayerCheckDate", lastLapsedPlayerCheckDate);
    v("powerSpinPurchasesAvailable", powerSpinPurchasesAvailable);
    v("nextPrivacyDate", nextPrivacyDate);
    v("dailySpinMultiplierIndex", dailySpinMultiplierIndex);
    v("lastReset", lastReset);
    v("dXPTi", dXPTi);
    v("fCTi", fCTi);
    v("aDTi", aDTi);
    v("uPTi", uPTi);
    v("dHTi", dHTi);
    v("oMBTi", oMBTi);
    v("nMTi", nMTi);
    v("fPTi", fPTi);
    v("eCTi", eCTi);
    v("eBPTi", eBPTi);
    v("eLTi", eLTi);
    v("doubleXPTimer", doubleXPTimer);
    v("fastCollectTimer", fastCollectTimer);
    v("autoDaubTimer", autoDaubTimer);
    v("unlimitedPowerupTimer", unlimitedPowerupTimer);
    v("lastRatedVersion", lastRatedVersion);
    v("lastPrivacyVersion", lastPrivacyVersion);
    v("rateCloses", rateCloses);
    v("_iosRate", _iosRate);
    v("rateRewardCollected", rateRewardCollected);
    v("lastUpdatePrompt", lastUpdatePrompt);
    v("rewardUpdate", rewardUpdate);
    v("cardsWon", cardsWon);
    v("cardsPlayed", cardsPlayed);
    v("bingosWon", bingosWon);
    v("coinsSpent", coinsSpent);
    v("powerupsUsed", powerupsUsed);
    v("chestsOpened", chestsOpened);
    v("ftuxFlags", ftuxFlags);
  }

  // ---- Owned avatars and premium colours ------------------------------------------------
  /// The saved owned-avatar texts; when missing, built from the avatar dictionary and kept.
  const std::vector<std::string>& Avatars();
  /// Stores the texts and rebuilds the dictionary from them.
  void setAvatars(std::vector<std::string> list);
  /// Avatar id -> copies. Built on first use by the legacy conversion (or from the saved
  /// texts), and rebuilt when the saved texts hold more entries than it does.
  std::map<int, int>& avatarDictionary();
  void setAvatarDictionary(std::map<int, int> dict) { _avatarDictionary = std::move(dict); }
  /// True once the avatar cache exists (the expansion rebuilds it after every restore).
  bool hasAvatarDictionary() const { return _avatarDictionary.has_value(); }

  std::vector<std::string>& PremiumDaubColors();
  void setPremiumDaubColors(std::vector<std::string> list) { premiumDaubColors = std::move(list); }
  std::vector<std::string>& PremiumAvatarColors();
  void setPremiumAvatarColors(std::vector<std::string> list) { premiumAvatarColors = std::move(list); }
  PremiumColorDictionary& premiumDaubColorDictionary();
  PremiumColorDictionary& premiumAvatarColorDictionary();
  void setPremiumDaubColorDictionary(PremiumColorDictionary d) { _premiumDaubColorDictionary = std::move(d); }
  void setPremiumAvatarColorDictionary(PremiumColorDictionary d) { _premiumAvatarColorDictionary = std::move(d); }
  /// Drops the caches so that the next read rebuilds them from the saved lists.
  void resetCaches();

  // ---- Dates ----------------------------------------------------------------------------
  /// The last daily spin in local time; an unset value gives the earliest representable date,
  /// so the daily spin is open on the first day.
  std::optional<engine::DateTime> LastBonusLoginDate() const;
  /// Stores the moment (none stores 0) and announces COLLECTIONS through the profile.
  void setLastBonusLoginDate(std::optional<engine::DateTime> moment);
  /// Local midnight after the day of the last daily spin.
  std::optional<engine::DateTime> NextBonusLoginDate() const;
  /// The first read of an unset value records now (and saves with an upload).
  std::optional<engine::DateTime> LastLapsedPlayerCheckDate();
  void setLastLapsedPlayerCheckDate(std::optional<engine::DateTime> moment);
  int PowerSpinPurchasesAvailable() const { return powerSpinPurchasesAvailable; }
  void setPowerSpinPurchasesAvailable(int value);
  void ResetPowerSpins();
  engine::DateTime NextPrivacyDate() const;
  void setNextPrivacyDate(engine::DateTime moment);
  engine::DateTime lastUpdatePromptDateTime() const;

  // ---- Boost ends -----------------------------------------------------------------------
  engine::DateTime doubleXPTimerDateTime() const { return endDate(dXPTi); }
  engine::DateTime fastCollectTimerDateTime() const { return endDate(fCTi); }
  engine::DateTime autoDaubTimerDateTime() const { return endDate(aDTi); }
  engine::DateTime unlimitedPowerupTimerDateTime() const { return endDate(uPTi); }
  engine::DateTime daubHintTimerDateTime() const { return endDate(dHTi); }
  engine::DateTime oneMoreBallTimerDateTime() const { return endDate(oMBTi); }
  engine::DateTime neverMissBingoTimerDateTime() const { return endDate(nMTi); }
  engine::DateTime fastPowerupsTimerDateTime() const { return endDate(fPTi); }
  engine::DateTime extraCashTimerDateTime() const { return endDate(eCTi); }
  engine::DateTime extraBuddyPointsTimerDateTime() const { return endDate(eBPTi); }
  engine::DateTime extraLuckTimerDateTime() const { return endDate(eLTi); }
  /// A boost that never ran (0) is not expired.
  bool doubleXPExpired() const { return expired(dXPTi); }
  bool fastCollectExpired() const { return expired(fCTi); }
  bool autoDaubExpired() const { return expired(aDTi); }
  bool unlimitedPowerupsExpired() const { return expired(uPTi); }
  bool daubHintExpired() const { return expired(dHTi); }
  bool oneMoreBallExpired() const { return expired(oMBTi); }
  bool neverMissBingoExpired() const { return expired(nMTi); }
  bool fastPowerupsExpired() const { return expired(fPTi); }
  bool extraCashExpired() const { return expired(eCTi); }
  bool extraBuddyPointsExpired() const { return expired(eBPTi); }
  bool extraLuckExpired() const { return expired(eLTi); }
  /// Moves legacy boost ends above 0 into their current fields; every legacy field becomes CONVERTED.
  void convertLegacyBoostTimers();

  // ---- Legacy stamp counters ------------------------------------------------------------
  /// The legacy counter of the room with that Location value; 0 for a value below 1.
  int getStampProgress(int locationValue);
  void tryResizeStampProgressList(int locationIndex);

 private:
  static engine::DateTime endDate(double unixMs);
  static bool expired(double unixMs);

  std::optional<std::map<int, int>> _avatarDictionary;
  std::optional<PremiumColorDictionary> _premiumDaubColorDictionary;
  std::optional<PremiumColorDictionary> _premiumAvatarColorDictionary;
};

}  // namespace com::ostrevan::data
