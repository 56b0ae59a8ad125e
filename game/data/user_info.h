#pragma once
// The player's profile: one plain object holding every persistent fact about the player from
// start-up until the restart scene drops it. Features read and change it through its properties
// and operations; setters announce each change at once through UserInfoUpdatedEvent, and
// saving is explicit (`save`), done by the feature that finished a change.
//
// The profile is saved whole as JSON under "UserInfo" in the preference store and backed up on
// the game server; `restore` reads it back at start-up (store first, then server, with the
// merge rules). The saved keys follow the declaration order of `fields`.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "game/data/achievement_manager_context.h"
#include "game/data/collections.h"
#include "game/data/extended_collections.h"
#include "game/data/leaderboard_group_context.h"
#include "game/data/stamp_collection.h"
#include "game/data/vip_tier.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::data {

enum class ItemType : int;

class UserInfo {
 public:
  // ---- Constants ------------------------------------------------------------------------
  static constexpr int BASE_COLLECT_AMOUNT = 12;
  static constexpr int FULL_COLLECT_TIME = 40;
  static constexpr int HALF_COLLECT_TIME = 20;
  static constexpr const char* USER_SAVE_KEY = "UserInfo";
  /// Where a stored profile that could not be read is set aside (never overwritten by a save).
  static constexpr const char* UNREADABLE_SAVE_KEY = "UserInfo.unreadable";
  /// Set while uploads are held back (see `restoreRemote`).
  static constexpr const char* UPLOAD_HOLD_KEY = "UserInfo.uploadHold";
  static constexpr const char* NEXT_VIDEO_RESET_KEY = "nextVideoReset";
  static constexpr const char* COLLECT_VIDEOS_LEFT_KEY = "collectVideosLeft";
  static constexpr const char* LAST_RESET_KEY = "lastReset";
  /// Experience needed to leave each level. The table is kept as the game has always had it:
  /// level 22 needs more than level 23. Levels from 46 up use the last entry.
  static constexpr std::array<int, 47> XP_THRESHOLDS{
      0,      100,    200,    300,    500,    750,    1100,   1400,   1800,   2250,   2750,   3300,
      4000,   5000,   6000,   7500,   10000,  12000,  14000,  16000,  20000,  24000,  38000,  33000,
      40000,  48000,  56000,  65000,  70000,  85000,  100000, 115000, 130000, 145000, 160000, 180000,
      200000, 220000, 240000, 260000, 280000, 300000, 320000, 340000, 360000, 380000, 400000};

  enum class UserInfoData : int {
    ALL = 0,
    NAME = 1,
    EMAIL = 2,
    OPT_IN = 3,
    VERSION = 4,
    LOGINS = 5,
    PURCHASES = 6,
    COLLECT = 7,
    COINS = 8,
    TICKETS = 9,
    POWERUPS = 10,
    UNLOCKS = 11,
    SPIN_TOKENS = 12,
    EXPERIENCE = 13,
    LEVEL = 14,
    VIP = 15,
    AVATAR = 16,
    DAUBBER = 17,
    AVATAR_COLOR = 18,
    DAUB_COLOR = 19,
    BACKER = 20,
    COLLECTIONS = 21,
    COLLECT_VIDEOS_LEFT = 22,
    NEXT_VIDEO_RESET = 23,
    BACKER_COLOR = 24,
  };
  /// Also the purchaser class of server audience conditions.
  enum class PurchaserStatus : int { NONE = -1, NOT_A_PURCHASER = 0, PURCHASER = 1, SMALL_PURCHASER = 2, MINNOW = 3, WHALE = 4 };
  using Team = data::Team;
  using UserFlags = ExtendedCollections::UserFlags;

  // ---- Events ---------------------------------------------------------------------------
  using OnUserInfoUpdated = std::function<void(UserInfoData)>;
  using OnUserLoggedIn = std::function<void()>;
  using OnLevelUp = std::function<void(int)>;
  using OnVipTierUp = std::function<void(VIPTier)>;
  using OnCheckLowResources = std::function<void()>;
  using OnLowCoins = std::function<void(const std::string&)>;
  using OnLowTickets = std::function<void(const std::string&)>;
  using OnHourlyBonusCollected = std::function<void()>;
  engine::Event<UserInfoData> UserInfoUpdatedEvent;
  engine::Event<> UserLoggedInEvent;
  engine::Event<int> LevelUpEvent;
  engine::Event<VIPTier> VipTierUpEvent;
  engine::Event<> CheckLowResourcesEvent;
  engine::Event<const std::string&> LowCoinsEvent;
  engine::Event<const std::string&> LowTicketsEvent;
  engine::Event<> HourlyBonusCollectedEvent;

  // ---- Singleton ------------------------------------------------------------------------
  /// The one profile, created with the defaults on first use.
  static UserInfo& instance();
  static void setInstance(std::unique_ptr<UserInfo> profile);
  static bool hasInstance();
  /// Drops the profile (the restart scene, and every test's set-up).
  static void teardown();

  UserInfo();

  // ---- Saved fields (declaration order is the saved order) ------------------------------
  bool forcePush = false;
  std::string username;
  std::string email;
  bool optIn = false;
  int version = 0;
  int coins = 2000;
  int tickets = 10;
  VIPTier vipTier = VIPTier::BRONZE;
  int vipPoints = 0;
  double vipReset = 0;
  Collections collections;
  ExtendedCollections achievements;
  int unlocks = 5;
  int level = 1;
  int experience = 0;
  int powerups = 10;
  int powerPlays = 0;
  int userGroup = 0;
  double nextCollect = 0;
  int logins = 0;
  int plays = 0;
  int collects = 0;
  int totalSpend = 0;
  int totalEarn = 0;
  int purchases = 0;
  std::string tags;
  std::string forcePushTypes;
  MultiplayerContext multiStats;
  AchievementManagerContext achievementStats;
  LeaderboardGroupContext leaderboards;
  StampCollection stamps;
  bool isUnity = true;
  std::string loyaltyStartDate;
  bool _hasLapsedNotifsScheduled = false;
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
    v("vipTier", vipTier);
    v("vipPoints", vipPoints);
    v("vipReset", vipReset);
    v("collections", collections);
    v("achievements", achievements);
    v("unlocks", unlocks);
    v("level", level);
    v("experience", experience);
    v("powerups", powerups);
    v("powerPlays", powerPlays);
    v("userGroup", userGroup);
    v("nextCollect", nextCollect);
    v("logins", logins);
    v("plays", plays);
    v("collects", collects);
    v("totalSpend", totalSpend);
    v("totalEarn", totalEarn);
    v("purchases", purchases);
    v("tags", tags);
    v("forcePushTypes", forcePushTypes);
    v("multiStats", multiStats);
    v("achievementStats", achievementStats);
    v("leaderboards", leaderboards);
    v("stamps", stamps);
    v("isUnity", isUnity);
    v("loyaltyStartDate", loyaltyStartDate);
    v("_hasLapsedNotifsScheduled", _hasLapsedNotifsScheduled);
    v("totalSessionDuration", totalSessionDuration);
    v("installSource", installSource);
  }

  // ---- Identity -------------------------------------------------------------------------
  /// The name; a profile without one first gets "Guest" and a number from 100 to 4999.
  const std::string& Name();
  void setName(const std::string& name);
  const std::string& Email() const { return email; }
  void setEmail(const std::string& value);
  bool OptIn() const { return optIn; }
  void setOptIn(bool value);
  int Version() const { return version; }
  void setVersion(int value);
  std::string Device() const;
  std::string DeviceName() const;
  bool ForcePush() const { return forcePush; }
  void setForcePush(bool value) { forcePush = value; }
  int UserGroup() const { return userGroup; }
  void setUserGroup(int value) { userGroup = value; }
  const std::string& InstallSource() const { return installSource; }
  void setInstallSource(const std::string& value) { installSource = value; }
  float TotalSessionDuration() const { return totalSessionDuration; }
  void setTotalSessionDuration(float value) { totalSessionDuration = value; }
  bool HasLapsedNotifsScheduled() const { return _hasLapsedNotifsScheduled; }
  void setHasLapsedNotifsScheduled(bool value) { _hasLapsedNotifsScheduled = value; }
  int saveCount() const { return _saveCount; }
  void setSaveCount(int value) { _saveCount = value; }
  int bailout() const { return _bailout; }
  void setBailout(int value) { _bailout = value; }
  int homeCount() const { return _homeCount; }
  void setHomeCount(int value) { _homeCount = value; }
  bool IsUnity() const { return isUnity; }
  /// None without a date text; a text that does not parse gives the earliest date.
  std::optional<engine::DateTime> LoyaltyStartDate() const;
  void sendEmail() const;
  /// The application version without its dots ("1.2.3" gives 123).
  static int applicationVersionNumber();

  // ---- Currencies -----------------------------------------------------------------------
  int Coins() const { return coins; }
  /// A decrease is counted in `collections.coinsSpent`.
  void setCoins(int value);
  int Tickets() const { return tickets; }
  /// An increase is counted in `totalEarn`, a decrease in `totalSpend`.
  void setTickets(int value);
  int Powerups() const { return powerups; }
  void setPowerups(int value);
  int Unlocks() const { return unlocks; }
  void setUnlocks(int value);
  int SpinTokens() const { return powerPlays; }
  void setSpinTokens(int value);
  /// Add at once, announce after `delay` seconds (when a reward animation arrives).
  void addCoinsDelayed(int amount, float delay);
  void addTicketsDelayed(int amount, float delay);
  void addPowerupsDelayed(int amount, float delay);
  void addUnlocksDelayed(int amount, float delay);
  void addCurrencyWithoutUpdate(UserInfoData currencyData, int amount);
  void notifyLowCoins(const std::string& message);
  void notifyLowTickets(const std::string& message);
  void checkLowResources();
  void notifyUpdate(UserInfoData data);

  // ---- Counters -------------------------------------------------------------------------
  int Logins() const { return logins; }
  void setLogins(int value);
  int Collects() const { return collects; }
  void setCollects(int value);
  int Purchases() const { return purchases; }
  void setPurchases(int value);
  int Plays() const { return plays; }
  void setPlays(int value) { plays = value; }
  int TotalSpend() const { return totalSpend; }
  void setTotalSpend(int value) { totalSpend = value; }
  int TotalEarn() const { return totalEarn; }
  void setTotalEarn(int value) { totalEarn = value; }
  bool firstSession() const { return logins == 1; }
  bool isPurchaser() const { return purchases > 0; }
  PurchaserStatus purchaserStatus() const;
  float winRatio() const;
  /// TICKETS reads "lastTicketPurchase", COINS "lastCoinPurchase"; any other item gives false.
  bool hasRecentlyPurchased(ItemType item) const;
  /// The same for one of the two keys: a date text whose characters 0-1 are the month and 3-4
  /// the day.
  bool hasRecentlyPurchasedKey(const std::string& key) const;

  // ---- Nested records -------------------------------------------------------------------
  void setCollections(Collections value);
  void setExtendedCollections(ExtendedCollections value);
  MultiplayerContext& multiplayerContext() { return multiStats; }
  AchievementManagerContext& AchievementStats() { return achievementStats; }
  LeaderboardGroupContext& LeaderboardGroup() { return leaderboards; }
  StampCollection& Stamps() { return stamps; }

  // ---- VIP tier and points --------------------------------------------------------------
  VIPTier VipTier() const { return vipTier; }
  void setVipTier(VIPTier tier);
  int VipPoints() const { return vipPoints; }
  /// Stores, announces VIP, then runs the tier-up chain with its popup.
  void setVipPoints(int points);
  void gainVipPoints(int amount);
  /// Fills an unset reset time for tiers above GOLD first.
  double VipReset();
  void setVipReset(double value) { vipReset = value; }
  engine::DateTime vipResetDateTime();
  float vipPointPercentage() const;
  int vipPointsTillNextTier() const;
  int vipPointsToMaintainTier() const;
  void checkVipTierUp(bool openTierUpPopup);

  // ---- Experience and levels ------------------------------------------------------------
  int Level() const { return level; }
  void setLevel(int value);
  int Experience() const { return experience; }
  /// Stores, runs the level-up chain, then announces EXPERIENCE.
  void setExperience(int value);
  int gainXp(int amount, bool allowMultiplier);
  int requiredXp() const;
  float experiencePercentage() const;
  void checkLevelUp(bool isLevelChain);
  int LevelChainStart = 0;
  bool CurrentLevelIsPartOfChain = false;
  int levelUpBonusCoins() const;
  int levelUpBonusPowerups() const;

  // ---- Hourly ticket bonus --------------------------------------------------------------
  int collectWaitMinutes() const;
  int collectBonusMax();
  void setCollectBonusMax(int value) { _collectBonusMax = value; }
  void updateMaxCollect();
  int getCollectIncreases();
  int fullCollectMinutes();
  double NextCollect();
  void setNextCollect(double value);
  double safeNextCollect() const { return nextCollect; }
  engine::DateTime nextCollectDateTime();
  engine::DateTime lastCollectDateTime();
  bool collectReady();
  float collectPercentage();
  int collectBonusAmount();
  engine::TimeSpan nextCollectTimeSpan();
  void collectBonus();
  void setFastCollectAsNextCollect(float percentage);
  void fixCollectTimeWizard(bool isHacker);

  // ---- Daily allowances -----------------------------------------------------------------
  bool videoCollectReady();
  int collectVideosLeft() const { return _collectVideosLeft; }
  void setCollectVideosLeft(int value);
  double nextVideoReset() const { return _nextVideoReset; }
  void setNextVideoReset(double value);
  engine::DateTime nextVideoResetDateTime() const;
  bool dailySpinAvailable();
  bool powerSpinPurchaseAvailable() const { return collections.powerSpinPurchasesAvailable > 0; }
  bool premiumSpinAvailable() const { return powerPlays > 0; }

  // ---- Cosmetics ------------------------------------------------------------------------
  // Each setter stores, announces and saves with an upload. The getters of the plain
  // selections first move a value left by earlier versions under its own preference key.
  /// 0 for an id missing from the avatar catalogue; the stored id is kept.
  int Avatar();
  void setAvatar(int id);
  collectibles::AvatarColor AvatarColor();
  void setAvatarColor(collectibles::AvatarColor color);
  collectibles::PremiumColor PremiumAvatarColor() const { return collections.premiumAvatarColor; }
  void setPremiumAvatarColor(collectibles::PremiumColor color);
  /// 0 for an index not below the daub catalogue's size; the stored index is kept.
  int Daubber();
  void setDaubber(int index);
  collectibles::DaubColor DaubColor();
  void setDaubColor(collectibles::DaubColor color);
  collectibles::PremiumColor PremiumDaubColor() const { return collections.premiumDaubColor; }
  void setPremiumDaubColor(collectibles::PremiumColor color);
  int Backer();
  void setBacker(int id);
  collectibles::BackerColor BackerColor();
  void setBackerColor(collectibles::BackerColor color);
  collectibles::PremiumColor PremiumBackerColor() const { return collections.premiumBackerColor; }
  void setPremiumBackerColor(collectibles::PremiumColor color);
  void gainAvatar(int avatarId);
  void removeAvatars(const std::vector<int>& avatarIds);
  void gainDaub(int daubId);
  void gainBacker(int backerId);
  void gainPremiumDaubColor(int daubId, collectibles::PremiumColor color);
  void gainPremiumAvatarColor(int avatarId, collectibles::PremiumColor color);

  // ---- Tags and flags -------------------------------------------------------------------
  std::vector<std::string>& Tags();
  bool hasTag(const std::string& tag);
  void addTag(const std::string& tag);
  void removeTag(const std::string& tag);
  std::vector<std::string>& ForcePushTypes();
  bool hasUserFlag(UserFlags flag) const;
  void addUserFlag(UserFlags flag);
  void removeUserFlag(UserFlags flag);
  bool hasPushNotifFlag(PushNotifFlags flag) const;
  void addPushNotifFlag(PushNotifFlags flag);
  void removePushNotifFlag(PushNotifFlags flag);
  void setTeam(Team teamToSet);
  int PossibleToSaveStoredStreak() const { return collections.streak; }
  void setPossibleToSaveStoredStreak(int value);
  bool HasStreakResetDecision() const { return collections.hasStreakResetDecision; }
  void setHasStreakResetDecision(bool value);

  // ---- Saving and restoring -------------------------------------------------------------
  /// Saves locally; a forced save, and every 100th unforced one, also uploads.
  void save(bool force);
  void saveToLocal();
  void saveToRemote();
  void convertPreSaveData();
  void convertPostRestoreData();
  /// Local restore, then remote; `onComplete` runs exactly once when both are done.
  void restore(std::function<void()> onComplete);
  void restoreRemote(std::function<void()> onComplete);
  void updateImportantStatsFrom(UserInfo& remoteStats);
  void forceRestoreFrom(UserInfo& remoteStats);
  void convertLegacyToVIP();
  /// True while uploads are held back because no verdict on the server's copy was reached.
  bool uploadsHeld() const;

  /// The profile's JSON as saved under "UserInfo" (name in its safe form).
  std::string toSavedJson() const;
  /// Reads a saved or server profile text over this one; an error text when it cannot be read.
  std::string readSavedJson(const std::string& text);

  // ---- Login finalisation ---------------------------------------------------------------
  void finalizeLogin();
  bool loggedIn() const { return _loggedIn; }
  bool _convertedVIP = false;
  bool _showVIPWelcome = false;

  /// The platform name sent to the game server.
  static constexpr const char* platform = "android";

 private:
  void announceLater(UserInfoData data, float delay);
  void takeForcePushKey(const std::string& key, UserInfo& remote);
  void mergeServerCopy(UserInfo& remote, const std::function<void()>& complete);

  int _collectBonusMax = -1;
  int _saveCount = 0;
  int _bailout = 0;
  int _homeCount = 0;
  int _collectVideosLeft = 5;
  double _nextVideoReset = 0;
  bool _loggedIn = false;
  /// No readable profile was found in the store at this start-up.
  bool _freshInstall = false;
  std::optional<std::vector<std::string>> _tags;
  std::optional<std::vector<std::string>> _forcePushTypes;
  /// Held by this profile only; delayed calls and server replies check it before touching the
  /// profile, so that one dropped by a restart is never reached.
  std::shared_ptr<bool> _alive;
};

}  // namespace com::ostrevan::data
