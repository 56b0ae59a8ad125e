#include "game/content/download_manager.h"

#include "game/data/reward_records.h"

namespace com::ostrevan::content {

namespace {
DownloadManager* g_instance = nullptr;
}

DownloadManager::DownloadManager() : _locations(data::LocationContext::loadBuiltInLocations()) {
  for (auto& room : _locations)
    if (room->isVip()) _hasVipRooms = true;
  g_instance = this;
}

DownloadManager::~DownloadManager() {
  if (g_instance == this) g_instance = nullptr;
}

DownloadManager* DownloadManager::instance() { return g_instance; }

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

}  // namespace com::ostrevan::content
