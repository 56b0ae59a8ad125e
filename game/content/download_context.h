#pragma once
// The download registry: the downloadable rooms, avatars, daubs and frames that the server's
// content manifest announced, with the rest of the manifest that the game keeps between starts
// (lobby banner and particle image, promotion, experiments, lapsed-player notification tracks,
// VIP tiers, store templates, favourite packages, inactivity threshold, content and privacy
// MD5s). It applies a new manifest in a fixed chain of steps, raises change events, records
// the newest cosmetic ids for the "new" badges and saves itself under "DownloadContext".
//
// Whether a piece of content is on the device is not kept here: the file cache's index says so.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/content/downloadable_context.h"
#include "game/data/vip_manager.h"
#include "game/server/version_check_message_response.h"

namespace com::ostrevan::content {

class DownloadContext {
 public:
  static constexpr const char* PLAYER_PREF_KEY = "DownloadContext";
  static constexpr const char* NEWESET_DAUB_ID_PLAYER_PREF_KEY = "NewestDaubId";
  static constexpr const char* NEWESET_AVATAR_ID_PLAYER_PREF_KEY = "NewestAvatarId";
  static constexpr const char* NEWESET_BACKER_ID_PLAYER_PREF_KEY = "NewestBackerId";
  /// The build identifier saved with the registry. A build whose cached packages the previous
  /// build cannot read must change it: a different value clears the file cache at start-up.
  static constexpr const char* CONTENT_BUILD_VERSION = "bingo-content-1";

  /// The registry of the running session (the catalogue's); created empty on first use.
  static DownloadContext& instance();
  static void setInstance(std::shared_ptr<DownloadContext> context);
  static void dropInstance();

  // ---- Saving ------------------------------------------------------------------------------
  /// Reads the stored record, clears the file cache when it was written by another build (or
  /// never), and removes the rooms that have expired.
  void load();
  /// Writes the record under "DownloadContext" in one store transaction.
  void save();
  /// Deletes the stored record.
  static void clear();

  // ---- The manifest ------------------------------------------------------------------------
  void updateStoreTemplate(const std::optional<server::Json>& messageResponse);
  void updateFavoritePackages(const std::optional<server::Json>& messageResponse);
  /// Applies a content manifest (`md5` is the version check's); `onComplete` runs before this
  /// returns. Items that cannot be used are logged and left out; the rest is applied.
  void updateDownloadableContent(const std::optional<server::ContentMessageResponse>& contentMessageResponse,
                                 const std::string& md5, std::function<void()> onComplete);

  /// Removes every expired room; saves and answers true when it removed one.
  bool checkLocationExpirations();
  /// Deletes the room's cached files, announces its expiry and drops it from the registry.
  void removeLocation(const DownloadableLocationContext& location);

  void updateLocations(const std::vector<std::shared_ptr<DownloadableLocationContext>>& locations,
                       const std::function<void(bool)>& onComplete);
  /// Registers one room; whether the registry changed.
  bool updateLocation(const std::shared_ptr<DownloadableLocationContext>& location);
  void updateDaubs(const std::vector<std::shared_ptr<DownloadableDaubContext>>& daubs_,
                   const std::function<void(bool, int)>& onComplete);
  bool updateDaub(const std::shared_ptr<DownloadableDaubContext>& daub, int& newId);
  void updateAvatars(const std::vector<std::shared_ptr<DownloadableAvatarContext>>& avatars,
                     const std::function<void(bool, int)>& onComplete);
  bool updateAvatar(const std::shared_ptr<DownloadableAvatarContext>& avatar, int& newId);
  void updateBackers(const std::vector<std::shared_ptr<DownloadableBackerContext>>& backers,
                     const std::function<void(bool, int)>& onComplete);
  bool updateBacker(const std::shared_ptr<DownloadableBackerContext>& backer, int& newId);

  // ---- Events (static: they outlive a restart's new registry) ------------------------------
  using OnLocationChangesFound = std::function<void(const std::string& text)>;
  using OnLocationExpired = std::function<void(const std::string& locationName)>;
  using OnDaubChangesFound = std::function<void()>;
  using OnAvatarChangesFound = std::function<void()>;
  using OnBackerChangesFound = std::function<void()>;
  static inline engine::Event<const std::string&> LocationChangesFoundEvent;
  static inline engine::Event<const std::string&> LocationExpiredEvent;
  static inline engine::Event<> DaubChangesFoundEvent;
  static inline engine::Event<> AvatarChangesFoundEvent;
  static inline engine::Event<> BackerChangesFoundEvent;

  // ---- Reads -------------------------------------------------------------------------------
  const std::string& lobbyParticleURL() const { return _lobbyParticleURL; }
  const std::string& hourlyBonusPushTitle() const { return _hourlyBonusPushTitle; }
  const std::string& hourlyBonusPushMessage() const { return _hourlyBonusPushMessage; }
  const server::PromoContext& promo() const { return _promo; }
  const server::Json& lobbyBanner() const { return _lobbyBanner; }
  DownloadedLocationDictionary& locations() { return _locations; }
  DownloadedDaubDictionary& daubs() { return _daubs; }
  DownloadedAvatarDictionary& avatars() { return _avatars; }
  DownloadedBackerDictionary& backers() { return _backers; }
  const std::vector<server::Json>& experiments() const { return _experiments; }
  const std::vector<server::Json>& lapsedPlayerNotificationTracks() const { return _lapsedPlayerNotificationTracks; }
  const std::vector<data::VIPTierContext>& vipTiers() const { return _vipTiers; }
  const std::optional<server::Json>& storeTemplates() const { return _storeTemplates; }
  const std::optional<server::Json>& favoritePackages() const { return _favoritePackages; }
  int inactiveThreshold() const { return _inactiveThreshold; }
  const std::string& unityVersion() const { return _unityVersion; }
  const std::string& contentMd5() const { return _contentMd5; }
  void setContentMd5(std::string md5) { _contentMd5 = std::move(md5); }
  const std::string& privacyMd5() const { return _privacyMd5; }
  void setPrivacyMd5(std::string md5) { _privacyMd5 = std::move(md5); }
  const std::string& lastPromoMd5() const { return _lastPromoMd5; }
  void setLastPromoMd5(std::string md5) { _lastPromoMd5 = std::move(md5); }

  /// The record as it is saved.
  server::Json toJson() const;
  /// Reads a saved record over this one. Parts that do not read keep their current values and
  /// are reported; entries of the dictionaries that do not read are left out.
  std::vector<std::string> readJson(const server::Json& in);

  /// The build identifier `load` compares with (tests pretend to be another build).
  static void setBuildVersionForTesting(std::optional<std::string> version);
  static std::string buildVersion();

 private:
  template <class D, class Dict>
  bool updateCosmetic(Dict& dictionary, const std::shared_ptr<D>& item, int& newId);
  template <class D, class Dict>
  void updateCosmetics(Dict& dictionary, const std::vector<std::shared_ptr<D>>& items,
                       const std::function<void(bool, int)>& onComplete);

  std::string _lobbyParticleURL;
  std::string _hourlyBonusPushTitle;
  std::string _hourlyBonusPushMessage;
  server::PromoContext _promo;
  server::Json _lobbyBanner = server::Json::object();
  DownloadedLocationDictionary _locations;
  DownloadedDaubDictionary _daubs;
  DownloadedAvatarDictionary _avatars;
  DownloadedBackerDictionary _backers;
  std::vector<server::Json> _experiments;
  std::vector<server::Json> _lapsedPlayerNotificationTracks;
  std::vector<data::VIPTierContext> _vipTiers;
  std::optional<server::Json> _storeTemplates;
  std::optional<server::Json> _favoritePackages;
  int _inactiveThreshold = 0;
  std::string _unityVersion;
  std::string _contentMd5;
  std::string _privacyMd5;
  std::string _lastPromoMd5;
};

}  // namespace com::ostrevan::content
