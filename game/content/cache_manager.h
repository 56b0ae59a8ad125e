#pragma once
// The file cache: every file the game downloads from the content store (room and cosmetic
// packages, room and lobby images, images by address) lies in the folder "Cache" of the data
// directory, and the index "cache.mem" beside that folder records each file's name, a tag
// (which version it holds, for most kinds the content's MD5) and its size. There is no
// eviction; a file goes when its content changes, its room expires, its image is broken or the
// cache is cleared. Every download also obeys the free-space rule: at least 50 MB free.
//
// Writes never leave half a file or half an index behind: a file is written beside its place
// and then moved there, and "cache.mem" likewise, so a crash or a full disk keeps the previous
// version of both. A download that fails in any way (network, status, MD5, time-out, size cap,
// a file that cannot be written) leaves the cache as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bitmap.h"
#include "game/server/ostrevan_web_services.h"

namespace com::ostrevan::content {

class DownloadableLocationContext;
class DownloadableAvatarContext;
class DownloadableDaubContext;
class DownloadableBackerContext;

/// One index entry.
class CacheItem {
 public:
  const std::string& fileName() const { return _fileName; }
  void setFileName(std::string v) { _fileName = std::move(v); }
  const std::string& md5() const { return _md5; }
  void setMd5(std::string v) { _md5 = std::move(v); }
  int fileSize() const { return _fileSize; }
  void setFileSize(int v) { _fileSize = v; }

  std::string _fileName;
  std::string _md5;
  int _fileSize = 0;

  template <class V>
  void fields(V& v) {
    v("_fileName", _fileName);
    v("_md5", _md5);
    v("_fileSize", _fileSize);
  }
};

/// File name to entry, in the order the entries were added; written as parallel `_keys` and
/// `_values` arrays.
class CacheDictionary {
 public:
  bool contains(const std::string& key) const { return _index.count(key) != 0; }
  CacheItem* find(const std::string& key);
  const CacheItem* find(const std::string& key) const;
  /// Adds or replaces; a replaced entry keeps its place.
  void set(const std::string& key, CacheItem item);
  bool remove(const std::string& key);
  void clear();
  std::size_t size() const { return _keys.size(); }
  const std::vector<std::string>& keys() const { return _keys; }
  const std::vector<CacheItem>& values() const { return _values; }

  std::vector<std::string> _keys;
  std::vector<CacheItem> _values;

  template <class V>
  void fields(V& v) {
    v("_keys", _keys);
    v("_values", _values);
  }
  /// Rebuilds the lookup after `_keys` and `_values` were read; false when they do not pair up
  /// or an entry's name is not a plain file name (such an index is not ours).
  bool rebuild();

 private:
  std::map<std::string, std::size_t> _index;
};

/// A decoded image held in memory. Its pixels are registered with the sprite registry under
/// `spriteName`, so any image component can show it by name.
struct CachedTexture {
  std::string spriteName;
  int width = 0;
  int height = 0;
  /// Raw pixel bytes (4 per pixel).
  std::size_t rawDataSize() const { return static_cast<std::size_t>(width) * height * 4; }
  /// Made in place of an image that could not be decoded.
  bool blank = false;
};
using TexturePtr = std::shared_ptr<const CachedTexture>;

class CacheManager : public engine::Component {
 public:
  static constexpr const char* CACHE_DIRECTORY = "Cache";
  static constexpr const char* CACHE_FILE_NAME = "cache.mem";
  static constexpr const char* LOBBY_PARTICLE_FILENAME = "LobbyParticle";
  static constexpr const char* LOBBY_BANNER_FILENAME = "LobbyBanner";
  static constexpr int BROKEN_FILE_BYTE_ARRAY_SIZE = 192;
  static constexpr int LEVEL_DOWNLOAD_TIMEOUT_MINUTES = 10;
  static constexpr int MINIMUM_AVAILABLE_STORAGE_MEGABYTES = 50;
  /// Largest package and largest image the cache accepts from the content store.
  static constexpr std::uint64_t MAX_PACKAGE_BYTES = 256ull * 1024 * 1024;
  static constexpr std::uint64_t MAX_IMAGE_BYTES = 16ull * 1024 * 1024;

  using TextureCallback = std::function<void(TexturePtr)>;
  using DownloadCallback = std::function<void()>;

  static CacheManager* instance();

  // ---- Paths -------------------------------------------------------------------------------
  /// The data directory joined with "Cache" / "cache.mem".
  static std::filesystem::path cacheDirectoryPath();
  static std::filesystem::path cachePath();

  // ---- Lookup and storage --------------------------------------------------------------------
  bool hasFile(const std::string& fileName) const { return _items.contains(fileName); }
  /// The entry's tag; empty when the index lacks the name.
  std::string getFileMd5(const std::string& fileName) const;
  const CacheDictionary& items() const { return _items; }
  /// None when the index lacks the name; else the image decoded before, or the file decoded now
  /// (at most 4096 x 4096) and remembered. A file that cannot be decoded gives an empty 1x1
  /// image (`blank`), which is not remembered.
  TexturePtr getTexture(const std::string& fileName);
  /// Writes the bytes as `fileName` in the folder `path` (which must be the cache folder or lie
  /// inside it) and records name, tag and size; false, with the cache unchanged, when the name
  /// is not plain or the file cannot be written.
  bool saveData(const std::string& data, const std::filesystem::path& path, const std::string& fileName,
                const std::string& md5);
  /// Encodes the bitmap as PNG and stores it in the cache folder.
  bool saveTexture(const engine::render::Bitmap& texture, const std::string& fileName, const std::string& md5);
  /// Only when the index holds the name: removes the entry and the file, saves the index.
  void deleteData(const std::filesystem::path& path, const std::string& fileName);
  /// Forgets the decoded image of that name.
  void removeTexture(const std::string& fileName);
  /// Writes the index (temporary file, then moved over "cache.mem"); false when it could not.
  bool save() const;
  /// Creates the folder when missing; reads "cache.mem" over the index when it exists. An
  /// unreadable index leaves the index as it was (logged).
  void load();
  /// Empties the index and the folder, deletes "cache.mem" and the download registry's key.
  void clear();

  // ---- Free space ------------------------------------------------------------------------------
  /// At least 50 MB free; once it has answered false it keeps answering false without
  /// measuring, until the application returns from a pause.
  bool hasMinimumRequiredDiskSpace();
  /// Free megabytes where the data directory lies; 50 when it cannot be measured.
  int currentDiskSpaceMegabytes() const;
  /// Replaces the measurement (tests): megabytes free, or none for a failed measurement.
  using FreeSpaceSource = std::function<std::optional<std::int64_t>()>;
  static void setFreeSpaceSource(FreeSpaceSource source);
  /// The dialog that tells the player a download of `what` ("level", "event") needs more room.
  static void showNotEnoughSpaceMessage(const std::string& what);
  static std::string notEnoughSpaceMessage(const std::string& what, int freeMegabytes);

  // ---- Deletion by kind ------------------------------------------------------------------------
  void deleteLobbyBannerTexture();
  void deleteLobbyParticleTexture();
  /// The room's images "{0}_Preview", "{0}_Title", "{0}_Postcard" with their decoded images,
  /// and its package (named after the room).
  void deleteLevel(const std::string& roomName);
  /// A cosmetic's package file ("Avatar12" and the like).
  void deletePackage(const std::string& fileName);

  // ---- Downloads -----------------------------------------------------------------------------
  struct PackageDownload {
    std::string fileName;  // in the cache folder; must be plain
    std::string url;
    /// The tag the stored file gets; a file already held with this tag is current.
    std::string md5;
    /// The MD5 the body must have; empty: the reply's entity tag must match the body.
    std::string expectedMd5;
    /// False: the request is returned unsent (the caller sends it).
    bool sendNow = true;
    /// Seconds for the whole request; none keeps the client's default.
    std::optional<double> timeoutSeconds;
  };
  /// Downloads a package into the cache: none when the file is current (or the download cannot
  /// be made: a name that is not plain, no address). `onStored` runs once the file is stored,
  /// `onFailed` when the download or the storing failed (the cache is then as it was).
  server::ServerRequestPtr downloadPackage(const PackageDownload& download, DownloadCallback onStored,
                                           DownloadCallback onFailed);
  /// A room's package: unsent, with the 10-minute time-out, checked against the entity tag; a
  /// failure shows the message dialog that names the room.
  server::ServerRequestPtr downloadLevel(const std::string& roomName, const std::string& url, const std::string& md5,
                                         DownloadCallback onComplete);
  /// The same for a registered room: on success its `updated` mark goes and the registry is saved.
  server::ServerRequestPtr downloadLevel(const std::shared_ptr<DownloadableLocationContext>& context,
                                         DownloadCallback onComplete);
  /// A cosmetic's package, sent at once: the descriptor reads `downloading` meanwhile, and the
  /// registry is saved when the download ends either way. None when current or not registered.
  server::ServerRequestPtr downloadAvatar(const std::shared_ptr<DownloadableAvatarContext>& context,
                                          DownloadCallback onComplete, DownloadCallback onError);
  server::ServerRequestPtr downloadDaub(const std::shared_ptr<DownloadableDaubContext>& context,
                                        DownloadCallback onComplete, DownloadCallback onError);
  server::ServerRequestPtr downloadBacker(const std::shared_ptr<DownloadableBackerContext>& context,
                                          DownloadCallback onComplete, DownloadCallback onError);
  void deleteAvatar(const DownloadableAvatarContext& context);
  void deleteDaub(const DownloadableDaubContext& context);
  void deleteBacker(const DownloadableBackerContext& context);
  /// The dialog a failed room download shows.
  static void showLevelDownloadFailed(const std::string& roomName);

  // ---- Images ----------------------------------------------------------------------------------
  /// An image by address. Empty address: `onComplete(nullptr)` at once. Kept under
  /// `fileNameOverride` when that is a plain name, else under a name made from the address.
  /// A download that fails gives `onComplete(nullptr)`; a broken image gives a blank image
  /// when `useBlankTextureOnError`, else none.
  void getTextureByUrl(const std::string& url, TextureCallback onComplete, const std::string& fileNameOverride = {},
                       bool useBlankTextureOnError = true);
  /// The shared fetch behind the image operations: from memory or disk when held, else
  /// downloaded (entity-tag check), stored with `tag`, decoded and checked. `onFailed` runs
  /// when the download fails.
  void fetchImage(const std::string& url, const std::string& fileName, const std::string& tag,
                  TextureCallback onComplete, bool blankOnBroken, DownloadCallback onFailed = nullptr);
  /// A broken image (one that decoded to nothing, or to exactly 192 bytes of pixels) loses its
  /// file and entry and becomes a blank 1x1 image, or none when `useBlank` is false.
  TexturePtr tryFixBrokenTexture(TexturePtr texture, const std::string& fileName, bool useBlank);
  /// The lobby's banner and particle pictures (tagged with the registry's content MD5) and a
  /// registered room's postcard, title and preview pictures (tagged with the room's MD5). An
  /// empty address does nothing; a failed download reports nothing.
  void getLobbyBannerTexture(TextureCallback onComplete);
  void getLobbyParticleTexture(TextureCallback onComplete);
  void getPostcardTexture(const DownloadableLocationContext& context, TextureCallback onComplete);
  void getLevelTitleTexture(const DownloadableLocationContext& context, TextureCallback onComplete);
  void getLevelPreviewTexture(const DownloadableLocationContext& context, TextureCallback onComplete);

 protected:
  void awake() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  static TexturePtr blankTexture();
  template <class D>
  server::ServerRequestPtr downloadCosmetic(const std::shared_ptr<D>& context, DownloadCallback onComplete,
                                            DownloadCallback onError);
  CacheDictionary _items;
  std::map<std::string, TexturePtr> _textures;
  bool _hasMinimumRequiredDiskSpace = true;
};

}  // namespace com::ostrevan::content
