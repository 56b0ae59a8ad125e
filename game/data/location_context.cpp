/*
 * Reads bingo rooms from JSON, checks and repairs them, and answers questions about a room's
 * payouts, ball pace, locks and cosmetics. Room text passes through readLocations, which parses
 * each record, runs checkAndComplete on it and keeps only the rooms that pass. The catalogue
 * helpers ask the DownloadManager instance on each call and return a null pointer or -1 while it
 * does not exist. Lock tests and the owned-item filter read the current profile from UserInfo. A
 * single name table serves both directions of the Location conversion.
 */
#include "game/data/location_context.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/content/download_manager.h"
#include "game/data/builtin_files.h"
#include "game/data/user_info.h"
#include "game/events/event_context.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::data {

using ui::Utils;

// Both default lists must stay non-empty: completeFromDefaults takes their last entry, and
// ballDelayForCards falls back on the first delay.
const std::vector<int> LocationContext::DEFAULT_COINS_PER_BINGO_PLACE = {1000, 750, 500, 50};
const std::vector<float> LocationContext::DEFAULT_BALL_DELAY_SECONDS = {4.0f, 4.5f, 5.5f, 6.0f};

// Places past the end pay the last entry: with the defaults, place 1 pays 750 and place 7 pays 50.
// The empty test must come first, because size() - 1 is unsigned and would wrap to a huge index.
int LocationContext::coinsForPlace(int place) const {
  if (_coinsPerBingoPlace.empty()) return 0;
  const std::size_t last = _coinsPerBingoPlace.size() - 1;
  // The sign is tested before the cast, since a negative place turned into size_t would become
  // huge and select the last payout instead of the first.
  const std::size_t i = place < 0 ? 0 : std::min(static_cast<std::size_t>(place), last);
  return _coinsPerBingoPlace[i];
}

float LocationContext::ballDelayForCards(int cards) const {
  if (_ballDelaySeconds.empty()) return DEFAULT_BALL_DELAY_SECONDS[0];
  const std::size_t last = _ballDelaySeconds.size() - 1;
  const std::size_t i = cards <= 1 ? 0 : std::min(static_cast<std::size_t>(cards - 1), last);
  return _ballDelaySeconds[i];
}

bool LocationContext::isLevelLocked() const { return isLevelLockedFor(UserInfo::instance().level); }
bool LocationContext::isTierLocked() const { return isTierLockedFor(UserInfo::instance().vipTier); }

std::string LocationContext::blurredSpriteFileName() const {
  return "b_" + std::to_string(static_cast<int>(_location)) + ".png";
}

namespace {
// Repairs the list in place and reports whether anything changed. For example, payouts {1200, 0}
// become {1200, 750, 500, 50}: the good entry stays, the zero is replaced and the missing places
// are appended. Entries beyond the default length are kept if valid.
template <class T>
bool completeFromDefaults(std::vector<T>& list, const std::vector<T>& defaults) {
  bool changed = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double v = static_cast<double>(list[i]);
    // Written as a negated test so that NaN, which fails every comparison, counts as invalid along
    // with infinity, zero and negatives.
    if (!(std::isfinite(v) && v > 0)) {
      // An invalid entry past the end of the defaults takes the last default, so a bad payout at
      // index 5 becomes 50.
      list[i] = defaults[std::min(i, defaults.size() - 1)];
      changed = true;
    }
  }
  for (std::size_t i = list.size(); i < defaults.size(); ++i) {
    list.push_back(defaults[i]);
    changed = true;
  }
  return changed;
}
}  // namespace

// The refusals run before the repairs, so a refused room keeps its payout and delay lists as they
// arrived. `why` is written only on refusal.
bool LocationContext::checkAndComplete(std::string* why) {
  auto refuse = [&](const std::string& reason) {
    Utils::logError("Room \"", _name, "\" refused: ", reason);
    if (why) *why = reason;
    return false;
  };
  if (_name.empty()) return refuse("it has no name");
  // Extra ticket costs are allowed, but the loop below tests those too, so one non-positive cost
  // at any position refuses the room.
  if (_cardTicketCosts.size() < BET_LEVELS) return refuse("it has fewer ticket costs than bet levels");
  for (int cost : _cardTicketCosts)
    if (cost <= 0) return refuse("a ticket cost is not positive");
  if (completeFromDefaults(_coinsPerBingoPlace, DEFAULT_COINS_PER_BINGO_PLACE))
    Utils::log("Room \"", _name, "\": bingo payouts completed from the defaults.");
  if (completeFromDefaults(_ballDelaySeconds, DEFAULT_BALL_DELAY_SECONDS))
    Utils::log("Room \"", _name, "\": ball delays completed from the defaults.");
  return true;
}

namespace {
// Collects the ids that pass every filter, then draws one. The vector is a copy but its pointers
// are shared, so a change to an item here reaches every other holder of it.
template <class Item>
int randomChestItem(std::vector<std::shared_ptr<Item>> items, Location room, const std::vector<int>* owned) {
  std::vector<int> ids;
  for (auto& item : items) {
    if (!item || item->location != room) continue;
    // Must precede the CHEST test: an item past its intro time with a ticket date is switched to
    // TICKETS and so drops out of this draw. The switch stays on the item afterwards.
    if (item->ticketAvailabilityUTC > 0 && item->pastIntroTime())
      item->obtainMethod = collectibles::ObtainMethod::TICKETS;
    if (item->obtainMethod != collectibles::ObtainMethod::CHEST) continue;
    if (owned && std::find(owned->begin(), owned->end(), item->id()) != owned->end()) continue;
    ids.push_back(item->id());
  }
  if (ids.empty()) return -1;
  // The upper bound passed is the size itself, so the index relies on range() leaving it out.
  return ids[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(ids.size())))];
}
}  // namespace

// The avatars come keyed by id, so their values are first gathered into a list. No owned list is
// passed, so ownership does not narrow this draw.
int LocationContext::randomUnlockedAvatar() const {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return -1;
  std::vector<std::shared_ptr<collectibles::AvatarContext>> avatars;
  for (auto& [id, avatar] : catalogue->avatars()) avatars.push_back(avatar);
  return randomChestItem(avatars, _location, nullptr);
}

// Daubs the player already owns are left out, so -1 can also mean that the room's chest daubs are
// all collected.
int LocationContext::randomUnlockedDaub() const {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return -1;
  return randomChestItem(catalogue->daubbers(), _location, &UserInfo::instance().collections.unlockedDaubs);
}

int LocationContext::randomUnlockedBacker() const {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return -1;
  return randomChestItem(catalogue->backers(), _location, &UserInfo::instance().collections.unlockedBackers);
}

std::shared_ptr<LocationContext> LocationContext::randomUnlockedLocation() {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return nullptr;
  auto rooms = catalogue->unlockedLocations();
  if (rooms.empty()) return nullptr;
  return rooms[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(rooms.size())))];
}

// "Highest" means last in the order unlockedLocations() returns; no level is compared here.
std::shared_ptr<LocationContext> LocationContext::highestUnlockedLocation() {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return nullptr;
  auto rooms = catalogue->unlockedLocations();
  return rooms.empty() ? nullptr : rooms.back();
}

// Walks the unlocked rooms from the back, so the latest match wins: with rooms A, B, C unlocked
// and an event in A and B, the result is B.
std::shared_ptr<LocationContext> LocationContext::highestUnlockedEventLocation(events::EventContext& eventContext) {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return nullptr;
  auto rooms = catalogue->unlockedLocations();
  const auto& targets = eventContext.locations();
  for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
    if (std::find(targets.begin(), targets.end(), (*it)->location()) != targets.end()) return *it;
  return nullptr;
}

// One bad entry costs only itself; the remaining rooms keep their order. An unreadable text and an
// empty list both give an empty result.
std::vector<std::shared_ptr<LocationContext>> LocationContext::readLocations(std::string_view jsonText) {
  std::vector<std::shared_ptr<LocationContext>> rooms;
  std::string error;
  auto json = platform::json::parse(jsonText, &error);
  if (!json || !json->is_array()) {
    Utils::logError("Room list unreadable: ", json ? "not a list" : error);
    return rooms;
  }
  for (const auto& entry : *json) {
    auto room = platform::json::readJson<LocationContext>(entry);
    if (!room) {
      Utils::logError("Room unreadable: ", room.error);
      continue;
    }
    // No log is needed here because checkAndComplete has already written the reason. It must run
    // before the move below, as it repairs the record in place.
    if (!room->checkAndComplete()) continue;
    rooms.push_back(std::make_shared<LocationContext>(std::move(*room)));
  }
  return rooms;
}

std::vector<std::shared_ptr<LocationContext>> LocationContext::loadBuiltInLocations() {
  auto text = builtinFile("rooms.json");
  if (!text) {
    Utils::logError("No built-in room list.");
    return {};
  }
  return readLocations(*text);
}

namespace {
struct LocationName {
  Location location;
  const char* name;
};
// A new Location needs a row here, or toString gives empty text for it and parseLocation does not
// recognise its name.
constexpr LocationName kLocationNames[] = {
    {Location::NONE, "NONE"},
    {Location::HOTSPRINGS, "HOTSPRINGS"},
    {Location::BISTRO, "BISTRO"},
    {Location::COUNTRY_CROSSING, "COUNTRY_CROSSING"},
    {Location::BAYOU, "BAYOU"},
    {Location::DISCO, "DISCO"},
    {Location::PLAZA_NUEVA, "PLAZA_NUEVA"},
    {Location::HOPS_AND_BARREL, "HOPS_AND_BARREL"},
    {Location::CLUB_VELVET, "CLUB_VELVET"},
    {Location::LAVOS, "LAVOS"},
    {Location::HALLOWEEN_2018, "HALLOWEEN_2018"},
    {Location::THANKSGIVING_2018, "THANKSGIVING_2018"},
    {Location::CHRISTMAS_2018, "CHRISTMAS_2018"},
    {Location::ROAD_TRIP, "ROAD_TRIP"},
    {Location::WILD_WEST, "WILD_WEST"},
    {Location::BINGO_ACADEMY, "BINGO_ACADEMY"},
    {Location::BIG_CITY, "BIG_CITY"},
    {Location::KALAHARI, "KALAHARI"},
    {Location::SPACE, "SPACE"},
    {Location::CASTLE_LUNA, "CASTLE_LUNA"},
    {Location::MYTHOS, "MYTHOS"},
    {Location::BLAZE, "BLAZE"},
    {Location::AVALON, "AVALON"},
    {Location::THE_MOOR, "THE_MOOR"},
    {Location::FAIRY_FOREST, "FAIRY_FOREST"},
    {Location::TEA_PARTY, "TEA_PARTY"},
    {Location::NEON_TOKYO, "NEON_TOKYO"},
    {Location::SECRET_AGENT, "SECRET_AGENT"},
    {Location::DOWNLOADED_LEVEL_19, "DOWNLOADED_LEVEL_19"},
    {Location::DOWNLOADED_LEVEL_20, "DOWNLOADED_LEVEL_20"},
    {Location::DOWNLOADED_LEVEL_21, "DOWNLOADED_LEVEL_21"},
    {Location::DOWNLOADED_LEVEL_22, "DOWNLOADED_LEVEL_22"},
    {Location::DOWNLOADED_LEVEL_23, "DOWNLOADED_LEVEL_23"},
    {Location::DOWNLOADED_LEVEL_24, "DOWNLOADED_LEVEL_24"},
    {Location::DOWNLOADED_LEVEL_25, "DOWNLOADED_LEVEL_25"},
    {Location::DOWNLOADED_LEVEL_26, "DOWNLOADED_LEVEL_26"},
    {Location::DOWNLOADED_LEVEL_27, "DOWNLOADED_LEVEL_27"},
    {Location::DOWNLOADED_LEVEL_28, "DOWNLOADED_LEVEL_28"},
    {Location::DOWNLOADED_LEVEL_29, "DOWNLOADED_LEVEL_29"},
};
}  // namespace

std::shared_ptr<LocationContext> LocationContextExtensions::getContext(Location location) {
  auto* catalogue = content::DownloadManager::instance();
  if (!catalogue) return nullptr;
  for (auto& room : catalogue->locations())
    if (room && room->location() == location) return room;
  return nullptr;
}

std::string LocationContextExtensions::getDisplayName(Location location) {
  auto room = getContext(location);
  return room ? room->name() : std::string();
}

// Only spaces at the ends are trimmed and case matters: " BISTRO " parses, "bistro" does not. The
// text "NONE" yields Location::NONE, which differs from the empty optional for an unknown name.
std::optional<Location> LocationContextExtensions::parseLocation(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const auto& entry : kLocationNames)
    if (name == entry.name) return entry.location;
  return std::nullopt;
}

std::string LocationContextExtensions::toString(Location location) {
  for (const auto& entry : kLocationNames)
    if (entry.location == location) return entry.name;
  return {};
}

}  // namespace com::ostrevan::data
