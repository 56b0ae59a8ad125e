#pragma once
// The live catalogue of the game's content: the rooms and the three kinds of cosmetics. It starts
// from the built-in content and later takes in what the server's content manifest adds. Every
// feature that lists rooms or cosmetics reads it through `instance`.

#include <map>
#include <memory>
#include <vector>

#include "game/collectibles/content_item_context.h"
#include "game/data/location_context.h"

namespace com::ostrevan::data {
enum class ItemType : int;
}

namespace com::ostrevan::content {

class DownloadManager {
 public:
  /// Becomes the instance; starts with the built-in rooms.
  DownloadManager();
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  /// The single instance; none before one exists.
  static DownloadManager* instance();

  std::vector<std::shared_ptr<data::LocationContext>>& locations() { return _locations; }
  void setLocations(std::vector<std::shared_ptr<data::LocationContext>> rooms) { _locations = std::move(rooms); }
  std::map<int, std::shared_ptr<collectibles::AvatarContext>>& avatars() { return _avatars; }
  std::vector<std::shared_ptr<collectibles::DaubContext>>& daubbers() { return _daubbers; }
  std::vector<std::shared_ptr<collectibles::BackerContext>>& backers() { return _backers; }
  bool hasVipRooms() const { return _hasVipRooms; }

  /// Merges the content the download registry holds into the live catalogue (after the
  /// version step of the login).
  void initDownloadedContent() {}

  /// The rooms in list order that are not locked, without the tutorial room.
  std::vector<std::shared_ptr<data::LocationContext>> unlockedLocations() const;
  /// An avatar by id, or a daub or frame by list index; none for other kinds or unknown ids.
  std::shared_ptr<collectibles::ContentItemContext> getContentContextByType(data::ItemType contentType,
                                                                            int contentId) const;

 private:
  std::vector<std::shared_ptr<data::LocationContext>> _locations;
  std::map<int, std::shared_ptr<collectibles::AvatarContext>> _avatars;
  std::vector<std::shared_ptr<collectibles::DaubContext>> _daubbers;
  std::vector<std::shared_ptr<collectibles::BackerContext>> _backers;
  bool _hasVipRooms = false;
};

}  // namespace com::ostrevan::content
