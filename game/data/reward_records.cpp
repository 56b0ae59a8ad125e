/*
 * Builds, merges and labels rewards, and converts between item kinds and boost kinds. Labels come
 * from one table indexed by the ItemType number, while boosts are matched through a separate list
 * of pairs read in both directions. A reward without a tag gets its label from the content
 * catalogue or from that table. The dictionary at the end copies its map into two arrays before
 * saving and rebuilds the map from them after loading, so code works on the map and the arrays
 * matter only around a save or load.
 */
#include "game/data/reward_records.h"

#include "game/content/download_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

using progression::BoostManager;
using ui::Utils;

RewardContext::RewardContext(ItemType type, int value, std::string tag)
    : _type(type), _value(value), _tag(std::move(tag)) {}

// Sets the event and currency slot along with the amount. The other constructor leaves them at
// Tycoon and slot 0, and mergeDuplicates compares both for event currency, so build event rewards
// here.
RewardContext::RewardContext(events::EventType eventType, int eventCurrencyIndex, int value, std::string tag)
    : _type(ItemType::EVENT_CURRENCY),
      _value(value),
      _tag(std::move(tag)),
      _eventType(eventType),
      _eventCurrencyIndex(eventCurrencyIndex) {}

void RewardContext::setDefaultTagIfNone() {
  if (!_tag.empty()) return;
  auto* catalogue = content::DownloadManager::instance();
  switch (_type) {
    case ItemType::BACKER:
    case ItemType::DAUB:
    case ItemType::AVATAR: {
      // Without a catalogue the tag stays empty, so a later call can still fill it in.
      if (!catalogue) return;
      // For cosmetics the value is an id to look up, not an amount; an id the catalogue does not
      // hold leaves the tag empty.
      auto item = catalogue->getContentContextByType(_type, _value);
      if (item) _tag = "#" + std::to_string(item->id());
      return;
    }
    default:
      // Cosmetics have returned by now, so the category is not consulted and NONE is enough.
      _tag = ItemTypeExtensions::toItemDisplayTitle(_type, collectibles::ContentCategory::NONE);
      return;
  }
}

// Lists the plain kinds and lets the rest fall through, so a kind newly added to ItemType counts
// as extra until it is named here.
bool RewardContextExtensions::isAnExtraCurrency(ItemType type) {
  switch (type) {
    case ItemType::TICKETS:
    case ItemType::COINS:
    case ItemType::POWERUPS:
    case ItemType::KEYS:
    case ItemType::SPIN_TOKENS:
    case ItemType::AVATAR:
    case ItemType::VIP_POINTS:
    case ItemType::DAUB:
    case ItemType::XP:
    case ItemType::BACKER:
      return false;
    default:
      return true;
  }
}

// Scans the result list for each reward, which keeps the order of first appearance. Coins 100,
// tickets 5, coins 50 gives coins 150, tickets 5. The merged entry keeps the tag of its first
// reward; later tags are dropped.
std::vector<RewardContext> RewardContextExtensions::mergeDuplicates(const std::vector<RewardContext>& rewards) {
  std::vector<RewardContext> result;
  for (const auto& reward : rewards) {
    const ItemType t = reward.type();
    // A cosmetic's value is an id, so adding two of them would name a different item.
    if (t == ItemType::AVATAR || t == ItemType::DAUB || t == ItemType::BACKER) {
      result.push_back(reward);
      continue;
    }
    // Points into result and is used before the next push_back, which could move the elements and
    // leave it dangling.
    RewardContext* same = nullptr;
    for (auto& r : result) {
      if (r.type() != t) continue;
      if (t == ItemType::EVENT_CURRENCY &&
          (r.eventType() != reward.eventType() || r.eventCurrencyIndex() != reward.eventCurrencyIndex()))
        continue;
      same = &r;
      break;
    }
    if (same)
      same->setValue(same->value() + reward.value());
    else
      result.push_back(reward);
  }
  return result;
}

namespace {
// Relies on the numbering of ItemType: 6 (DOUBLE_XP) to 14 (EXTRA_COINS) must stay an unbroken run
// of boosts. EXTRA_BUDDY_POINTS is 20, outside the run, and is tested by itself.
bool isBoost(ItemType type) {
  return (type >= ItemType::DOUBLE_XP && type <= ItemType::EXTRA_COINS) || type == ItemType::EXTRA_BUDDY_POINTS;
}
}  // namespace

std::string RewardContextExtensions::toDenominationString(ItemType type, int amount) {
  // A boost's amount is its duration in minutes, so it must be handled before the switch, whose
  // default would return an empty text.
  if (isBoost(type)) return Utils::convertMinutesString(amount, false);
  switch (type) {
    case ItemType::TICKETS:
    case ItemType::COINS:
    case ItemType::POWERUPS:
    case ItemType::KEYS:
    case ItemType::SPIN_TOKENS:
    case ItemType::VIP_POINTS:
    case ItemType::XP:
      return Utils::groupThousands(amount);
    default:
      return {};
  }
}

std::string RewardContextExtensions::toDenominationString(const RewardContext& reward) {
  return toDenominationString(reward.type(), reward.value());
}

namespace {
struct ItemTexts {
  const char* sprite;
  const char* currency;
  const char* title;
};

// The row position is the ItemType number, so rows must follow the enum's order without gaps:
// EXTRA_COINS is 14 and reads the fifteenth row. A new kind needs its row at the matching place.
const ItemTexts* textsOf(ItemType type) {
  static const ItemTexts table[] = {
      {"ticket_small", "Tickets", "TICKETS"},                                // TICKETS
      {"coin_small", "Coins", "COINS"},                                      // COINS
      {"powerup_small", "Powerups", "POWERUPS"},                             // POWERUPS
      {"key_small", "Keys", "KEYS"},                                         // KEYS
      {"", "", "SPIN"},                                                      // SPIN_TOKENS
      {"", "", ""},                                                          // AVATAR
      {"double_xp_small", "Double XP", "BOOSTER"},                           // DOUBLE_XP
      {"fast_collect_small", "Fast Collect", "BOOSTER"},                     // FAST_COLLECT
      {"auto_daub_small", "Auto Daub", "BOOSTER"},                           // AUTO_DAUB
      {"unlimited_powerups_small", "Unlimited Powerups", "BOOSTER"},         // UNLIMITED_POWERUPS
      {"daub_hint_small", "Daub Hint", "BOOSTER"},                           // DAUB_HINT
      {"extra_ball_small", "Extra Ball", "BOOSTER"},                         // EXTRA_BALL
      {"daub_security_small", "Daub Security", "BOOSTER"},                   // DAUB_SECURITY
      {"fast_powerups_small", "Fast Powerups", "BOOSTER"},                   // FAST_POWERUPS
      {"extra_cash_small", "Extra Coins", "BOOSTER"},                        // EXTRA_COINS
      {"vip_small", "Vip Points", "VIP POINTS"},                             // VIP_POINTS
      {"", "", ""},                                                          // DAUB
      {"xp_small", "XP", "XP"},                                              // XP
      {"", "Event Item", "EVENT ITEM"},                                      // EVENT_CURRENCY
      {"", "", ""},                                                          // BACKER
      {"extra_buddypoints_small", "Extra Buddy Points", "BOOSTER"},          // EXTRA_BUDDY_POINTS
  };
  const int i = static_cast<int>(type);
  // NONE is -1 and stops here, as does a number past the last row; callers turn the null into an
  // empty text.
  if (i < 0 || i >= static_cast<int>(std::size(table))) return nullptr;
  return &table[i];
}
}  // namespace

std::string ItemTypeExtensions::toTaggedSprite(ItemType type) {
  const ItemTexts* t = textsOf(type);
  // Event currency and spin tokens have a row but no sprite name, so the first character is tested
  // as well as the pointer.
  if (!t || !*t->sprite) return {};
  return std::string("<sprite=\"common\" name=\"") + t->sprite + "\">";
}

std::string ItemTypeExtensions::toCurrencyString(ItemType type) {
  const ItemTexts* t = textsOf(type);
  return t ? t->currency : "";
}

std::string ItemTypeExtensions::toItemDisplayTitle(ItemType type, collectibles::ContentCategory category) {
  // The table's title for cosmetics is blank; their label depends on the category passed in.
  if (type == ItemType::AVATAR || type == ItemType::DAUB || type == ItemType::BACKER)
    return collectibles::ContentCategoryExtensions::toTaggedCategoryString(category);
  const ItemTexts* t = textsOf(type);
  return t ? t->title : "";
}

namespace {
struct BoostPair {
  ItemType item;
  BoostManager::BoostType boost;
};
// Item kinds and boost kinds are numbered differently; this is the one place that pairs them.
constexpr BoostPair kBoostPairs[] = {
    {ItemType::DOUBLE_XP, BoostManager::BoostType::DOUBLE_XP},
    {ItemType::FAST_COLLECT, BoostManager::BoostType::FAST_COLLECT},
    {ItemType::AUTO_DAUB, BoostManager::BoostType::AUTO_DAUB},
    {ItemType::UNLIMITED_POWERUPS, BoostManager::BoostType::UNLIMITED_POWERUPS},
    {ItemType::DAUB_HINT, BoostManager::BoostType::DAUB_HINT},
    {ItemType::EXTRA_BALL, BoostManager::BoostType::EXTRA_BALL},
    {ItemType::DAUB_SECURITY, BoostManager::BoostType::DAUB_SECURITY},
    {ItemType::FAST_POWERUPS, BoostManager::BoostType::FAST_POWERUPS},
    {ItemType::EXTRA_COINS, BoostManager::BoostType::EXTRA_CASH},
    {ItemType::EXTRA_BUDDY_POINTS, BoostManager::BoostType::EXTRA_BUDDY_POINTS},
};
}  // namespace

// A linear search of the pairs. Callers must be ready for INVALID, which is what a plain currency
// such as COINS yields.
BoostManager::BoostType ItemTypeExtensions::toBoostType(ItemType type) {
  for (const auto& p : kBoostPairs)
    if (p.item == type) return p.boost;
  Utils::logError("A reward of item type ", static_cast<int>(type), " grants no boost; it is refused.");
  return BoostManager::BoostType::INVALID;
}

// Searches the same pairs the other way round, so a boost added to the list works in both
// directions. A miss is not logged here.
ItemType ItemTypeExtensions::fromBoostType(BoostManager::BoostType type) {
  for (const auto& p : kBoostPairs)
    if (p.boost == type) return p.item;
  return ItemType::NONE;
}

void ItemTypeRewardContextDictionary::onBeforeSerialize() {
  // The arrays still hold the previous save or load; without clearing, a second save would append
  // every entry again.
  _keys.clear();
  _values.clear();
  for (const auto& [k, v] : _items) {
    _keys.push_back(k);
    _values.push_back(v);
  }
}

void ItemTypeRewardContextDictionary::onAfterDeserialize() {
  _items.clear();
  // Arrays of unequal length are cut to the shorter one: three keys and two values restore two
  // entries. If a key occurs twice, emplace keeps the first.
  const std::size_t n = std::min(_keys.size(), _values.size());
  for (std::size_t i = 0; i < n; ++i) _items.emplace(_keys[i], _values[i]);
}

}  // namespace com::ostrevan::data
