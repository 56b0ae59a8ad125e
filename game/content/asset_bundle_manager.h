#pragma once
// Asset packages: opened from the application's built-in package folder or from the file
// cache, assets taken from them by name, and closed with or without the objects taken.

#include <functional>
#include <memory>
#include <string>

#include "game/data/location_sound_context.h"

namespace com::ostrevan::content {

class AssetBundleManager {
 public:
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
};

}  // namespace com::ostrevan::content
