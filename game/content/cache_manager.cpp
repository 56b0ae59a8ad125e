/*
 * Keeps downloaded packages and pictures as files under the data directory, with an index that
 * gives each file name its tag and size. The index is read when the component awakes and written
 * again after each file stored or deleted, so the data directory has to be set before then.
 * Downloads end in `saveData`, which puts the file in place first and its index entry second.
 * Pictures are read back through `getTexture`, which decodes the file, registers it as a sprite
 * and remembers it by name. Replies that arrive later look the cache up through `current()`
 * instead of holding on to the component that sent the request.
 */
#include "game/content/cache_manager.h"

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_registry.h"
#include "game/content/download_context.h"
#include "game/content/downloadable_context.h"
#include "game/content/plain_name.h"
#include "game/shell/error.h"
#include "platform/config/data_directory.h"
#include "platform/device/device_info.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::content {

namespace fs = std::filesystem;
using engine::Log;

// ---- CacheDictionary -------------------------------------------------------------------------

CacheItem* CacheDictionary::find(const std::string& key) {
  // The pointer goes into `_values`, so it holds only until the next `set`, `remove` or `clear`.
  auto it = _index.find(key);
  return it == _index.end() ? nullptr : &_values[it->second];
}

const CacheItem* CacheDictionary::find(const std::string& key) const {
  auto it = _index.find(key);
  return it == _index.end() ? nullptr : &_values[it->second];
}

void CacheDictionary::set(const std::string& key, CacheItem item) {
  // A known key keeps its place in the order and only its item is exchanged, so the positions in
  // `_index` stay valid.
  if (auto* existing = find(key)) {
    *existing = std::move(item);
    return;
  }
  // The position is taken before the push: with two entries held, the new one gets position 2,
  // which is where the next two lines put it.
  _index[key] = _keys.size();
  _keys.push_back(key);
  _values.push_back(std::move(item));
}

bool CacheDictionary::remove(const std::string& key) {
  auto it = _index.find(key);
  if (it == _index.end()) return false;
  const std::size_t at = it->second;
  _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(at));
  _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(at));
  // Every entry behind the removed one moves down by one, so all positions are counted anew.
  // Removing b from a, b, c moves c from 2 to 1, and its old position would point past the end.
  _index.clear();
  for (std::size_t i = 0; i < _keys.size(); ++i) _index[_keys[i]] = i;
  return true;
}

void CacheDictionary::clear() {
  _keys.clear();
  _values.clear();
  _index.clear();
}

// Derives `_index` from the two lists after they were read from a file. On false the index may be
// half filled, so the caller has to throw the dictionary away, as `load` does.
bool CacheDictionary::rebuild() {
  _index.clear();
  // Keys and values are separate lists, and with unequal lengths a position could point outside
  // `_values`.
  if (_keys.size() != _values.size()) return false;
  for (std::size_t i = 0; i < _keys.size(); ++i) {
    if (!isPlainName(_keys[i])) return false;
    // A name listed twice ends up pointing at its later entry.
    _index[_keys[i]] = i;
  }
  return true;
}

namespace {

// The shape of the index file. Writing and reading both use it, so the field name is part of the
// format and changing it would orphan saved indexes.
struct CacheFile {
  CacheDictionary _items;
  template <class V>
  void fields(V& v) {
    v("_items", _items);
  }
};

// Does not own the component: it is null until one awakes and again after that one is destroyed,
// so callers have to test it.
CacheManager*& current() {
  static CacheManager* c = nullptr;
  return c;
}

// An empty function means that the device itself is measured.
CacheManager::FreeSpaceSource& freeSpaceSource() {
  static CacheManager::FreeSpaceSource s;
  return s;
}

// Writes `bytes` beside `target` and moves the result over it, so that readers see the old
// file or the new one, never part of either.
bool writeReplacing(const fs::path& target, const std::string& bytes, std::string* error) {
  // The temporary file lies in the target's own directory because a rename cannot cross file
  // systems. The random ending keeps two writes of the same target from sharing one temporary
  // file.
  fs::path temp = target;
  temp += ".tmp-" + std::to_string(std::random_device{}());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Written bytes may still sit in the stream's buffer; flushing here lets a full disk show in
    // the test below, before the old file is replaced.
    out.flush();
    if (!out) {
      // Some platforms refuse to remove a file that is still open.
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    if (error) *error = "cannot move " + temp.string() + " into place: " + ec.message();
    return false;
  }
  return true;
}

// A file that cannot be opened gives nothing, while an empty file gives an empty string.
std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string spriteNameFor(const std::string& fileName) { return "cache/" + fileName; }

}  // namespace

// ---- The component ---------------------------------------------------------------------------

CacheManager* CacheManager::instance() { return current(); }

void CacheManager::awake() {
  current() = this;
  if (gameObject()) engine::dontDestroyOnLoad(gameObject());
  load();
}

void CacheManager::onDestroy() {
  // If another cache has awoken in the meantime, the late end of this one must not unset it.
  if (current() == this) current() = nullptr;
}

void CacheManager::onApplicationPause(bool paused) {
  // Space freed while the game was away counts again.
  if (!paused) _hasMinimumRequiredDiskSpace = true;
}

fs::path CacheManager::cacheDirectoryPath() { return platform::DataDirectory::path() / CACHE_DIRECTORY; }
fs::path CacheManager::cachePath() { return platform::DataDirectory::path() / CACHE_FILE_NAME; }

// Returns the tag the file was stored with, or an empty string for an unknown name. For pictures
// stored by `getTextureByUrl` the tag is a random number, not a checksum.
std::string CacheManager::getFileMd5(const std::string& fileName) const {
  const CacheItem* item = _items.find(fileName);
  return item ? item->md5() : std::string();
}

// ---- Index -----------------------------------------------------------------------------------

bool CacheManager::save() const {
  if (!platform::DataDirectory::isSet()) return false;
  CacheFile file{_items};
  std::string error;
  if (!writeReplacing(cachePath(), platform::json::write(file), &error)) {
    Log::error("The file cache's index could not be saved: {}", error);
    return false;
  }
  return true;
}

// Replaces the index in memory only when the whole file was read and its names passed `rebuild`;
// each earlier way out leaves the index as it was. No file at all, as on a first start, is not
// reported as an error.
void CacheManager::load() {
  if (!platform::DataDirectory::isSet()) return;
  std::error_code ec;
  fs::create_directories(cacheDirectoryPath(), ec);
  auto text = readFile(cachePath());
  if (!text) return;
  auto read = platform::json::read<CacheFile>(*text);
  if (!read) {
    Log::error("The file cache's index could not be read: {}", read.error);
    return;
  }
  if (!read->_items.rebuild()) {
    Log::error("The file cache's index lists names that are not plain file names; it is ignored");
    return;
  }
  _items = std::move(read->_items);
}

void CacheManager::clear() {
  // The index in memory is emptied even when no data directory is set; only the work on files
  // needs one.
  _items.clear();
  platform::PreferenceStore::instance().deleteKey("DownloadContext");
  if (!platform::DataDirectory::isSet()) return;
  std::error_code ec;
  const fs::path dir = cacheDirectoryPath();
  if (fs::exists(dir, ec)) {
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
  }
  fs::remove(cachePath(), ec);
}

// ---- Files -----------------------------------------------------------------------------------

bool CacheManager::saveData(const std::string& data, const fs::path& path, const std::string& fileName,
                            const std::string& md5) {
  if (!platform::DataDirectory::isSet()) return false;
  const fs::path root = cacheDirectoryPath();
  std::error_code ec;
  fs::create_directories(root, ec);
  // `path` is a directory, either the cache root or one below it. The test comes before
  // `create_directories`, so a refused path leaves no directory behind.
  if (path != root && !liesInside(root, path)) {
    Log::error("Refused to store \"{}\" outside the file cache ({})", fileName, path.string());
    return false;
  }
  fs::create_directories(path, ec);
  auto target = resolveInside(path, fileName, "cached file");
  if (!target) return false;
  std::string error;
  if (!writeReplacing(*target, data, &error)) {
    Log::error("The file cache could not store \"{}\": {}", fileName, error);
    return false;
  }
  CacheItem item;
  item.setFileName(fileName);
  item.setMd5(md5);
  // The size is kept as an int, so data of 3 GB would be recorded as 2147483647.
  item.setFileSize(static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX)));
  // Reached only once the file is in place, so a failed write leaves the earlier entry together
  // with its earlier file. The key is the file name without its directory: equal names in two
  // directories share one entry.
  _items.set(fileName, std::move(item));
  save();
  return true;
}

bool CacheManager::saveTexture(const engine::render::Bitmap& texture, const std::string& fileName,
                               const std::string& md5) {
  if (!platform::DataDirectory::isSet() || !isPlainName(fileName)) return false;
  std::error_code ec;
  fs::create_directories(cacheDirectoryPath(), ec);
  // The encoder writes to a path, not to memory, so the picture takes a detour through a temporary
  // file whose bytes then go through `saveData` like a download's. The temporary file is removed
  // whether encoding succeeds or not.
  const fs::path temp = cacheDirectoryPath() / (".png-" + std::to_string(std::random_device{}()));
  std::string error;
  if (!engine::render::SdlRenderer::savePng(texture, temp.string(), &error)) {
    Log::error("The file cache could not encode \"{}\": {}", fileName, error);
    fs::remove(temp, ec);
    return false;
  }
  auto bytes = readFile(temp);
  fs::remove(temp, ec);
  return bytes && saveData(*bytes, cacheDirectoryPath(), fileName, md5);
}

// Acts only on names in the index; other files stay untouched. The entry goes even if the file
// cannot be removed. A picture already decoded stays in `_textures`, which is why the callers for
// pictures also call `removeTexture`.
void CacheManager::deleteData(const fs::path& path, const std::string& fileName) {
  if (!_items.contains(fileName)) return;
  _items.remove(fileName);
  if (auto target = resolveInside(path, fileName, "cached file")) {
    std::error_code ec;
    if (liesInside(cacheDirectoryPath(), *target)) fs::remove(*target, ec);
  }
  save();
}

void CacheManager::removeTexture(const std::string& fileName) { _textures.erase(fileName); }

TexturePtr CacheManager::blankTexture() {
  auto t = std::make_shared<CachedTexture>();
  t->spriteName = "cache/blank";
  t->width = 1;
  t->height = 1;
  t->blank = true;
  static bool registered = false;
  // Each call returns a new object, but all share one sprite. It is registered on the first call,
  // and again if the registry no longer holds it, for instance after being emptied.
  if (!registered || !engine::render::SpriteRegistry::instance().find(t->spriteName)) {
    engine::render::SpriteRegistry::instance().registerBitmap(t->spriteName, engine::render::Bitmap(1, 1));
    registered = true;
  }
  return t;
}

// Null means that the index does not know the name. A listed file that is missing or cannot be
// decoded gives the blank picture instead, which is not remembered, so the next call tries the
// file again.
TexturePtr CacheManager::getTexture(const std::string& fileName) {
  if (!_items.contains(fileName)) return nullptr;
  if (auto it = _textures.find(fileName); it != _textures.end()) return it->second;
  std::optional<std::string> bytes;
  if (auto path = resolveInside(cacheDirectoryPath(), fileName, "cached file")) bytes = readFile(*path);
  std::string error;
  auto bitmap = bytes ? engine::render::SpriteRegistry::decodePng(bytes->data(), bytes->size(), &error)
                      : std::nullopt;
  if (!bitmap) {
    // An image that cannot be decoded reads as the empty image the broken-image rule looks for.
    Log::warning("Cached image \"{}\" could not be decoded: {}", fileName, bytes ? error : "no file");
    return blankTexture();
  }
  auto t = std::make_shared<CachedTexture>();
  t->spriteName = spriteNameFor(fileName);
  // The size has to be read before the bitmap is moved into the registry below.
  t->width = bitmap->width();
  t->height = bitmap->height();
  engine::render::SpriteRegistry::instance().registerBitmap(t->spriteName, std::move(*bitmap));
  _textures[fileName] = t;
  return t;
}

// Passes a good picture through. One that is null, blank or exactly of the size that marks a
// broken image loses its file and index entry, so a later fetch downloads it again; the caller
// gets a blank picture or null, as `useBlank` says.
TexturePtr CacheManager::tryFixBrokenTexture(TexturePtr texture, const std::string& fileName, bool useBlank) {
  if (texture && !texture->blank && texture->rawDataSize() != static_cast<std::size_t>(BROKEN_FILE_BYTE_ARRAY_SIZE))
    return texture;
  deleteData(cacheDirectoryPath(), fileName);
  return useBlank ? blankTexture() : nullptr;
}

// ---- Free space ------------------------------------------------------------------------------

void CacheManager::setFreeSpaceSource(FreeSpaceSource source) { freeSpaceSource() = std::move(source); }

int CacheManager::currentDiskSpaceMegabytes() const {
  std::optional<std::int64_t> mb;
  if (freeSpaceSource()) {
    mb = freeSpaceSource()();
  } else if (auto bytes = platform::DeviceInfo::freeDiskSpaceBytes(platform::DataDirectory::path())) {
    // The division rounds down: 157286399 bytes, one short of 150 MB, count as 149.
    mb = static_cast<std::int64_t>(*bytes / (1024 * 1024));
  }
  // An unknown amount counts as exactly the minimum, which passes the test in
  // `hasMinimumRequiredDiskSpace`, so a failed measurement does not block downloads.
  if (!mb) {
    Log::warning("The free disk space could not be measured; counting {} MB", MINIMUM_AVAILABLE_STORAGE_MEGABYTES);
    return MINIMUM_AVAILABLE_STORAGE_MEGABYTES;
  }
  return static_cast<int>(std::clamp<std::int64_t>(*mb, 0, INT32_MAX));
}

// Measures only while the last answer was yes. Once space was short the answer stays no, without
// measuring again, until `onApplicationPause` reports the game's return and sets the flag.
bool CacheManager::hasMinimumRequiredDiskSpace() {
  if (_hasMinimumRequiredDiskSpace)
    _hasMinimumRequiredDiskSpace = currentDiskSpaceMegabytes() >= MINIMUM_AVAILABLE_STORAGE_MEGABYTES;
  return _hasMinimumRequiredDiskSpace;
}

std::string CacheManager::notEnoughSpaceMessage(const std::string& what, int freeMegabytes) {
  return fmt::format(
      "<b>\nLooks like you don't have enough space on your device to download this {}!\n<color=yellow> "
      "<size=+50>You need at least {}<sub>MB!</sub></size></color>\n <color=#FFC733FF><size=+15>You only have "
      "{}<sub>MB</sub> right now..</size></color>\n\n<color=#04FFEAFF>Please clear up some space and try "
      "again!</color>",
      what, MINIMUM_AVAILABLE_STORAGE_MEGABYTES, freeMegabytes);
}

void CacheManager::showNotEnoughSpaceMessage(const std::string& what) {
  const int free = current() ? current()->currentDiskSpaceMegabytes() : MINIMUM_AVAILABLE_STORAGE_MEGABYTES;
  system::Error::showMessage("UH OH ):", notEnoughSpaceMessage(what, free), "GOT IT!", "Cancel", nullptr, nullptr,
                             true, 1.0f);
}

// ---- Deletion by kind ------------------------------------------------------------------------

void CacheManager::deleteLobbyBannerTexture() {
  deleteData(cacheDirectoryPath(), LOBBY_BANNER_FILENAME);
  removeTexture(LOBBY_BANNER_FILENAME);
}

void CacheManager::deleteLobbyParticleTexture() {
  deleteData(cacheDirectoryPath(), LOBBY_PARTICLE_FILENAME);
  removeTexture(LOBBY_PARTICLE_FILENAME);
}

void CacheManager::deleteLevel(const std::string& roomName) {
  // These endings must match the ones that the postcard, title and preview getters below add to
  // the room's key. For a room "Paris" this deletes "Paris_Preview", "Paris_Title" and
  // "Paris_Postcard"; the package itself has the bare name and is never decoded as a picture, so
  // it needs only `deleteData`.
  for (const char* suffix : {"_Preview", "_Title", "_Postcard"}) {
    const std::string name = roomName + suffix;
    deleteData(cacheDirectoryPath(), name);
    removeTexture(name);
  }
  deleteData(cacheDirectoryPath(), roomName);
}

void CacheManager::deletePackage(const std::string& fileName) { deleteData(cacheDirectoryPath(), fileName); }

// ---- Downloads -------------------------------------------------------------------------------

server::ServerRequestPtr CacheManager::downloadPackage(const PackageDownload& d, DownloadCallback onStored,
                                                       DownloadCallback onFailed) {
  // A null result means that no request was made and neither callback will run: the file is
  // already held under this tag, the name was refused, the address is empty or the service gave no
  // request. Callers have to handle that case themselves.
  if (const CacheItem* item = _items.find(d.fileName); item && item->md5() == d.md5) return nullptr;
  if (!isPlainName(d.fileName)) {
    Log::warning("Refused to download into \"{}\": not a plain file name", d.fileName);
    return nullptr;
  }
  if (d.url.empty()) return nullptr;
  // Copied because `d` belongs to the caller and may be gone when the reply arrives.
  const std::string fileName = d.fileName, tag = d.md5;
  // The reply's callback needs the request, which does not exist until `getData` has taken the
  // callback, so the pointer is filled in afterwards. It is weak because the request holds the
  // callback: a strong pointer would make the two keep each other alive.
  auto self = std::make_shared<std::weak_ptr<server::ServerRequest>>();
  // The cache may be gone by the time the reply comes (a restart); the reply then stores nothing.
  auto stored = [fileName, tag, onStored, onFailed, self](const std::string& body, const platform::http::Response&) {
    CacheManager* cache = current();
    // A reply that arrives but cannot be stored counts as a failed download.
    if (!cache || !cache->saveData(body, cacheDirectoryPath(), fileName, tag)) {
      if (onFailed) onFailed();
      return;
    }
    // The client's last progress report can be lost when the reply ends within one frame; a
    // listener (the progress popup) must still learn that every byte is here.
    if (auto request = self->lock(); request && request->request().onProgress)
      request->request().onProgress(body.size(), body.size());
    if (onStored) onStored();
  };
  auto failed = [fileName, onFailed](const std::string&, const std::string&, server::OstrevanWebServices::ErrorID) {
    Log::warning("Download of \"{}\" failed; the cache keeps what it had", fileName);
    if (onFailed) onFailed();
  };
  // `md5` is the tag kept in the index, which decides whether a held file is current;
  // `expectedMd5` is a separate value that goes to the request.
  auto request = server::OstrevanWebServices::instance().getData(d.url, false, stored, failed, d.expectedMd5);
  if (!request) return nullptr;
  *self = request;
  // The limits belong to the request and must be set before it is sent. With `sendNow` off, the
  // caller has to send it, which leaves time to attach a progress listener.
  request->request().maxBodyBytes = MAX_PACKAGE_BYTES;
  if (d.timeoutSeconds) request->request().timeout = *d.timeoutSeconds;
  if (d.sendNow) request->send();
  return request;
}

void CacheManager::showLevelDownloadFailed(const std::string& roomName) {
  system::Error::showMessage(
      "UH OH!",
      "\n<b><size=+30>Looks like there was an issue downloading <color=yellow>" + roomName +
          "</color>.. ):</size></b>\n\n<color=yellow>Please make sure you're connected to the internet and try "
          "again!</color>",
      "Ok!", "Cancel", nullptr, nullptr, true, 1.0f);
}

// Returns the request unsent; the caller sends it. `onComplete` runs only after the package is
// stored, while a failure shows the message instead and does not reach the caller's callback.
server::ServerRequestPtr CacheManager::downloadLevel(const std::string& roomName, const std::string& url,
                                                     const std::string& md5, DownloadCallback onComplete) {
  PackageDownload d;
  d.fileName = roomName;
  d.url = url;
  d.md5 = md5;
  d.sendNow = false;
  // The request counts in seconds: a limit of 10 minutes would be passed as 600.0.
  d.timeoutSeconds = LEVEL_DOWNLOAD_TIMEOUT_MINUTES * 60.0;
  return downloadPackage(d, std::move(onComplete), [roomName] { showLevelDownloadFailed(roomName); });
}

server::ServerRequestPtr CacheManager::downloadLevel(const std::shared_ptr<DownloadableLocationContext>& context,
                                                     DownloadCallback onComplete) {
  if (!context || !context->locationContext()) return nullptr;
  const std::string name = context->key();
  // A running download should not keep the context alive. If it is gone by the end, its flag is
  // skipped, but `onComplete` still runs.
  std::weak_ptr<DownloadableLocationContext> weak = context;
  return downloadLevel(name, context->url(), context->md5(), [weak, onComplete] {
    if (auto c = weak.lock()) {
      c->setUpdated(false);
      DownloadContext::instance().save();
    }
    if (onComplete) onComplete();
  });
}

// Shared by avatars, daubs and backers; `D` must offer `fileName`, `url`, `md5` and
// `setDownloading`. The context's downloading flag is true from before the request is made until
// its reply, whether that brings success or failure.
template <class D>
server::ServerRequestPtr CacheManager::downloadCosmetic(const std::shared_ptr<D>& context, DownloadCallback onComplete,
                                                        DownloadCallback onError) {
  if (!context) return nullptr;
  PackageDownload d;
  d.fileName = context->fileName();
  d.url = context->url();
  d.md5 = context->md5();
  // `downloadPackage` makes the same test, but here it comes before the flag is raised, so an item
  // already held is never marked as downloading.
  if (const CacheItem* item = _items.find(d.fileName); item && item->md5() == d.md5) return nullptr;
  context->setDownloading(true);
  std::weak_ptr<D> weak = context;
  // Both outcomes go through here. The flag is lowered and saved before the caller's callback
  // runs, so the callback already sees the download as ended.
  auto ended = [weak](const DownloadCallback& then) {
    if (auto c = weak.lock()) {
      c->setDownloading(false);
      DownloadContext::instance().save();
    }
    if (then) then();
  };
  auto request = downloadPackage(d, [ended, onComplete] { ended(onComplete); }, [ended, onError] { ended(onError); });
  // Without a request no reply will come to lower the flag.
  if (!request) context->setDownloading(false);
  return request;
}

server::ServerRequestPtr CacheManager::downloadAvatar(const std::shared_ptr<DownloadableAvatarContext>& context,
                                                      DownloadCallback onComplete, DownloadCallback onError) {
  return downloadCosmetic(context, std::move(onComplete), std::move(onError));
}
server::ServerRequestPtr CacheManager::downloadDaub(const std::shared_ptr<DownloadableDaubContext>& context,
                                                    DownloadCallback onComplete, DownloadCallback onError) {
  return downloadCosmetic(context, std::move(onComplete), std::move(onError));
}
server::ServerRequestPtr CacheManager::downloadBacker(const std::shared_ptr<DownloadableBackerContext>& context,
                                                      DownloadCallback onComplete, DownloadCallback onError) {
  return downloadCosmetic(context, std::move(onComplete), std::move(onError));
}
void CacheManager::deleteAvatar(const DownloadableAvatarContext& context) { deletePackage(context.fileName()); }
void CacheManager::deleteDaub(const DownloadableDaubContext& context) { deletePackage(context.fileName()); }
void CacheManager::deleteBacker(const DownloadableBackerContext& context) { deletePackage(context.fileName()); }

// ---- Images ----------------------------------------------------------------------------------

void CacheManager::getLobbyBannerTexture(TextureCallback onComplete) {
  const auto& banner = DownloadContext::instance().lobbyBanner();
  std::string url;
  // The saved banner record keeps its address under its serialised field name.
  if (banner.is_object() && banner.contains("_url") && banner["_url"].is_string())
    url = banner["_url"].get<std::string>();
  // Without an address the callback is not called at all, neither here nor in the other lobby and
  // room getters; a caller must not wait for an answer.
  if (url.empty()) return;
  fetchImage(url, LOBBY_BANNER_FILENAME, DownloadContext::instance().contentMd5(), std::move(onComplete), true);
}

void CacheManager::getLobbyParticleTexture(TextureCallback onComplete) {
  const std::string url = DownloadContext::instance().lobbyParticleURL();
  if (url.empty()) return;
  fetchImage(url, LOBBY_PARTICLE_FILENAME, DownloadContext::instance().contentMd5(), std::move(onComplete), true);
}

void CacheManager::getPostcardTexture(const DownloadableLocationContext& context, TextureCallback onComplete) {
  if (!context.locationContext()) return;
  const std::string url = context.locationContext()->postcardContext().postcardImageUrl();
  if (url.empty()) return;
  // The room's md5 serves as the tag of its pictures as well as of its package; the ending keeps
  // their files apart from it.
  fetchImage(url, context.key() + "_Postcard", context.md5(), std::move(onComplete), true);
}

void CacheManager::getLevelTitleTexture(const DownloadableLocationContext& context, TextureCallback onComplete) {
  if (!context.locationContext() || context.frameTitleUrl().empty()) return;
  fetchImage(context.frameTitleUrl(), context.key() + "_Title", context.md5(), std::move(onComplete), true);
}

void CacheManager::getLevelPreviewTexture(const DownloadableLocationContext& context, TextureCallback onComplete) {
  // An empty address makes no request: the client would only fail it.
  if (!context.locationContext() || context.previewUrl().empty()) return;
  fetchImage(context.previewUrl(), context.key() + "_Preview", context.md5(), std::move(onComplete), true);
}

// Hands over a picture by file name, from the cache if the index lists it, otherwise by
// downloading, storing and then decoding it. A held picture is delivered inside this call, a
// downloaded one later, so callers must be ready for both.
void CacheManager::fetchImage(const std::string& url, const std::string& fileName, const std::string& tag,
                              TextureCallback onComplete, bool blankOnBroken, DownloadCallback onFailed) {
  if (TexturePtr held = getTexture(fileName)) {
    if (onComplete) onComplete(held);
    return;
  }
  if (!isPlainName(fileName)) {
    Log::warning("Refused to fetch an image into \"{}\": not a plain file name", fileName);
    if (onFailed) onFailed();
    return;
  }
  auto stored = [fileName, tag, onComplete, blankOnBroken, onFailed](const std::string& body,
                                                                       const platform::http::Response&) {
    CacheManager* cache = current();
    if (!cache || !cache->saveData(body, cacheDirectoryPath(), fileName, tag)) {
      if (onFailed) onFailed();
      return;
    }
    // The picture is decoded from the file just stored, which also shows whether the bytes are an
    // image. Broken bytes still end in `onComplete`, with a blank picture or null; `onFailed` is
    // left for downloads and writes that failed.
    TexturePtr t = cache->tryFixBrokenTexture(cache->getTexture(fileName), fileName, blankOnBroken);
    if (onComplete) onComplete(t);
  };
  auto failed = [onFailed](const std::string&, const std::string&, server::OstrevanWebServices::ErrorID) {
    if (onFailed) onFailed();
  };
  auto request = server::OstrevanWebServices::instance().getData(url, false, stored, failed);
  // With no request there will be no reply, so the failure is reported here.
  if (!request) {
    if (onFailed) onFailed();
    return;
  }
  request->request().maxBodyBytes = MAX_IMAGE_BYTES;
  request->send();
}

// Unlike the lobby and room getters, this answers a missing address and a failed fetch with null,
// so the caller learns of both.
void CacheManager::getTextureByUrl(const std::string& url, TextureCallback onComplete,
                                   const std::string& fileNameOverride, bool useBlankTextureOnError) {
  if (url.empty()) {
    if (onComplete) onComplete(nullptr);
    return;
  }
  // The name made from the address is the fallback when the override is empty or refused.
  std::string fileName = fileNameForUrl(url);
  if (!fileNameOverride.empty()) {
    if (isPlainName(fileNameOverride))
      fileName = fileNameOverride;
    else
      Log::warning("Image name \"{}\" is not a plain file name; the address names the file", fileNameOverride);
  }
  // There is no md5 for an arbitrary address, so a random number fills the tag. Reuse does not
  // depend on it, since `fetchImage` finds a held picture by name.
  const std::string tag = std::to_string(engine::Random::range(0, 10000000));
  // A failed download gives null even with `useBlankTextureOnError` set; the blank picture
  // replaces only data that arrived but is broken.
  fetchImage(url, fileName, tag, onComplete, useBlankTextureOnError, [onComplete] {
    if (onComplete) onComplete(nullptr);
  });
}

}  // namespace com::ostrevan::content
