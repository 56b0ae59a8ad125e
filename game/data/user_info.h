#pragma once
// The player's profile: every persistent fact about the player, from start-up until the game
// restarts. Only what the shared records read so far is here; the profile fills in the rest.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::data {

struct Collections {
  std::vector<int> unlockedDaubs{0};
  std::vector<int> unlockedBackers{0, 1};
  int cardsWon = 0;
  int ftuxFlags = 0;
  int cardsPlayed = 0;
  int bingosWon = 0;
  bool rewardUpdate = false;
  double lastUpdatePromptDateTime = 0;
};

class UserInfo {
 public:
  enum class UserInfoData : int { ALL = 0, VIP = 15 };
  enum class PurchaserStatus : int {
    NONE = -1,
    NOT_A_PURCHASER = 0,
    PURCHASER = 1,
    SMALL_PURCHASER = 2,
    MINNOW = 3,
    WHALE = 4
  };
  static constexpr const char* platform = "android";

  static UserInfo& instance();
  /// Replaces the profile; none drops it so that the next use creates a fresh one.
  static void setInstance(std::unique_ptr<UserInfo> profile);

  std::string username;
  std::string email;
  bool optIn = false;
  VIPTier vipTier = VIPTier::BRONZE;
  int vipPoints = 0;
  double vipReset = 0;
  Collections collections;
  int level = 1;
  int userGroup = 0;
  int purchases = 0;
  std::string tags;

  /// The name, first giving a player without one a guest name.
  const std::string& Name();
  /// The device identifier; the device-identifier manager provides it.
  std::string Device() const;
  std::string DeviceName() const { return " - "; }
  std::vector<std::string>& Tags();
  void setVipTier(VIPTier tier) { vipTier = tier; }
  double VipReset() const { return vipReset; }
  void setVipReset(double unixMs) { vipReset = unixMs; }
  engine::DateTime vipResetDateTime();
  void notifyUpdate(UserInfoData) {}
  void save(bool force);

  int tickets = 0;
  long long coins = 0;
  int logins = 0;
  int experience = 0;

  // What a round reads and pays. The profile's own levels and boosts come with it.
  engine::Event<int> LevelUpEvent;
  int Coins() const { return static_cast<int>(coins); }
  void setCoins(int value) { coins = value; }
  int Tickets() const { return tickets; }
  void setTickets(int value) { tickets = value; }
  int Level() const { return level; }
  VIPTier VipTier() const { return vipTier; }
  bool firstSession() const { return logins == 1; }
  bool isPurchaser() const { return purchases > 0; }
  /// Bingos won per card played.
  float winRatio() const;
  /// Reads "lastTicketPurchase" or "lastCoinPurchase": a date text whose characters 0-1 are
  /// the month and 3-4 the day; recent means this month and fewer than 4 days ago.
  bool hasRecentlyPurchasedKey(const std::string& key) const;
  /// Adds experience and returns what was added.
  int gainXp(int amount, bool allowMultiplier);
  /// Restores the profile; `onComplete` runs once when done, whatever the outcome.
  void restore(std::function<void()> onComplete);
  /// Once per start-up, when the lobby starts.
  void finalizeLogin();
  bool loggedIn() const { return _loggedIn; }
  int saveCalls() const { return _saveCalls; }

 private:
  std::vector<std::string> _tags;
  bool _tagsSplit = false;
  int _saveCalls = 0;
  bool _loggedIn = false;
};

}  // namespace com::ostrevan::data
