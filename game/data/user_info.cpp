// The profile object: singleton, identity, currencies, counters, nested records and the VIP
// tier chain.

#include "game/data/user_info.h"

#include <algorithm>
#include <cctype>

#include "engine/core/random.h"
#include "game/analytics/event_logger.h"
#include "game/data/reward_records.h"
#include "game/data/vip_manager.h"
#include "game/data/profile_services.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/uuid_manager.h"
#include "platform/device/device_info.h"
#include "platform/links/link_opener.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::data {

using com::ostrevan::ui::Utils;
using engine::DateTime;

namespace {
// The function-local static is built on first call, so static initialisation order cannot matter.
// It owns the profile.
std::unique_ptr<UserInfo>& slot() {
  static std::unique_ptr<UserInfo> profile;
  return profile;
}
ProfileServices& services() { return ProfileServices::instance(); }

const VIPTierContext* tierRow(VIPTier tier) { return VipExtensions::getContext(tier); }
VIPTier nextTier(VIPTier tier) { return VipExtensions::nextTier(tier); }
analytics::EventLogger& eventLog() { return analytics::EventLogger::instance(); }
}  // namespace

// ---- Singleton ------------------------------------------------------------------------------

UserInfo& UserInfo::instance() {
  // After a teardown the next call builds a new default profile; code that must not cause that
  // asks hasInstance first.
  if (!slot()) slot() = std::make_unique<UserInfo>();
  return *slot();
}
// Destroys the profile held before, so references obtained from instance() must not be kept across
// this call.
void UserInfo::setInstance(std::unique_ptr<UserInfo> profile) { slot() = std::move(profile); }
bool UserInfo::hasInstance() { return slot() != nullptr; }
void UserInfo::teardown() { slot().reset(); }

// The profile holds the one strong reference to this token, so weak copies expire when the profile
// is destroyed.
UserInfo::UserInfo() : _alive(std::make_shared<bool>(true)) {}

// ---- Identity -------------------------------------------------------------------------------

const std::string& UserInfo::Name() {
  // The generated name is stored in the field, so later calls return the same one; no NAME event
  // is sent.
  if (username.empty()) username = "Guest" + std::to_string(engine::Random::range(100, 5000));
  return username;
}

void UserInfo::setName(const std::string& name) {
  username = name;
  notifyUpdate(UserInfoData::NAME);
}

void UserInfo::setEmail(const std::string& value) {
  email = value;
  notifyUpdate(UserInfoData::EMAIL);
  save(false);
}

void UserInfo::setOptIn(bool value) {
  optIn = value;
  notifyUpdate(UserInfoData::OPT_IN);
  save(false);
}

void UserInfo::setVersion(int value) {
  version = value;
  notifyUpdate(UserInfoData::VERSION);
}

std::string UserInfo::Device() const {
  auto* uuid = system::UUIDManager::instance();
  // Without a UUID manager the id is empty.
  return uuid ? uuid->device() : std::string();
}

std::string UserInfo::DeviceName() const {
  return ::platform::DeviceInfo::deviceModel() + " - " + ::platform::DeviceInfo::operatingSystem();
}

std::optional<DateTime> UserInfo::LoyaltyStartDate() const {
  if (loyaltyStartDate.empty()) return std::nullopt;
  // Accepted forms: "YYYY-MM-DD" optionally followed by "THH:MM:SS" or " HH:MM:SS".
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string& t = loyaltyStartDate;
  // The separator is matched but not counted. "2020-05-17" stops after three values and leaves the
  // time at midnight; with "T08:30:00" appended, six are read.
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2d%*[T ]%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1)
    return DateTime{};  // the earliest representable date
  return DateTime::make(y, mo, d, h, mi, s);
}

void UserInfo::sendEmail() const {
  ::platform::LinkOpener::open("mailto:" + services().supportAddress + "?subject=Help%20Request%20-%20" + Device());
}

int UserInfo::applicationVersionNumber() { return server::OstrevanWebServices::applicationVersion(); }

// ---- Currencies -----------------------------------------------------------------------------

void UserInfo::setCoins(int value) {
  // Must run before the new value is stored: going from 2000 to 1500 adds 500 to the spent total,
  // while a gain adds nothing.
  if (value < coins) collections.coinsSpent += coins - value;
  coins = value;
  notifyUpdate(UserInfoData::COINS);
}

void UserInfo::setTickets(int value) {
  // Compared with the old balance before it is overwritten: 10 to 13 earns 3, 13 to 9 spends 4,
  // and an equal value adds 0.
  if (value > tickets) totalEarn += value - tickets;
  else totalSpend += tickets - value;
  tickets = value;
  notifyUpdate(UserInfoData::TICKETS);
}

void UserInfo::setPowerups(int value) {
  powerups = value;
  notifyUpdate(UserInfoData::POWERUPS);
}

void UserInfo::setUnlocks(int value) {
  unlocks = value;
  notifyUpdate(UserInfoData::UNLOCKS);
}

void UserInfo::setSpinTokens(int value) {
  // Spin tokens are saved under the field name powerPlays.
  powerPlays = value;
  notifyUpdate(UserInfoData::SPIN_TOKENS);
}

void UserInfo::announceLater(UserInfoData data, float delay) {
  // The announcement must not outlive the profile it belongs to: a weak token is checked.
  std::weak_ptr<bool> alive = _alive;
  UserInfo* self = this;
  auto call = [alive, self, data] {
    // The raw pointer is used only after the token shows that the profile still exists.
    if (!alive.expired()) self->notifyUpdate(data);
  };
  Utils::leanSetTimeout(delay, call);
}

void UserInfo::addCoinsDelayed(int amount, float delay) {
  // The balance changes at once, so a save made during the delay already contains the coins; only
  // the event waits. This path bypasses setCoins and its spent counter.
  coins += amount;
  announceLater(UserInfoData::COINS, delay);
}

void UserInfo::addTicketsDelayed(int amount, float delay) {
  tickets += amount;
  // Counted here because setTickets, which normally does it, is bypassed.
  totalEarn += amount;
  announceLater(UserInfoData::TICKETS, delay);
}

void UserInfo::addPowerupsDelayed(int amount, float delay) {
  powerups += amount;
  announceLater(UserInfoData::POWERUPS, delay);
}

void UserInfo::addUnlocksDelayed(int amount, float delay) {
  unlocks += amount;
  announceLater(UserInfoData::UNLOCKS, delay);
}

// Sends no event, so the caller must announce the change. Kinds other than these four are ignored.
void UserInfo::addCurrencyWithoutUpdate(UserInfoData currencyData, int amount) {
  switch (currencyData) {
    case UserInfoData::COINS: coins += amount; break;
    case UserInfoData::TICKETS:
      tickets += amount;
      totalEarn += amount;
      break;
    case UserInfoData::POWERUPS: powerups += amount; break;
    case UserInfoData::UNLOCKS: unlocks += amount; break;
    default: break;
  }
}

void UserInfo::notifyLowCoins(const std::string& message) { LowCoinsEvent.invoke(message); }
void UserInfo::notifyLowTickets(const std::string& message) { LowTicketsEvent.invoke(message); }
void UserInfo::checkLowResources() { CheckLowResourcesEvent.invoke(); }
void UserInfo::notifyUpdate(UserInfoData data) { UserInfoUpdatedEvent.invoke(data); }

// ---- Counters -------------------------------------------------------------------------------

void UserInfo::setLogins(int value) {
  logins = value;
  notifyUpdate(UserInfoData::LOGINS);
}
void UserInfo::setCollects(int value) {
  collects = value;
  notifyUpdate(UserInfoData::COLLECT);
}
void UserInfo::setPurchases(int value) {
  purchases = value;
  notifyUpdate(UserInfoData::PURCHASES);
}

// Tested from the highest threshold down, so 12 purchases fail the first test and give MINNOW.
// PURCHASER and NONE are never returned.
UserInfo::PurchaserStatus UserInfo::purchaserStatus() const {
  // The classes are the ones the server's audience conditions were tuned on.
  if (purchases >= 20) return PurchaserStatus::WHALE;
  if (purchases >= 10) return PurchaserStatus::MINNOW;
  if (purchases >= 1) return PurchaserStatus::SMALL_PURCHASER;
  return PurchaserStatus::NOT_A_PURCHASER;
}

float UserInfo::winRatio() const {
  return static_cast<float>(collections.bingosWon) / static_cast<float>(collections.cardsPlayed);
}

bool UserInfo::hasRecentlyPurchased(ItemType item) const {
  if (item == ItemType::TICKETS) return hasRecentlyPurchasedKey("lastTicketPurchase");
  if (item == ItemType::COINS) return hasRecentlyPurchasedKey("lastCoinPurchase");
  return false;
}

bool UserInfo::hasRecentlyPurchasedKey(const std::string& key) const {
  auto& prefs = ::platform::PreferenceStore::instance();
  if (!prefs.hasKey(key)) return false;
  std::string text = prefs.getString(key);
  // The day's second digit is at index 4, so a shorter text cannot be read.
  if (text.size() < 5) return false;
  auto two = [&](std::size_t at) -> int {
    // The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(text[at])) || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
      return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  int month = two(0), day = two(3);
  if (month < 0 || day < 0) return false;
  DateTime now = DateTime::now();
  return month == now.month() && now.day() - day < 4;
}

// ---- Nested records -------------------------------------------------------------------------

void UserInfo::setCollections(Collections value) {
  collections = std::move(value);
  notifyUpdate(UserInfoData::COLLECTIONS);
}

void UserInfo::setExtendedCollections(ExtendedCollections value) {
  achievements = std::move(value);
  // Both nested records share the COLLECTIONS event, so listeners cannot tell which one was
  // replaced.
  notifyUpdate(UserInfoData::COLLECTIONS);
}

// ---- VIP ------------------------------------------------------------------------------------

void UserInfo::setVipTier(VIPTier tier) {
  // Changes the tier alone: points and reset time stay, and the tier-up chain does not run.
  vipTier = tier;
  notifyUpdate(UserInfoData::VIP);
}

void UserInfo::setVipPoints(int points) {
  vipPoints = points;
  // Sent before the chain runs, so listeners first see the raw points with the old tier; a tier-up
  // sends VIP again.
  notifyUpdate(UserInfoData::VIP);
  checkVipTierUp(true);
}

void UserInfo::gainVipPoints(int amount) {
  // The chain finishes inside this call, so the forced save below uploads the new tier and the
  // remaining points.
  setVipPoints(vipPoints + amount);
  save(true);
  eventLog().logVipPointsGained(amount);
}

double UserInfo::VipReset() {
  // Zero means unset. The deadline is worked out on the first read and then kept, but it is not
  // saved here.
  if (vipTier > VIPTier::GOLD && vipReset == 0) {
    int days = 0;
    if (auto row = tierRow(vipTier)) days = row->resetDays();
    vipReset = Utils::ConvertToUnixTimestamp(DateTime::utcNow().addDays(days));
  }
  return vipReset;
}

// Reading the date can also fill in an unset reset time, through VipReset.
DateTime UserInfo::vipResetDateTime() { return Utils::FromUnixTimeMilliseconds(VipReset()); }

float UserInfo::vipPointPercentage() const {
  auto row = tierRow(nextTier(vipTier));
  // A missing row or a zero threshold gives 0, which also avoids dividing by zero.
  if (!row || row->vipPoints() == 0) return 0;
  // Each tier-up deducts its threshold, so the points count from the current tier: 50 of 200 gives
  // 0.25.
  return static_cast<float>(vipPoints) / static_cast<float>(row->vipPoints());
}

int UserInfo::vipPointsTillNextTier() const {
  if (vipTier == VIPTier::BLACK) return 0;
  auto row = tierRow(nextTier(vipTier));
  return row ? row->vipPoints() - vipPoints : 0;
}

int UserInfo::vipPointsToMaintainTier() const {
  auto row = tierRow(vipTier);
  // Zero or less means the tier's upkeep is already met.
  return row ? row->maintainPoints() - vipPoints : 0;
}

// Climbs as many tiers as the points pay for, deducting each threshold. With thresholds of 100 and
// then 250, 400 points leave 300 after the first step and 50 after the second, where the chain
// stops if the next tier costs more.
void UserInfo::checkVipTierUp(bool openTierUpPopup) {
  bool moved = false;
  for (;;) {
    auto next = tierRow(nextTier(vipTier));
    if (!next || vipPoints < next->vipPoints()) break;
    // BLACK is the top tier, so the climb ends here even if the points would meet a further
    // threshold.
    if (vipTier >= VIPTier::BLACK) break;
    vipTier = nextTier(vipTier);
    vipPoints -= next->vipPoints();
    moved = true;
    // Logged inside the loop, so a climb of two tiers logs both, while the popup and the event
    // below come once, for the final tier.
    eventLog().logVipTierUp(vipTier);
    auto after = tierRow(nextTier(vipTier));
    if (!after || vipPoints < after->vipPoints() || vipTier == VIPTier::BLACK) break;
  }
  // Without a climb the reset time must stay as it was.
  if (!moved) return;
  int days = 0;
  if (auto row = tierRow(vipTier)) days = row->resetDays();
  // The period starts now and takes its length from the tier finally reached, replacing any
  // earlier deadline.
  vipReset = Utils::ConvertToUnixTimestamp(DateTime::utcNow().addDays(days));
  notifyUpdate(UserInfoData::VIP);
  updateMaxCollect();
  if (openTierUpPopup)
    if (auto& f = services().queueVipTierUp) f(vipTier);
  // Comes last, so listeners find the tier, points and reset time already settled.
  VipTierUpEvent.invoke(vipTier);
}

}  // namespace com::ostrevan::data
