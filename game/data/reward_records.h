#pragma once
// Rewards. Every feature that grants something describes it as a RewardContext: one kind of item
// (ItemType) and one number (an amount, a boost's minutes or a cosmetic's id), with a display tag
// and, for live-event currency, the event and the currency slot. The helpers merge lists of
// rewards and label them for the screen.

#include <map>
#include <string>
#include <vector>

#include "game/collectibles/content_category.h"
#include "game/events/event_type.h"
#include "game/progression/boost_manager.h"

namespace com::ostrevan::data {

enum class ItemType : int {
  NONE = -1,
  TICKETS = 0,
  COINS = 1,
  POWERUPS = 2,
  KEYS = 3,
  SPIN_TOKENS = 4,
  AVATAR = 5,
  DOUBLE_XP = 6,
  FAST_COLLECT = 7,
  AUTO_DAUB = 8,
  UNLIMITED_POWERUPS = 9,
  DAUB_HINT = 10,
  EXTRA_BALL = 11,
  DAUB_SECURITY = 12,
  FAST_POWERUPS = 13,
  EXTRA_COINS = 14,
  VIP_POINTS = 15,
  DAUB = 16,
  XP = 17,
  EVENT_CURRENCY = 18,
  BACKER = 19,
  EXTRA_BUDDY_POINTS = 20,
};

class RewardContext {
 public:
  RewardContext() = default;
  RewardContext(ItemType type, int value, std::string tag = {});
  /// A reward of live-event currency: `value` of the event's currency `eventCurrencyIndex`.
  RewardContext(events::EventType eventType, int eventCurrencyIndex, int value, std::string tag = {});

  ItemType type() const { return _type; }
  void setType(ItemType type) { _type = type; }
  int value() const { return _value; }
  void setValue(int value) { _value = value; }
  const std::string& tag() const { return _tag; }
  void setTag(std::string tag) { _tag = std::move(tag); }
  events::EventType eventType() const { return _eventType; }
  int eventCurrencyIndex() const { return _eventCurrencyIndex; }

  /// Gives a reward without a tag its default label: "#id" for a cosmetic the catalogue holds,
  /// the item's display title for every other kind. A tag already set is never replaced.
  void setDefaultTagIfNone();

  bool operator==(const RewardContext&) const = default;

  template <class V>
  void fields(V& v) {
    v("_type", _type);
    v("_value", _value);
    v("_tag", _tag);
    v("_eventType", _eventType);
    v("_eventCurrencyIndex", _eventCurrencyIndex);
  }

 protected:
  ItemType _type = ItemType::TICKETS;
  int _value = 0;
  std::string _tag;
  events::EventType _eventType = events::EventType::Tycoon;
  int _eventCurrencyIndex = 0;
};

namespace RewardContextExtensions {
/// False for the plain currencies, cosmetics, VIP points and experience; true for everything
/// else (the boosts, event currency and NONE).
bool isAnExtraCurrency(ItemType type);
/// Sums rewards of the same kind into a new list, in input order. Cosmetics stay separate (the
/// input records themselves); every other kind is summed into a copy of its first reward. Event
/// currency is summed only with the same event and currency slot, so currencies of different
/// events never add up.
std::vector<RewardContext> mergeDuplicates(const std::vector<RewardContext>& rewards);
/// The amount text: a duration for boosts, a number with comma thousands for amounts, empty for
/// cosmetics, event currency and unknown kinds.
std::string toDenominationString(ItemType type, int amount);
std::string toDenominationString(const RewardContext& reward);
}  // namespace RewardContextExtensions

namespace ItemTypeExtensions {
/// The inline sprite tag of the item's small icon, or empty when it has none.
std::string toTaggedSprite(ItemType type);
std::string toCurrencyString(ItemType type);
/// The item's title; for cosmetics the category's label.
std::string toItemDisplayTitle(ItemType type, collectibles::ContentCategory category = collectibles::ContentCategory::NONE);
/// The boost a boost reward grants. The cash boost is EXTRA_COINS here and EXTRA_CASH among the
/// boosts. A kind that grants no boost gives INVALID and is logged.
progression::BoostManager::BoostType toBoostType(ItemType type);
/// The reward kind of a boost; NONE for a boost no reward grants (ACHIEVEMENT_RESET, EXTRA_LUCK).
ItemType fromBoostType(progression::BoostManager::BoostType type);
}  // namespace ItemTypeExtensions

/// Rewards keyed by item kind, saved as parallel `_keys` and `_values` arrays in key order.
class ItemTypeRewardContextDictionary {
 public:
  std::map<ItemType, RewardContext>& items() { return _items; }
  const std::map<ItemType, RewardContext>& items() const { return _items; }

  template <class V>
  void fields(V& v) {
    v("_keys", _keys);
    v("_values", _values);
  }
  void onBeforeSerialize();
  void onAfterDeserialize();

 private:
  std::map<ItemType, RewardContext> _items;
  std::vector<ItemType> _keys;
  std::vector<RewardContext> _values;
};

}  // namespace com::ostrevan::data
