/*
 * Builds the catalogue in two stages. Construction fills the room list, the avatar map and the
 * index-addressed daub and frame lists from built-in data; `initDownloadedContent` later lays the
 * download registry's records over them and raises the update events. `start` must have installed
 * and loaded the registry before that merge, or there is nothing saved to take in. Downloaded
 * rooms are matched by name, cosmetics by id. Lookups by id depend on both stages keeping each
 * daub and frame at the index equal to its id.
 */
#include "game/content/download_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/builtin_files.h"
#include "game/data/reward_records.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"

namespace com::ostrevan::content {

namespace {

// Not an owning pointer: the constructor sets it and the destructor clears it, so whoever creates
// the manager decides how long it lives.
DownloadManager* g_instance = nullptr;

// The tutorial room's stamp collection, by its room number less one.
constexpr int kTutorialStampIndex = static_cast<int>(data::Location::BINGO_ACADEMY) - 1;

// Text that does not parse, or is not a list, gives an empty result. A single bad entry costs only
// itself, but the entries after it move down one position, which matters to the lists indexed by
// id.
template <class Item>
std::vector<std::shared_ptr<Item>> readCosmeticList(std::string_view jsonText, const char* kind) {
  std::vector<std::shared_ptr<Item>> out;
  std::string error;
  auto json = platform::json::parse(jsonText, &error);
  if (!json || !json->is_array()) {
    engine::Log::error("{} catalogue unreadable: {}", kind, json ? "not a list" : error);
    return out;
  }
  for (std::size_t i = 0; i < json->size(); ++i) {
    auto item = std::make_shared<Item>();
    // An empty string means the record was read; otherwise it holds the reason for the log.
    std::string why = platform::json::readJsonInto(*item, (*json)[i]);
    if (!why.empty()) {
      engine::Log::error("{} catalogue: entry {} left out: {}", kind, i, why);
      continue;
    }
    out.push_back(std::move(item));
  }
  return out;
}

/// Keeps the list index equal to the id: a list that skips or repeats an id ends there.
template <class Item>
std::vector<std::shared_ptr<Item>> indexedByPosition(std::vector<std::shared_ptr<Item>> items, const char* kind) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->id() != static_cast<int>(i)) {
      engine::Log::error("{} catalogue: id {} at position {}; the list ends before it", kind, items[i]->id(), i);
      // With ids 0, 1, 3, the 3 stands at position 2, so the list is cut to two entries. Keeping
      // it would make a lookup of id 2 return item 3.
      items.resize(i);
      break;
    }
  }
  return items;
}

std::string_view builtin(const char* name) {
  auto text = data::builtinFile(name);
  if (!text) engine::Log::error("built-in {} missing", name);
  // An empty JSON list stands in for a missing file, so the catalogue starts without those items
  // and the parser has nothing further to report.
  return text ? *text : std::string_view("[]");
}

/// Daubs and frames: a downloaded record whose id is listed replaces that entry; one whose id
/// is the list's length is appended. An id past the end would break "index is id" for every
/// later reader, so such records wait until the gap before them fills, or are left out.
template <class Item, class Dict>
void mergeIndexed(std::vector<std::shared_ptr<Item>>& list, const Dict& registry, const char* kind) {
  // Holds records that cannot be placed yet. With 10 entries and a registry that yields 11 before
  // 10, 11 waits, 10 is appended, and the second pass then appends 11. A negative id also lands
  // here, since its unsigned form is far beyond the size.
  std::vector<std::shared_ptr<Item>> waiting;
  for (const auto& [id, descriptor] : registry) {
    if (!descriptor || !descriptor->record()) continue;
    const auto& record = descriptor->record();
    int at = record->id();
    if (at >= 0 && static_cast<std::size_t>(at) < list.size())
      list[static_cast<std::size_t>(at)] = record;
    else if (static_cast<std::size_t>(at) == list.size())
      list.push_back(record);
    else
      waiting.push_back(record);
  }
  // Ascending order lets one pass fill consecutive ids, as each append raises the size the next
  // record is compared with.
  std::sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
  for (const auto& record : waiting) {
    if (static_cast<std::size_t>(record->id()) == list.size()) {
      list.push_back(record);
    } else {
      engine::Log::warning("downloaded {} {} left out: the {} list has {} entries", kind, record->id(), kind,
                           list.size());
    }
  }
}

}  // namespace

DownloadManager::DownloadManager()
    : _locations(data::LocationContext::loadBuiltInLocations()),
      _avatars(readAvatars(builtin("avatars.json"))),
      _daubbers(readDaubs(builtin("daubs.json"))),
      _backers(readBackers(builtin("backers.json"))) {
  for (auto& room : _locations)
    if (room->isVip()) _hasVipRooms = true;
  g_instance = this;
}

DownloadManager::~DownloadManager() {
  // A manager created later may have taken over the pointer; destroying the older one must not
  // clear it.
  if (g_instance == this) g_instance = nullptr;
}

DownloadManager* DownloadManager::instance() { return g_instance; }

void DownloadManager::start() {
  auto context = std::make_shared<DownloadContext>();
  // Installed before loading, so code that reaches the registry through
  // `DownloadContext::instance` during the load finds this one.
  setDownloadContext(context);
  context->load();
}

DownloadManager::AvatarContextDictionary DownloadManager::readAvatars(std::string_view jsonText) {
  AvatarContextDictionary out;
  for (auto& avatar : readCosmeticList<collectibles::AvatarContext>(jsonText, "avatar")) {
    // Copied first because the pointer is moved into the map call, while the log still needs the
    // id. On a repeated id the first avatar stays.
    int id = avatar->id();
    if (!out.emplace(id, std::move(avatar)).second)
      engine::Log::error("avatar catalogue: a second avatar {} left out", id);
  }
  return out;
}

std::vector<std::shared_ptr<collectibles::DaubContext>> DownloadManager::readDaubs(std::string_view jsonText) {
  return indexedByPosition(readCosmeticList<collectibles::DaubContext>(jsonText, "daub"), "daub");
}

std::vector<std::shared_ptr<collectibles::BackerContext>> DownloadManager::readBackers(std::string_view jsonText) {
  return indexedByPosition(readCosmeticList<collectibles::BackerContext>(jsonText, "frame"), "frame");
}

int DownloadManager::locationDisplayCount() const {
  int count = static_cast<int>(_locations.size());
  if (data::UserInfo::instance().stamps.getOrCreateContextByLocationIndex(kTutorialStampIndex).done()) --count;
  return count;
}

std::vector<std::shared_ptr<data::LocationContext>> DownloadManager::unlockedLocations() const {
  std::vector<std::shared_ptr<data::LocationContext>> out;
  for (const auto& room : _locations)
    if (room && room->location() != data::Location::BINGO_ACADEMY && !room->isLocked()) out.push_back(room);
  return out;
}

std::shared_ptr<collectibles::ContentItemContext> DownloadManager::getContentContextByType(data::ItemType type,
                                                                                           int id) const {
  switch (type) {
    case data::ItemType::AVATAR: {
      auto it = _avatars.find(id);
      return it == _avatars.end() ? nullptr : it->second;
    }
    case data::ItemType::DAUB:
      return id >= 0 && static_cast<std::size_t>(id) < _daubbers.size() ? _daubbers[static_cast<std::size_t>(id)]
                                                                          : nullptr;
    case data::ItemType::BACKER:
      return id >= 0 && static_cast<std::size_t>(id) < _backers.size() ? _backers[static_cast<std::size_t>(id)]
                                                                         : nullptr;
    default:
      return nullptr;
  }
}

// ---- Merge ---------------------------------------------------------------------------------

void DownloadManager::initDownloadedContent() {
  // All merges and the VIP tiers come before the first event, so a subscriber to one kind already
  // sees the others updated.
  addDownloadedLocations();
  addDownloadedDaubs();
  addDownloadedAvatars();
  addDownloadedBackers();
  if (auto* vip = data::VipManager::instance()) vip->init(downloadContext().vipTiers());

  if (LocationsUpdatedEvent.hasSubscribers()) LocationsUpdatedEvent.invoke();
  if (AvatarsUpdatedEvent.hasSubscribers()) AvatarsUpdatedEvent.invoke();
  if (DaubsUpdatedEvent.hasSubscribers()) DaubsUpdatedEvent.invoke();
  if (BackersUpdatedEvent.hasSubscribers()) BackersUpdatedEvent.invoke();
}

void DownloadManager::addDownloadedLocations() {
  _hasVipRooms = false;
  auto& registry = downloadContext().locations();
  for (const auto& [name, descriptor] : registry) {
    if (!descriptor || !descriptor->locationContext()) continue;
    const auto& room = descriptor->locationContext();
    // A room of the same name is replaced in place; a new one goes to the end until the sort.
    auto same = std::find_if(_locations.begin(), _locations.end(),
                             [&](const auto& r) { return r && r->name() == room->name(); });
    if (same != _locations.end())
      *same = room;
    else
      _locations.push_back(room);
  }
  // Runs backwards so that an erase shifts only entries already visited. Empty pointers must go
  // here because the sort dereferences every entry.
  for (std::size_t i = _locations.size(); i-- > 0;) {
    const auto& room = _locations[i];
    if (!room) {
      _locations.erase(_locations.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (room->isVip()) _hasVipRooms = true;
    // Drops a downloaded room that the registry no longer lists, such as an expired one; built-in
    // rooms stay regardless.
    if (room->isDownloadedLevel() && !registry.contains(room->name()))
      _locations.erase(_locations.begin() + static_cast<std::ptrdiff_t>(i));
  }
  sortLocations();
}

void DownloadManager::addDownloadedDaubs() { mergeIndexed(_daubbers, downloadContext().daubs(), "daub"); }

void DownloadManager::addDownloadedAvatars() {
  // Avatars live in a map, so gaps between ids do no harm and no record has to wait. A downloaded
  // avatar replaces one with the same id.
  for (const auto& [id, descriptor] : downloadContext().avatars())
    if (descriptor && descriptor->record()) _avatars[descriptor->record()->id()] = descriptor->record();
}

void DownloadManager::addDownloadedBackers() { mergeIndexed(_backers, downloadContext().backers(), "frame"); }

bool DownloadManager::locationOrder(const data::LocationContext& a, const data::LocationContext& b) {
  if (a.displayIndex() != b.displayIndex()) return a.displayIndex() < b.displayIndex();
  if (a.isDownloadedLevel() != b.isDownloadedLevel()) return a.isDownloadedLevel();
  if (a.isDownloadedLevel()) return a.downloadedDisplayPriority() < b.downloadedDisplayPriority();
  // Two built-in rooms with equal display index count as equivalent, as the sort's strict ordering
  // requires.
  return false;
}

void DownloadManager::sortLocations() {
  // The stable sort keeps equivalent rooms in their existing order, so repeated sorting does not
  // shuffle them.
  std::stable_sort(_locations.begin(), _locations.end(),
                   [](const auto& a, const auto& b) { return locationOrder(*a, *b); });
}

}  // namespace com::ostrevan::content
