#pragma once
// The live catalogue of the game's content: the rooms and the three kinds of cosmetics
// (avatars, daubs, frames). It starts from the built-in content (data/rooms.json,
// data/avatars.json, data/daubs.json, data/backers.json) and, once per start of the game, takes
// in what the download registry recorded from the server's content manifest. Every feature
// that lists rooms or cosmetics reads it through `instance`.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/collectibles/content_item_context.h"
#include "game/content/download_context.h"
#include "game/data/location_context.h"

namespace com::ostrevan::data {
enum class ItemType : int;
}

namespace com::ostrevan::content {

class DownloadManager {
 public:
  using AvatarContextDictionary = std::map<int, std::shared_ptr<collectibles::AvatarContext>>;

  /// Becomes the instance, holding the built-in rooms and cosmetics.
  DownloadManager();
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  /// The single instance; none before one exists.
  static DownloadManager* instance();

  /// Before the login's version step: a new download registry, loaded from the preference
  /// store (which may clear the file cache, so the cache must be up by then).
  void start();

  // ---- The catalogue -----------------------------------------------------------------------
  DownloadContext& downloadContext() { return DownloadContext::instance(); }
  void setDownloadContext(std::shared_ptr<DownloadContext> context) { DownloadContext::setInstance(std::move(context)); }
  std::vector<std::shared_ptr<data::LocationContext>>& locations() { return _locations; }
  void setLocations(std::vector<std::shared_ptr<data::LocationContext>> rooms) { _locations = std::move(rooms); }
  AvatarContextDictionary& avatars() { return _avatars; }
  /// The list index of a daub is its id.
  std::vector<std::shared_ptr<collectibles::DaubContext>>& daubbers() { return _daubbers; }
  /// The list index of a frame is its id.
  std::vector<std::shared_ptr<collectibles::BackerContext>>& backers() { return _backers; }
  bool hasVipRooms() const { return _hasVipRooms; }

  /// The rooms the lobby shows: all of them, less the tutorial room once its stamp collection
  /// is done.
  int locationDisplayCount() const;
  /// The rooms in list order that are not locked, without the tutorial room.
  std::vector<std::shared_ptr<data::LocationContext>> unlockedLocations() const;
  /// An avatar by id, or a daub or frame by list index; none for other kinds or unknown ids.
  std::shared_ptr<collectibles::ContentItemContext> getContentContextByType(data::ItemType contentType,
                                                                            int contentId) const;

  /// Merges the download registry into the catalogue and announces it (once per start, after
  /// the login's version step).
  void initDownloadedContent();

  /// The lobby order: display index, then downloaded rooms before built-in ones, then the
  /// downloaded rooms' priority.
  static bool locationOrder(const data::LocationContext& a, const data::LocationContext& b);

  // ---- Events ------------------------------------------------------------------------------
  using OnLocationsUpdated = std::function<void()>;
  using OnAvatarsUpdated = std::function<void()>;
  using OnDaubsUpdated = std::function<void()>;
  using OnBackersUpdated = std::function<void()>;
  engine::Event<> LocationsUpdatedEvent;
  engine::Event<> AvatarsUpdatedEvent;
  engine::Event<> DaubsUpdatedEvent;
  engine::Event<> BackersUpdatedEvent;

  // ---- Built-in data -----------------------------------------------------------------------
  /// Cosmetic records from a JSON list; unreadable records are left out with a log. Daubs and
  /// frames must arrive in id order from 0 without gaps: the list stops at the first that does not.
  static AvatarContextDictionary readAvatars(std::string_view jsonText);
  static std::vector<std::shared_ptr<collectibles::DaubContext>> readDaubs(std::string_view jsonText);
  static std::vector<std::shared_ptr<collectibles::BackerContext>> readBackers(std::string_view jsonText);

 private:
  void addDownloadedLocations();
  void addDownloadedDaubs();
  void addDownloadedAvatars();
  void addDownloadedBackers();
  void sortLocations();

  std::vector<std::shared_ptr<data::LocationContext>> _locations;
  AvatarContextDictionary _avatars;
  std::vector<std::shared_ptr<collectibles::DaubContext>> _daubbers;
  std::vector<std::shared_ptr<collectibles::BackerContext>> _backers;
  bool _hasVipRooms = false;
};

}  // namespace com::ostrevan::content
