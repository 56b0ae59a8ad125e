#pragma once
// The download registry: what the content manifest registered (store templates, favourite
// packages, downloadable rooms and cosmetics, experiments) and its MD5, saved under
// "DownloadContext".

#include <functional>
#include <optional>
#include <string>

#include "game/server/version_check_message_response.h"

namespace com::ostrevan::content {

class DownloadContext {
 public:
  static DownloadContext& instance();
  static void dropInstance();

  void updateStoreTemplate(const std::optional<server::Json>& templates);
  void updateFavoritePackages(const std::optional<server::Json>& packages);
  /// Applies a content manifest; `onComplete` runs when it is done.
  void updateDownloadableContent(const std::optional<server::ContentMessageResponse>& manifest, const std::string& md5,
                                 std::function<void()> onComplete);

  const std::string& contentMd5() const { return _contentMd5; }
  const std::optional<server::Json>& storeTemplates() const { return _storeTemplates; }
  const std::optional<server::Json>& favoritePackages() const { return _favoritePackages; }

 private:
  std::string _contentMd5;
  std::optional<server::Json> _storeTemplates;
  std::optional<server::Json> _favoritePackages;
};

}  // namespace com::ostrevan::content
