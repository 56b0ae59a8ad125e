#include "game/content/asset_bundle_manager.h"

namespace com::ostrevan::content {

namespace {
AssetBundleManager::SoundLoader& loader() {
  static AssetBundleManager::SoundLoader l;
  return l;
}
}  // namespace

std::shared_ptr<data::LocationSoundContext> AssetBundleManager::loadSoundContext(const std::string& bundleName,
                                                                                 bool downloaded) {
  if (loader()) return loader()(bundleName, downloaded);
  // Built-in rooms' sounds are synthesised; a downloaded package needs the file cache.
  if (bundleName.empty() || downloaded) return nullptr;
  auto set = std::make_shared<data::LocationSoundContext>();
  set->bundleName = bundleName;
  return set;
}

void AssetBundleManager::Unload(const std::string&, bool) {}
void AssetBundleManager::UnloadAll() {}
void AssetBundleManager::setSoundLoader(SoundLoader l) { loader() = std::move(l); }

}  // namespace com::ostrevan::content
