#pragma once
// Asset packages opened from disk, one open per package name however many callers ask at the
// same time, kept by name until unloaded, and handing out single assets by name and type.
// Built-in rooms' packages lie in the application's built-in package folder; downloaded rooms'
// in the data directory (their package names read "Cache/<room>"), cosmetic and live-event
// packages in the file cache's folder.
//
// Opening runs as a routine on the manager's object, a frame after the first request; callers
// that ask while it opens join it and are answered when it has opened: the first caller first,
// then the others from the last to join to the first. A package that fails to open is kept as
// none, so it and every later request of that name answer none until the manager is made anew.
// Unloading a package that is still opening answers everyone waiting with none, so no caller
// is left without an answer, and a later request opens it again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "game/content/asset_package.h"
#include "game/data/location_sound_context.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::content {

/// A picture from a package, registered with the sprite registry under `spriteName`. Asked
/// for as a texture or as an object with a sprite ("Background.prefab").
struct PackageImage {
  std::string spriteName;
  int width = 0;
  int height = 0;
};

/// A record or layout description from a package.
struct PackageRecord {
  platform::json::Json json;
};

class AssetBundleManager : public engine::Component {
 public:
  using Package = std::shared_ptr<const AssetPackage>;

  static AssetBundleManager* instance();

  /// Hands the asset `assetName` of the package `bundleName`, opened from the folder `path`, to
  /// `onComplete`: before returning when the package is open already, else once it has opened;
  /// none when the package failed to open or holds no asset of that name and type. T is one of
  /// PackageImage, PackageRecord or engine::audio::AudioClip.
  template <class T>
  void loadBundleAsset(const std::string& bundleName, const std::filesystem::path& path,
                       const std::string& assetName, std::function<void(std::shared_ptr<const T>)> onComplete) {
    loadPackage(bundleName, path, [bundleName, assetName, onComplete = std::move(onComplete)](Package package) {
      std::shared_ptr<const T> asset = package ? take<T>(*package, bundleName, assetName) : nullptr;
      if (onComplete) onComplete(std::move(asset));
    });
  }
  /// The package itself, by the same rules.
  void loadPackage(const std::string& bundleName, const std::filesystem::path& path,
                   std::function<void(Package)> onOpened);

  /// Whether an opened package (or a failed open) is recorded under the name.
  bool getBundleStatus(const std::string& bundleName) const { return _assetBundles.count(bundleName) != 0; }
  /// Whether a load of the name is running.
  bool isLoading(const std::string& bundleName) const { return _assetCallbacks.count(bundleName) != 0; }
  /// How many times a package file was opened (tests count the opens).
  int openCount() const { return _openCount; }
  /// Stops the name's loads (their callers get none), closes the package and forgets it; with
  /// `unloadAllLoadedObjects` also what was taken from it. A failed open stays recorded.
  void unload(const std::string& bundleName, bool unloadAllLoadedObjects);
  /// The name with every "/" replaced by "_".
  static std::string getGameObjectName(const std::string& bundleName);

  /// Where a package of that name lies in `path`: each part of the name (split at "/") must be
  /// a plain name and the result must lie inside `path`; none otherwise.
  static std::optional<std::filesystem::path> packageFile(const std::filesystem::path& path,
                                                          const std::string& bundleName);

  /// Takes an asset out of an open package; none when it has no asset of that name and type.
  template <class T>
  static std::shared_ptr<const T> take(const AssetPackage& package, const std::string& bundleName,
                                       const std::string& assetName);

  // ---- The static face the state machine and the restart use ---------------------------------
  /// The room sound set ("SoundContext.prefab") of a package, from the data folder when the room
  /// is downloaded content, else from the built-in packages; none when it cannot be had.
  static std::shared_ptr<data::LocationSoundContext> loadSoundContext(const std::string& bundleName,
                                                                      bool downloaded);
  /// Closes a package, with the objects taken from it when `unloadAllLoadedObjects`.
  static void Unload(const std::string& bundleName, bool unloadAllLoadedObjects);
  /// Closes every package (the restart).
  static void UnloadAll();

  /// Replaces how sound sets are read (tests play packages that fail to open).
  using SoundLoader = std::function<std::shared_ptr<data::LocationSoundContext>(const std::string&, bool)>;
  static void setSoundLoader(SoundLoader loader);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  struct Waiting {
    std::function<void(Package)> opener;
    std::vector<std::function<void(Package)>> joiners;
  };
  engine::Coroutine loadBundleAssetAsync(std::string bundleName, std::filesystem::path path);
  void finishOpen(const std::string& bundleName, Package package);

  std::map<std::string, std::vector<std::uint64_t>> _activeBundleRoutines;
  std::map<std::string, Package> _assetBundles;
  std::map<std::string, Waiting> _assetCallbacks;
  int _openCount = 0;
};

template <>
std::shared_ptr<const PackageImage> AssetBundleManager::take<PackageImage>(const AssetPackage&, const std::string&,
                                                                           const std::string&);
template <>
std::shared_ptr<const PackageRecord> AssetBundleManager::take<PackageRecord>(const AssetPackage&, const std::string&,
                                                                             const std::string&);
template <>
std::shared_ptr<const engine::audio::AudioClip> AssetBundleManager::take<engine::audio::AudioClip>(
    const AssetPackage&, const std::string&, const std::string&);

}  // namespace com::ostrevan::content
