/*
 * Keeps the VIP tier table in use, settles the profile's tier when its period ends, and turns
 * tiers into rows, names and rich-text tags. The manager starts with a copy of the built-in table,
 * and init can replace it as a whole after validation. Rows are found by using the tier number as
 * index, which is why validation insists on their order. Lookups go through the current manager
 * and fall back to the built-in table while there is none.
 */
#include "game/data/vip_manager.h"

#include "engine/core/game_object.h"
#include "game/analytics/event_logger.h"
#include "game/data/builtin_files.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::data {

using engine::DateTime;
using ui::Utils;

namespace {
VipManager* g_instance = nullptr;

// Wrapper that gives the JSON reader the top-level "tiers" key.
struct TierTable {
  std::vector<VIPTierContext> tiers;
  template <class V>
  void fields(V& v) {
    v("tiers", tiers);
  }
};
}  // namespace

VipManager::VipManager() : _vipTiers(builtInTiers()) {}

// The older instance's object is destroyed before the pointer moves to this one, so a destructor
// that runs at once cannot clear the new value.
void VipManager::awake() {
  if (g_instance && g_instance != this && g_instance->gameObject()) engine::destroy(g_instance->gameObject());
  g_instance = this;
  if (gameObject()) engine::dontDestroyOnLoad(gameObject());
}

VipManager::~VipManager() {
  // An older manager may be destroyed after a newer one has taken over; the test keeps it from
  // clearing the newer pointer.
  if (g_instance == this) g_instance = nullptr;
}

VipManager* VipManager::instance() { return g_instance; }

bool VipManager::isValidTierTable(const std::vector<VIPTierContext>& tiers, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (tiers.size() != static_cast<std::size_t>(TIER_COUNT)) return fail("the table does not have nine rows");
  for (int i = 0; i < TIER_COUNT; ++i) {
    const auto& row = tiers[static_cast<std::size_t>(i)];
    const std::string name = VipExtensions::toString(static_cast<VIPTier>(i)).value_or("?");
    if (row.tier() != static_cast<VIPTier>(i)) return fail("row " + std::to_string(i) + " is not " + name);
    // BRONZE is exempt because it is the lowest tier and needs no points to reach.
    if (i > static_cast<int>(VIPTier::BRONZE) && row.vipPoints() <= 0)
      return fail(name + " has no positive point requirement");
    // checkTierReset adds these days to the current time for tiers above GOLD; with zero days the
    // new period would be over as soon as it began.
    if (i > static_cast<int>(VIPTier::GOLD) && row.resetDays() <= 0)
      return fail(name + " has no positive reset days");
  }
  return true;
}

bool VipManager::init(std::vector<VIPTierContext> tierOverride) {
  if (tierOverride.empty()) return false;
  std::string why;
  if (!isValidTierTable(tierOverride, &why)) {
    Utils::logError("VIP tier table from the server ignored: ", why);
    return false;
  }
  // Assigned only after validation, so a rejected table leaves the current rows untouched. Row
  // pointers obtained from getContext before this point must not be used afterwards.
  _vipTiers = std::move(tierOverride);
  return true;
}

bool VipManager::tierExpired() const {
  return DateTime::utcNow().ticks >= UserInfo::instance().vipResetDateTime().ticks;
}

// Ends one period: a tier short of its maintain points drops one step, and the points restart at 0
// either way. RUBY with too few points becomes SAPPHIRE with a new period, while SAPPHIRE becomes
// GOLD, which has none. The new period counts from now, not from the old reset time, so a long
// absence costs one tier, not several.
void VipManager::checkTierReset() {
  UserInfo& profile = UserInfo::instance();
  const VIPTier held = profile.vipTier;
  if (held <= VIPTier::GOLD || !tierExpired()) return;
  const VIPTierContext* row = VipExtensions::getContext(held);
  if (!row) return;
  // Taken from the tier held before any drop, so a player who falls from RUBY to SAPPHIRE gets
  // RUBY's number of days.
  const int resetDays = row->resetDays();
  if (profile.vipPoints < row->maintainPoints()) profile.setVipTier(VipExtensions::previousTier(held));
  profile.vipPoints = 0;
  // Reads the tier again, because the drop above may have brought it down to GOLD.
  if (profile.vipTier > VIPTier::GOLD) {
    profile.setVipReset(Utils::ConvertToUnixTimestamp(DateTime::utcNow()) +
                        static_cast<double>(resetDays) * 24.0 * 60.0 * 60.0 * 1000.0);
  } else {
    profile.setVipReset(0);
  }
  profile.notifyUpdate(UserInfo::UserInfoData::VIP);
  analytics::EventLogger::instance().logVipTierReset(profile.vipTier);
  profile.save(true);
}

// An empty result can stand for failure because a valid table has nine rows.
std::vector<VIPTierContext> VipManager::readTierTable(std::string_view jsonText, std::string* why) {
  auto table = platform::json::read<TierTable>(jsonText);
  if (!table) {
    if (why) *why = table.error;
    return {};
  }
  if (!isValidTierTable(table->tiers, why)) return {};
  return table->tiers;
}

std::vector<VIPTierContext> VipManager::loadBuiltInTiers() {
  auto text = builtinFile("vip_tiers.json");
  // Stays the logged reason when there is no text at all; readTierTable overwrites it when it
  // rejects the content.
  std::string why = "missing";
  auto tiers = text ? readTierTable(*text, &why) : std::vector<VIPTierContext>{};
  if (tiers.empty()) Utils::logError("Built-in VIP tier table unusable: ", why);
  return tiers;
}

const std::vector<VIPTierContext>& VipManager::builtInTiers() {
  // Loaded on the first call and kept, a failed load included: an empty table is not retried.
  static const std::vector<VIPTierContext> tiers = loadBuiltInTiers();
  return tiers;
}

namespace {
// Guards the array lookups below: NONE is -1 and would turn into a huge index in idx.
bool inRange(VIPTier tier) { return tier >= VIPTier::BRONZE && tier <= VIPTier::BLACK_PLUS; }
// The three arrays are indexed by tier number, so their order must follow the enum. Names and
// materials differ in the last entry, "Black+" against "Black Plus".
const char* const kNames[] = {"Bronze", "Silver", "Gold", "Sapphire", "Ruby", "Emerald", "Diamond", "Black", "Black+"};
const char* const kSprites[] = {"vip_bronze", "vip_silver", "vip_gold",  "vip_sapphire",  "vip_ruby",
                                "vip_emerald", "vip_diamond", "vip_black", "vip_black_plus"};
const char* const kMaterials[] = {"Bronze",  "Silver",  "Gold",  "Sapphire",  "Ruby",
                                  "Emerald", "Diamond", "Black", "Black Plus"};
std::size_t idx(VIPTier tier) { return static_cast<std::size_t>(tier); }
}  // namespace

const VIPTierContext* VipExtensions::getContext(VIPTier tier) {
  const auto& table = VipManager::instance() ? VipManager::instance()->VIPTiers() : VipManager::builtInTiers();
  const int i = static_cast<int>(tier);
  // The limit is the table's real size, since the built-in table is empty when it could not be
  // loaded. Callers have to handle the null result.
  if (i < 0 || static_cast<std::size_t>(i) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(i)];
}

std::optional<std::string> VipExtensions::toString(VIPTier tier) {
  if (!inRange(tier)) return std::nullopt;
  return kNames[idx(tier)];
}

std::optional<std::string> VipExtensions::toSpriteTaggedString(VIPTier tier) {
  if (!inRange(tier)) return std::nullopt;
  return std::string("<sprite=\"vip_small\" name=\"") + kSprites[idx(tier)] + "\">";
}

std::optional<std::string> VipExtensions::toColorTaggedString(VIPTier tier) {
  if (!inRange(tier)) return std::nullopt;
  return std::string("<font=\"Dimbo Regular SDF\" material=\"Dimbo VIP ") + kMaterials[idx(tier)] +
         "\"><color=#FFFFFF>" + kNames[idx(tier)] + "</color></font>";
}

std::optional<std::string> VipExtensions::wrapStringInSprites(VIPTier tier, const std::string& text) {
  if (!inRange(tier)) return std::nullopt;
  // The tag can be dereferenced unchecked because the range test above is the same one
  // toSpriteTaggedString makes.
  return *toSpriteTaggedString(tier) + text + "<sprite=\"vip_small\" name=\"vip_blank\">";
}

std::optional<std::string> VipExtensions::wrapStringInVipFont(VIPTier tier, const std::string& text) {
  if (!inRange(tier)) return std::nullopt;
  return std::string("<font=\"Dimbo Regular SDF\" material=\"Dimbo VIP ") + kMaterials[idx(tier)] + "\">" + text +
         "</font>";
}

std::optional<int> VipExtensions::getSpriteIndex(VIPTier tier) {
  if (!inRange(tier)) return std::nullopt;
  // Several tiers share a picture: BRONZE to GOLD use 0, and SAPPHIRE to EMERALD use 1.
  if (tier <= VIPTier::GOLD) return 0;
  if (tier <= VIPTier::EMERALD) return 1;
  if (tier == VIPTier::DIAMOND) return 2;
  if (tier == VIPTier::BLACK) return 3;
  return 4;
}

VIPTier VipExtensions::nextTier(VIPTier tier) {
  if (tier == VIPTier::BLACK) return VIPTier::BLACK;
  return static_cast<VIPTier>(static_cast<int>(tier) + 1);
}

VIPTier VipExtensions::previousTier(VIPTier tier) {
  // The floor keeps a drop from going below BRONZE to NONE; BLACK_PLUS steps down to BLACK.
  if (tier == VIPTier::BRONZE) return VIPTier::BRONZE;
  return static_cast<VIPTier>(static_cast<int>(tier) - 1);
}

}  // namespace com::ostrevan::data
