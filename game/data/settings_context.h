/*
 * Stores the tuning values in public underscored members, whose initialisers are the defaults, and
 * hands them to readers through const accessors. Loading starts from a default object and reads
 * the JSON text into it, with fields() tying each member to its key. Chest amounts are drawn per
 * call and level-up amounts are computed in code, so neither is stored in the table. An instance
 * is an ordinary value: changing one copy does not affect another.
 */
#pragma once
// The game's tuning table: odds of chest rewards, stamps and stamp colours, coin costs of premium
// colours, the weights with which simulated players get colours, categories and VIP tiers, the
// awardometer payouts and avatar trade-in amounts, plus a few reward amounts drawn on demand.
// The constructor holds the defaults; the game's own table is data/settings.json.

#include <optional>
#include <string>
#include <vector>

#include "game/collectibles/reward_chest_context.h"
#include "game/progression/daily_spin_wheel_context.h"

namespace com::ostrevan::data {

// A forward declaration is enough because the class is only taken by reference here; the source
// file includes its definition.
class LocationContext;

class SettingsContext {
 public:
  // The list accessors return references into this object, so they last only as long as it does.
  // Keep the result of loadBuiltIn in a variable before taking one.
  const std::vector<float>& chestOdds() const { return _chestOdds; }
  const std::vector<float>& chestEpicOdds() const { return _chestEpicOdds; }
  const std::vector<float>& awardometerOdds() const { return _awardometerOdds; }
  const std::vector<float>& chestPowerupOdds() const { return _chestPowerupOdds; }
  const std::vector<float>& chestKeyOdds() const { return _chestKeyOdds; }
  const std::vector<int>& stampCompletionAmounts() const { return _stampCompletionAmounts; }
  const std::vector<int>& tutorialStampCompletionAmounts() const { return _tutorialStampCompletionAmounts; }
  const std::vector<float>& stampOdds() const { return _stampOdds; }
  const std::vector<float>& stampColorOdds() const { return _stampColorOdds; }
  // Replaces the whole list without checking its length or sum. A reference from stampColorOdds()
  // then shows the new values, but iterators and pointers to the old elements are no longer valid.
  void setStampColorOdds(std::vector<float> odds) { _stampColorOdds = std::move(odds); }
  const std::vector<float>& epicStampColorOdds() const { return _epicStampColorOdds; }
  void setEpicStampColorOdds(std::vector<float> odds) { _epicStampColorOdds = std::move(odds); }
  // Empty unless the table supplies wheels, so check before indexing.
  const std::vector<progression::DailySpinWheelContext>& dailySpinWheelContexts() const {
    return _dailySpinWheelContexts;
  }
  int teamSwitchCost() const { return _teamSwitchCost; }
  const std::vector<int>& avatarColorCosts() const { return _avatarColorCosts; }
  const std::vector<int>& daubColorCosts() const { return _daubColorCosts; }
  const std::vector<int>& backerColorCosts() const { return _backerColorCosts; }
  const std::vector<int>& daubColorWeights() const { return _daubColorWeights; }
  const std::vector<int>& backerColorWeights() const { return _backerColorWeights; }
  // Unlike the daub and backer weights, this list has no default entries, so it can be empty.
  const std::vector<float>& avatarColorWeights() const { return _avatarColorWeights; }
  const std::vector<float>& contentCategoryWeights() const { return _contentCategoryWeights; }
  const std::vector<float>& vipTierBotWeights() const { return _vipTierBotWeights; }
  int ticketsPerAwardometer() const { return _ticketsPerAwardometer; }
  int coinsPerAwardometer() const { return _coinsPerAwardometer; }
  int awardometerBonusBoostTime() const { return _awardometerBonusBoostTime; }
  const std::vector<int>& commonAvatarTradeAmounts() const { return _commonAvatarTradeAmounts; }
  const std::vector<int>& rareAvatarTradeAmounts() const { return _rareAvatarTradeAmounts; }
  const std::vector<int>& epicAvatarTradeAmounts() const { return _epicAvatarTradeAmounts; }
  // Holds nothing by default; test it before dereferencing.
  const std::optional<collectibles::RewardChestContext>& avatarTradeRewardContext() const {
    return _avatarTradeRewardContext;
  }

  // Amounts drawn anew on every call from the engine's generator.
  /// 200 to 299.
  int chestCoinOdds() const;
  /// 50 to 99.
  int chestSecondaryCoinOdds() const;
  /// 1 to the room's first card ticket cost; 0 when that cost is missing or not positive.
  int chestTicketOddsByLocation(const LocationContext& location) const;
  /// 10 x xpPerDaub to 20 x xpPerDaub - 1; 0 when the room gives no experience per daub.
  int chestXpOddsByLocation(const LocationContext& location) const;
  // Integer division adds one ticket every five levels: levels 0 to 4 give 5, levels 5 to 9 give
  // 6, and level 23 gives 4 + 5 = 9. Being static, it needs no loaded table.
  static int levelUpTicketsSpecifiedLevel(int level) { return level / 5 + 5; }
  /// The level-up tickets for the player's current level.
  int levelUpTickets() const;
  // A constant in code, not a member listed in fields(), so the JSON table cannot change it.
  int levelUpCoins() const { return 2000; }

  /// The game's table (data/settings.json); the defaults where it is missing or unreadable.
  static SettingsContext loadBuiltIn();

  // The float odds lists from here to the epic stamp colours each add up to 1, so raising one
  // entry means lowering others to keep that total. The last chest entry is 0.
  std::vector<float> _chestOdds{0.19f, 0.14f, 0.14f, 0.11f, 0.1f, 0.1f, 0.1f, 0.12f, 0.0f};
  std::vector<float> _chestEpicOdds{0.19f, 0.14f, 0.14f, 0.11f, 0.1f, 0.1f, 0.1f, 0.12f, 0.0f};
  std::vector<float> _awardometerOdds{0.3f, 0.2f, 0.5f};
  std::vector<float> _chestPowerupOdds{0.55f, 0.3f, 0.15f};
  std::vector<float> _chestKeyOdds{0.75f, 0.25f};
  // Eight entries, as in the tutorial list below. The tutorial lowers the first five to 1 and
  // keeps the last three at 3, 2, 1.
  std::vector<int> _stampCompletionAmounts{25, 20, 15, 10, 5, 3, 2, 1};
  std::vector<int> _tutorialStampCompletionAmounts{1, 1, 1, 1, 1, 3, 2, 1};
  std::vector<float> _stampOdds{0.9259f, 0.0741f};
  std::vector<float> _stampColorOdds{0.3334f, 0.2666f, 0.2f, 0.1334f, 0.0666f};
  std::vector<float> _epicStampColorOdds{0.5f, 0.3334f, 0.1666f};
  std::vector<progression::DailySpinWheelContext> _dailySpinWheelContexts;
  int _teamSwitchCost = 0;
  std::vector<int> _avatarColorCosts{2000,  1,     1000,  1000,  1000,  1000,  1000,  2000,  25000, 50000,
                                     5000,  20000, 5000,  15000, 15000, 15000, 30000, 30000, 25000, 10000};
  // The same twenty defaults as the avatar costs, but a separate list, so a change to one does not
  // carry over.
  std::vector<int> _daubColorCosts{2000,  1,     1000,  1000,  1000,  1000,  1000,  2000,  25000, 50000,
                                   5000,  20000, 5000,  15000, 15000, 15000, 30000, 30000, 25000, 10000};
  // Starts with the same twenty costs as the avatar list and adds two more entries of 10000.
  std::vector<int> _backerColorCosts{2000,  1,     1000,  1000,  1000,  1000,  1000,  2000,  25000, 50000, 5000,
                                     20000, 5000,  15000, 15000, 15000, 30000, 30000, 25000, 10000, 10000, 10000};
  // Whole-number weights that total 1530, not fractions of 1. They run roughly against the costs
  // above: the entry costing 1 weighs 250, and the one costing 50000 weighs 10.
  std::vector<int> _daubColorWeights{100, 250, 150, 150, 150, 150, 150, 100, 20, 10,
                                     50,  25,  50,  30,  30,  30,  15,  15,  20, 35};
  // Differs from the daub weights only in its first entry, 1000 instead of 100, which makes up
  // 1000 of a total of 2430.
  std::vector<int> _backerColorWeights{1000, 250, 150, 150, 150, 150, 150, 100, 20, 10,
                                       50,   25,  50,  30,  30,  30,  15,  15,  20, 35};
  std::vector<float> _avatarColorWeights;
  // Five equal weights, so no category is favoured by default. They total 5, not 1, unlike the VIP
  // tier weights below.
  std::vector<float> _contentCategoryWeights{1, 1, 1, 1, 1};
  // Nine weights that add up to 1 and fall steadily, from 0.22 for the first to 0.01 for the last.
  std::vector<float> _vipTierBotWeights{0.22f, 0.2f, 0.18f, 0.15f, 0.1f, 0.07f, 0.05f, 0.02f, 0.01f};
  int _ticketsPerAwardometer = 5;
  int _coinsPerAwardometer = 1000;
  int _awardometerBonusBoostTime = 0;
  // Three entries per list, and the default amount falls from 6 for common to 3 for rare and 1 for
  // epic.
  std::vector<int> _commonAvatarTradeAmounts{6, 6, 6};
  std::vector<int> _rareAvatarTradeAmounts{3, 3, 3};
  std::vector<int> _epicAvatarTradeAmounts{1, 1, 1};
  std::optional<collectibles::RewardChestContext> _avatarTradeRewardContext;

  // Pairs each member with its key in the table. The keys carry the leading underscore and must
  // match the JSON exactly, so renaming one cuts it off from existing tables. A new tunable member
  // needs a line here as well as an initialiser, otherwise it keeps its default whatever the table
  // says.
  template <class V>
  void fields(V& v) {
    v("_chestOdds", _chestOdds);
    v("_chestEpicOdds", _chestEpicOdds);
    v("_awardometerOdds", _awardometerOdds);
    v("_chestPowerupOdds", _chestPowerupOdds);
    v("_chestKeyOdds", _chestKeyOdds);
    v("_stampCompletionAmounts", _stampCompletionAmounts);
    v("_tutorialStampCompletionAmounts", _tutorialStampCompletionAmounts);
    v("_stampOdds", _stampOdds);
    v("_stampColorOdds", _stampColorOdds);
    v("_epicStampColorOdds", _epicStampColorOdds);
    v("_dailySpinWheelContexts", _dailySpinWheelContexts);
    v("_teamSwitchCost", _teamSwitchCost);
    v("_avatarColorCosts", _avatarColorCosts);
    v("_daubColorCosts", _daubColorCosts);
    v("_backerColorCosts", _backerColorCosts);
    v("_daubColorWeights", _daubColorWeights);
    v("_backerColorWeights", _backerColorWeights);
    v("_avatarColorWeights", _avatarColorWeights);
    v("_contentCategoryWeights", _contentCategoryWeights);
    v("_vipTierBotWeights", _vipTierBotWeights);
    v("_ticketsPerAwardometer", _ticketsPerAwardometer);
    v("_coinsPerAwardometer", _coinsPerAwardometer);
    v("_awardometerBonusBoostTime", _awardometerBonusBoostTime);
    v("_commonAvatarTradeAmounts", _commonAvatarTradeAmounts);
    v("_rareAvatarTradeAmounts", _rareAvatarTradeAmounts);
    v("_epicAvatarTradeAmounts", _epicAvatarTradeAmounts);
    v("_avatarTradeRewardContext", _avatarTradeRewardContext);
  }
};

}  // namespace com::ostrevan::data
