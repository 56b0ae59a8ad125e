#pragma once
// The VIP tier model: the tier table (one VIPTierContext per tier, index = tier), the holder of
// that table (`VipManager`), the periodic maintenance check that drops a tier above GOLD whose
// points were not kept up, and the helpers that name, draw and step tiers (`VipExtensions`).
// The player's own tier, points and reset time live in the profile.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/data/vip_tier.h"
#include "game/shop/iap_reward_context.h"

namespace com::ostrevan::data {

class VIPTierContext {
 public:
  VIPTier tier() const { return _tier; }
  int resetDays() const { return _resetDays; }
  int levelUpTickets() const { return _levelUpTickets; }
  int dailySpinTicketBonus() const { return _dailySpinTicketBonus; }
  int dailySpinVipPoints() const { return _dailySpinVipPoints; }
  int pointMultiplier() const { return _pointMultiplier; }
  int vipPoints() const { return _vipPoints; }
  int maintainPoints() const { return _maintainPoints; }
  bool vipRoomAccess() const { return _vipRoomAccess; }
  bool mailboxGifts() const { return _mailboxGifts; }
  int levelUpVipPoints() const { return _levelUpVipPoints; }
  std::vector<shop::IAPRewardContext>& ticketIapBonus1() { return _ticketIapBonus1; }
  void setTicketIapBonus1(std::vector<shop::IAPRewardContext> v) { _ticketIapBonus1 = std::move(v); }
  std::vector<shop::IAPRewardContext>& ticketIapBonus2() { return _ticketIapBonus2; }
  void setTicketIapBonus2(std::vector<shop::IAPRewardContext> v) { _ticketIapBonus2 = std::move(v); }

  VIPTier _tier = VIPTier::BRONZE;
  int _resetDays = 0;
  int _levelUpTickets = 0;
  int _dailySpinTicketBonus = 0;
  int _dailySpinVipPoints = 0;
  int _pointMultiplier = 0;
  int _vipPoints = 0;
  int _maintainPoints = 0;
  bool _vipRoomAccess = false;
  bool _mailboxGifts = false;
  int _levelUpVipPoints = 0;
  std::vector<shop::IAPRewardContext> _ticketIapBonus1;
  std::vector<shop::IAPRewardContext> _ticketIapBonus2;

  template <class V>
  void fields(V& v) {
    v("_tier", _tier);
    v("_resetDays", _resetDays);
    v("_levelUpTickets", _levelUpTickets);
    v("_dailySpinTicketBonus", _dailySpinTicketBonus);
    v("_dailySpinVipPoints", _dailySpinVipPoints);
    v("_pointMultiplier", _pointMultiplier);
    v("_vipPoints", _vipPoints);
    v("_maintainPoints", _maintainPoints);
    v("_vipRoomAccess", _vipRoomAccess);
    v("_mailboxGifts", _mailboxGifts);
    v("_levelUpVipPoints", _levelUpVipPoints);
    v("_ticketIapBonus1", _ticketIapBonus1);
    v("_ticketIapBonus2", _ticketIapBonus2);
  }
};

/// The component that holds the tier table. One instance lives in the lobby scene and survives
/// scene loads; a newer one that wakes replaces the older, whose object is destroyed.
class VipManager : public engine::Component {
 public:
  using VIPTier = data::VIPTier;
  static constexpr int TIER_COUNT = 9;

  /// Holds the built-in tier table.
  VipManager();
  ~VipManager() override;

  /// The current instance; none before one has woken.
  static VipManager* instance();

  std::vector<VIPTierContext>& VIPTiers() { return _vipTiers; }

  /// Takes a tier table from the content manifest. It replaces the current table only when it
  /// is complete and sound: nine rows in tier order, a positive point requirement for every
  /// tier above BRONZE and positive reset days for every tier above GOLD. Otherwise the table
  /// stays as it is (an empty list changes nothing silently; a broken one is logged). Returns
  /// whether the table was replaced.
  bool init(std::vector<VIPTierContext> tierOverride);
  static bool isValidTierTable(const std::vector<VIPTierContext>& tiers, std::string* why = nullptr);

  /// The current UTC time is at or after the profile's VIP reset time.
  bool tierExpired() const;
  /// The maintenance check of a tier above GOLD whose reset time has come.
  void checkTierReset();

  /// A tier table `{"tiers": [...]}`; empty (with the reason) unless it is complete and sound.
  static std::vector<VIPTierContext> readTierTable(std::string_view jsonText, std::string* why = nullptr);
  /// The built-in table (data/vip_tiers.json).
  static std::vector<VIPTierContext> loadBuiltInTiers();
  /// The built-in table, read once.
  static const std::vector<VIPTierContext>& builtInTiers();

 protected:
  void awake() override;

 private:
  std::vector<VIPTierContext> _vipTiers;
};

namespace VipExtensions {
/// The row of the tier table (the VIP manager's, or the built-in one while there is none).
const VIPTierContext* getContext(VIPTier tier);
std::optional<std::string> toString(VIPTier tier);
std::optional<std::string> toSpriteTaggedString(VIPTier tier);
std::optional<std::string> toColorTaggedString(VIPTier tier);
std::optional<std::string> wrapStringInSprites(VIPTier tier, const std::string& text);
std::optional<std::string> wrapStringInVipFont(VIPTier tier, const std::string& text);
/// Which of the five badge pictures a tier uses; none outside BRONZE..BLACK_PLUS.
std::optional<int> getSpriteIndex(VIPTier tier);
/// tier + 1, except that BLACK gives BLACK: points never lead past BLACK.
VIPTier nextTier(VIPTier tier);
/// tier - 1, except that BRONZE gives BRONZE.
VIPTier previousTier(VIPTier tier);
}  // namespace VipExtensions

}  // namespace com::ostrevan::data
