#include "game/content/download_context.h"

#include <memory>

namespace com::ostrevan::content {

namespace {
std::unique_ptr<DownloadContext>& slot() {
  static std::unique_ptr<DownloadContext> s;
  return s;
}
}  // namespace

DownloadContext& DownloadContext::instance() {
  if (!slot()) slot() = std::make_unique<DownloadContext>();
  return *slot();
}
void DownloadContext::dropInstance() { slot().reset(); }

void DownloadContext::updateStoreTemplate(const std::optional<server::Json>& templates) {
  if (templates) _storeTemplates = templates;
}

void DownloadContext::updateFavoritePackages(const std::optional<server::Json>& packages) {
  if (packages) _favoritePackages = packages;
}

void DownloadContext::updateDownloadableContent(const std::optional<server::ContentMessageResponse>& manifest,
                                                const std::string& md5, std::function<void()> onComplete) {
  if (manifest) _contentMd5 = md5;
  if (onComplete) onComplete();
}

}  // namespace com::ostrevan::content
