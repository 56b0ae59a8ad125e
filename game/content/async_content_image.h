#pragma once
// Images of cosmetics that may still have to be downloaded. `AsyncAvatarImage`,
// `AsyncDaubberImage` and `AsyncBackerImage` show one avatar, daub or frame by id: from the
// shared memory of pictures, from the built-in art, or from the item's package in the file
// cache. While the package is missing they show the placeholder, which fills up while the
// package downloads; every image of the same id shares one download. `AsyncAssetImage` shows the
// picture of an asset in a package (room backgrounds).
//
// A download is owned by its id, not by the image that started it: its completion reaches
// every image still waiting for that id, even after the starter was given another id or was
// destroyed, and the id's entry in the table of running downloads goes with the completion, so
// a later image of the id never waits for a download that has already ended.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/material.h"
#include "game/collectibles/content_item_context.h"
#include "game/content/cosmetic_image_loader.h"
#include "game/server/ostrevan_web_services.h"

namespace engine::ui {
class Image;
}

namespace com::ostrevan::content {

/// A cosmetic's picture as the images share it (one per id and kind, kept for the session).
struct CosmeticGroup {
  std::string sprite;
};
using AvatarGroup = CosmeticGroup;
using DaubGroup = CosmeticGroup;
using BackerGroup = CosmeticGroup;

enum class CosmeticKind { AVATAR, DAUB, BACKER };

/// One running download of a cosmetic's package, shared by every image of its id.
struct CosmeticDownload {
  CosmeticKind kind = CosmeticKind::AVATAR;
  int id = -1;
  server::ServerRequestPtr request;
};
using CosmeticDownloadPtr = std::shared_ptr<CosmeticDownload>;

class AsyncCosmeticImage : public engine::Component, public CosmeticImageLoader {
 public:
  using OnComplete = std::function<void(bool)>;
  static constexpr const char* UNDOWNLOADED_SPRITE = "content/undownloaded";
  static constexpr const char* FILL_PROPERTY = "_FillAmount";

  /// Shows the item of that id; `onComplete` learns whether a picture could be shown (at once
  /// for a picture in memory, later for one that loads or downloads).
  void init(int index, OnComplete onComplete) override;
  /// Shows a picture group; none does nothing.
  void bindUI(const std::shared_ptr<const CosmeticGroup>& group);
  /// Enables the image and sets whichever of sprite, material and colour is given.
  void bindUI(const std::optional<std::string>& sprite, const std::shared_ptr<engine::ui::Material>& material,
              const std::optional<engine::Color>& color);
  /// Calls the completion callback with the value.
  void finish(bool success);
  /// Removes the premium overlay (none is shown until premium art exists).
  void clean() {}
  std::shared_ptr<collectibles::ContentItemContext> shownContext() const override { return _record; }
  /// The kind's plain colour: the tint of its colour and the material of its colour's entry.
  void applyPlainColor(int color) override;
  /// Premium overlays are drawn by the collectibles' art; there is none to recolour yet.
  void applyPremiumColor(collectibles::PremiumColor) override {}

  int shownId() const { return _index; }
  const std::shared_ptr<collectibles::ContentItemContext>& record() const { return _record; }
  engine::ui::Image* image() const;
  /// The download this image waits for, if any.
  const CosmeticDownloadPtr& currentDownloadRequest() const { return _currentDownloadRequest; }
  /// The placeholder's own material while a download is shown.
  const std::shared_ptr<engine::ui::Material>& undownloadedMaterial() const { return _undownloadedMaterial; }

  // ---- Shared between the images of one kind -------------------------------------------------
  static std::map<int, std::shared_ptr<const CosmeticGroup>>& groups(CosmeticKind kind);
  static std::map<int, CosmeticDownloadPtr>& downloadRequests(CosmeticKind kind);
  static engine::Event<CosmeticDownloadPtr>& downloadCompleteEvent(CosmeticKind kind);
  static engine::Event<CosmeticDownloadPtr>& downloadErrorEvent(CosmeticKind kind);
  static engine::Event<int>& downloadStartedEvent(CosmeticKind kind);
  /// The material lists that the colour operations choose from (empty until art gives some).
  static std::vector<std::shared_ptr<engine::ui::Material>>& materials(CosmeticKind kind);
  /// Forgets every kind's pictures, downloads and listeners (the restart, tests).
  static void resetShared();
  /// The built-in picture's resource name of an id ("Content/Avatars/Avatar3").
  static std::string builtInResource(CosmeticKind kind, int id);

  engine::Handle<engine::GameObject> _image;

 protected:
  explicit AsyncCosmeticImage(CosmeticKind kind) : _kind(kind) {}
  void awake() override;
  void onDestroy() override;
  void update() override;
  /// Sets the material of the colour's entry (or removes it for 0 when `zeroRemoves`).
  void applyColorIndex(int value, bool zeroRemoves, bool beyondKeeps);

 private:
  std::shared_ptr<collectibles::ContentItemContext> lookUp(int id) const;
  bool missingDownload(const std::shared_ptr<collectibles::ContentItemContext>& record) const;
  std::string packageName(int id) const;
  server::ServerRequestPtr startDownload(int id, const CosmeticDownloadPtr& download);
  void showPlaceholder();
  void load();
  void resetDownload();
  void onDownloadStarted(int id);
  void onDownloadComplete(const CosmeticDownloadPtr& download);
  void onDownloadError(const CosmeticDownloadPtr& download);
  engine::ui::Image* fillOverlay();

  CosmeticKind _kind;
  int _index = -1;
  OnComplete _onComplete;
  std::shared_ptr<collectibles::ContentItemContext> _record;
  CosmeticDownloadPtr _currentDownloadRequest;
  std::shared_ptr<engine::ui::Material> _undownloadedMaterial;
  int _fillTween = 0;
  bool _subscribed = false;
  bool _destroyed = false;
  /// Rises with every init, so late answers for an earlier id are recognised and dropped.
  int _generation = 0;
  engine::Handle<engine::GameObject> _fill;
};

class AsyncAvatarImage : public AsyncCosmeticImage {
 public:
  AsyncAvatarImage() : AsyncCosmeticImage(CosmeticKind::AVATAR) {}
  std::shared_ptr<collectibles::AvatarContext> avatarContext() const;
  engine::ui::Image* avatarImage() const { return image(); }
  /// 0 removes the image's material; a value within the avatar materials sets that entry; a
  /// larger one leaves the material.
  void applyAvatarColor(collectibles::AvatarColor color) { applyPlainColor(static_cast<int>(color)); }
  static engine::Event<CosmeticDownloadPtr>& DownloadCompleteEvent() { return downloadCompleteEvent(CosmeticKind::AVATAR); }
  static engine::Event<CosmeticDownloadPtr>& DownloadErrorEvent() { return downloadErrorEvent(CosmeticKind::AVATAR); }
  static engine::Event<int>& DownloadStartedEvent() { return downloadStartedEvent(CosmeticKind::AVATAR); }
};

class AsyncDaubberImage : public AsyncCosmeticImage {
 public:
  AsyncDaubberImage() : AsyncCosmeticImage(CosmeticKind::DAUB) {}
  std::shared_ptr<collectibles::DaubContext> daubContext() const;
  engine::ui::Image* daubImage() const { return image(); }
  /// The material becomes the daub materials' entry at the colour's value.
  void applyDaubColor(collectibles::DaubColor color) { applyPlainColor(static_cast<int>(color)); }
  static engine::Event<CosmeticDownloadPtr>& DownloadCompleteEvent() { return downloadCompleteEvent(CosmeticKind::DAUB); }
  static engine::Event<CosmeticDownloadPtr>& DownloadErrorEvent() { return downloadErrorEvent(CosmeticKind::DAUB); }
  static engine::Event<int>& DownloadStartedEvent() { return downloadStartedEvent(CosmeticKind::DAUB); }
};

class AsyncBackerImage : public AsyncCosmeticImage {
 public:
  AsyncBackerImage() : AsyncCosmeticImage(CosmeticKind::BACKER) {}
  std::shared_ptr<collectibles::BackerContext> backerContext() const;
  engine::ui::Image* backerImage() const { return image(); }
  void applyBackerColor(collectibles::BackerColor color) { applyPlainColor(static_cast<int>(color)); }
  static engine::Event<CosmeticDownloadPtr>& DownloadCompleteEvent() { return downloadCompleteEvent(CosmeticKind::BACKER); }
  static engine::Event<CosmeticDownloadPtr>& DownloadErrorEvent() { return downloadErrorEvent(CosmeticKind::BACKER); }
  static engine::Event<int>& DownloadStartedEvent() { return downloadStartedEvent(CosmeticKind::BACKER); }
};

/// Shows the sprite of an object asset in a package ("Background.prefab" of a room).
class AsyncAssetImage : public engine::Component {
 public:
  bool _executeOnStart = false;
  std::string _bundleName;
  std::string _assetName;
  std::string _directory;
  engine::Handle<engine::GameObject> _assetImage;

  /// Keeps each non-empty argument, then loads.
  void Execute(const std::string& bundleName_, const std::string& assetName_, const std::string& directory_);
  void LoadAsset();

 protected:
  void start() override;

 private:
  int _generation = 0;
};

}  // namespace com::ostrevan::content
