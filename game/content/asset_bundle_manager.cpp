/*
 * Opens asset packages by name, keeps them in a map and takes typed assets out of them.
 * loadPackage answers from `_assetBundles`, joins the callers waiting in `_assetCallbacks`, or
 * starts loadBundleAssetAsync, which ends in finishOpen. Both finishOpen and unload move the
 * waiting callers out of the map before answering them, so a callback may call the manager again.
 * The static functions reach the manager through the pointer that awake sets; loadSoundContext
 * needs no manager.
 */
#include "game/content/asset_bundle_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_registry.h"
#include "game/content/plain_name.h"

namespace com::ostrevan::content {

namespace fs = std::filesystem;
using engine::Log;

namespace {
AssetBundleManager::SoundLoader& loader() {
  static AssetBundleManager::SoundLoader l;
  return l;
}
AssetBundleManager*& current() {
  static AssetBundleManager* m = nullptr;
  return m;
}
}  // namespace

AssetBundleManager* AssetBundleManager::instance() { return current(); }

void AssetBundleManager::awake() {
  current() = this;
  engine::dontDestroyOnLoad(gameObject());
}

void AssetBundleManager::onDestroy() {
  // A manager that woke later has already replaced this one in current(), and destroying the older
  // one must not clear the newer one's pointer.
  if (current() == this) current() = nullptr;
}

std::string AssetBundleManager::getGameObjectName(const std::string& bundleName) {
  std::string out = bundleName;
  for (char& c : out)
    if (c == '/') c = '_';
  return out;
}

std::optional<fs::path> AssetBundleManager::packageFile(const fs::path& path, const std::string& bundleName) {
  if (bundleName.empty()) return std::nullopt;
  fs::path joined = path;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = bundleName.find('/', start);
    // "Cache/room7" gives "Cache" (start 0, slash at 5) and then "room7" (start 6, no slash, so
    // the rest of the name).
    const std::string part = bundleName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!isPlainName(part)) {
      Log::warning("Refused package name \"{}\": \"{}\" is not a plain name", bundleName, part);
      return std::nullopt;
    }
    joined /= part;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!liesInside(path, joined)) {
    Log::warning("Refused package name \"{}\": it resolves outside {}", bundleName, path.string());
    return std::nullopt;
  }
  return joined;
}

// The name alone is the key: a caller that joins, or finds the package open, gets the one opened
// from the first request's folder, whatever `path` it passes.
void AssetBundleManager::loadPackage(const std::string& bundleName, const fs::path& path,
                                     std::function<void(Package)> onOpened) {
  if (auto it = _assetBundles.find(bundleName); it != _assetBundles.end()) {
    // The recorded package is none after a failed open. It is passed by value, so the callback
    // holds its own reference even if it unloads the name.
    if (onOpened) onOpened(it->second);
    return;
  }
  if (auto it = _assetCallbacks.find(bundleName); it != _assetCallbacks.end()) {
    it->second.joiners.push_back(std::move(onOpened));
    return;
  }
  // The entry has to exist before the routine starts: later requests join it, and finishOpen finds
  // the opener here, also on the inactive path below.
  _assetCallbacks[bundleName].opener = std::move(onOpened);
  const std::uint64_t id = startCoroutine(loadBundleAssetAsync(bundleName, path));
  if (id == 0) {
    // An inactive manager cannot run routines: answer now rather than never.
    finishOpen(bundleName, nullptr);
    return;
  }
  _activeBundleRoutines[bundleName].push_back(id);
}

// The parameters are values because the routine outlives the call that starts it; references could
// dangle after the first wait.
engine::Coroutine AssetBundleManager::loadBundleAssetAsync(std::string bundleName, fs::path path) {
  co_await engine::WaitForNextFrame{};
  Package package;
  // A refused name skips the open and still reaches finishOpen with none, so the waiting callers
  // are answered and the name is recorded as failed.
  if (auto file = packageFile(path, bundleName)) {
    std::string error;
    ++_openCount;
    package = AssetPackage::open(*file, &error);
    if (!package) Log::warning("Package \"{}\" could not be opened: {}", bundleName, error);
  }
  finishOpen(bundleName, std::move(package));
}

void AssetBundleManager::finishOpen(const std::string& bundleName, Package package) {
  // Recorded before the callbacks run, so one that asks for the same name again is answered at
  // once instead of starting a second open.
  _assetBundles[bundleName] = package;
  auto it = _assetCallbacks.find(bundleName);
  if (it == _assetCallbacks.end()) return;
  Waiting waiting = std::move(it->second);
  _assetCallbacks.erase(it);
  if (waiting.opener) waiting.opener(package);
  for (auto j = waiting.joiners.rbegin(); j != waiting.joiners.rend(); ++j)
    if (*j) (*j)(package);
}

void AssetBundleManager::unload(const std::string& bundleName, bool unloadAllLoadedObjects) {
  (void)unloadAllLoadedObjects;  // assets are shared pointers: whatever a caller still holds stays valid
  if (bundleName.empty()) return;
  // The routine is stopped first, since it would otherwise go on to record a package under a name
  // just forgotten. Its ids leave the map before the callbacks below run, so a load they start for
  // the same name keeps its own entry.
  if (auto it = _activeBundleRoutines.find(bundleName); it != _activeBundleRoutines.end()) {
    for (std::uint64_t id : it->second) stopCoroutine(id);
    _activeBundleRoutines.erase(it);
  }
  if (auto it = _assetCallbacks.find(bundleName); it != _assetCallbacks.end()) {
    Waiting waiting = std::move(it->second);
    _assetCallbacks.erase(it);
    if (waiting.opener) waiting.opener(nullptr);
    for (auto j = waiting.joiners.rbegin(); j != waiting.joiners.rend(); ++j)
      if (*j) (*j)(nullptr);
  }
  // Erasing drops only the manager's reference; the archive closes when the last holder lets go.
  if (auto it = _assetBundles.find(bundleName); it != _assetBundles.end() && it->second) _assetBundles.erase(it);
  if (gameObject()) {
    const std::string childName = getGameObjectName(bundleName);
    for (const auto& child : gameObject()->children())
      if (child && child->name() == childName) engine::destroy(child.get());
  }
}

// ---- Taking assets -----------------------------------------------------------------------------

template <>
std::shared_ptr<const PackageImage> AssetBundleManager::take<PackageImage>(const AssetPackage& package,
                                                                           const std::string& bundleName,
                                                                           const std::string& assetName) {
  const AssetPackage::Entry* e = package.find(assetName);
  if (!e || e->type != "png") return nullptr;
  auto bytes = package.read(assetName);
  if (!bytes) return nullptr;
  std::string error;
  auto bitmap = engine::render::SpriteRegistry::decodePng(bytes->data(), bytes->size(), &error);
  if (!bitmap) {
    Log::warning("Picture \"{}\" of package \"{}\" could not be decoded: {}", assetName, bundleName, error);
    return nullptr;
  }
  auto image = std::make_shared<PackageImage>();
  // The package name is part of the sprite name, so two packages may both hold a
  // "Background.prefab". In the package "Cache/room7" it becomes
  // "package/Cache/room7/Background.prefab".
  image->spriteName = "package/" + bundleName + "/" + assetName;
  // The size has to be read before the bitmap is moved into the registry below.
  image->width = bitmap->width();
  image->height = bitmap->height();
  engine::render::SpriteRegistry::instance().registerBitmap(image->spriteName, std::move(*bitmap));
  return image;
}

template <>
std::shared_ptr<const PackageRecord> AssetBundleManager::take<PackageRecord>(const AssetPackage& package,
                                                                             const std::string&,
                                                                             const std::string& assetName) {
  const AssetPackage::Entry* e = package.find(assetName);
  if (!e || e->type != "json") return nullptr;
  auto bytes = package.read(assetName);
  if (!bytes) return nullptr;
  auto json = platform::json::parse(*bytes);
  if (!json) return nullptr;
  return std::make_shared<PackageRecord>(PackageRecord{std::move(*json)});
}

template <>
std::shared_ptr<const engine::audio::AudioClip> AssetBundleManager::take<engine::audio::AudioClip>(
    const AssetPackage& package, const std::string&, const std::string& assetName) {
  const AssetPackage::Entry* e = package.find(assetName);
  if (!e || (e->type != "wav" && e->type != "ogg")) return nullptr;
  auto bytes = package.read(assetName);
  if (!bytes) return nullptr;
  return engine::audio::AudioClip::fromFile(assetName, bytes->data(), bytes->size());
}

// ---- The static face -------------------------------------------------------------------------

std::shared_ptr<data::LocationSoundContext> AssetBundleManager::loadSoundContext(const std::string& bundleName,
                                                                                 bool downloaded) {
  if (loader()) return loader()(bundleName, downloaded);
  // Built-in rooms' sounds are synthesised; a downloaded room plays the built-in set of the room
  // its record names (the state machine falls back when this answers none).
  if (bundleName.empty() || downloaded) return nullptr;
  auto set = std::make_shared<data::LocationSoundContext>();
  set->bundleName = bundleName;
  return set;
}

void AssetBundleManager::Unload(const std::string& bundleName, bool unloadAllLoadedObjects) {
  if (AssetBundleManager* m = instance()) m->unload(bundleName, unloadAllLoadedObjects);
}

void AssetBundleManager::UnloadAll() {
  AssetBundleManager* m = instance();
  if (!m) return;
  // The names are copied first because unload erases from both maps as it goes, and the callbacks
  // it runs may add to them.
  std::vector<std::string> names;
  for (const auto& [name, package] : m->_assetBundles) names.push_back(name);
  for (const auto& [name, waiting] : m->_assetCallbacks) names.push_back(name);
  for (const auto& name : names) m->unload(name, true);
  // unload keeps failed opens on record; clearing the map forgets those too, so the next request
  // of such a name tries again.
  m->_assetBundles.clear();
}

void AssetBundleManager::setSoundLoader(SoundLoader l) { loader() = std::move(l); }

}  // namespace com::ostrevan::content
