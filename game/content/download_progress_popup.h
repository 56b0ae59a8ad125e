#pragma once
// The download progress popup (DOWNLOAD_PROGRESS): shows one content-store download, in practice
// a room's package, with a bar and a percentage in its header; the player can cancel it, or go
// on once every byte has arrived. It receives the request unsent and sends it once it has
// finished appearing, so the first bytes never arrive before the bar is on screen.
//
// `DownloadingTextAnim` cycles a "downloading" caption through zero, one and two dots, once a
// second.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/popup.h"

namespace engine::ui {
class Image;
}

namespace com::ostrevan::content {

class DownloadProgressPopup : public system::Popup {
 public:
  /// Opens the popup for an unsent request; with none it closes again at once. `onComplete`
  /// runs when the player confirms (or cancels) after every byte arrived. `backgroundSprite` is
  /// a sprite name, empty for none.
  static void open(server::ServerRequestPtr request, const std::string& header, const std::string& subtitle,
                   const std::string& confirmText, const std::string& backgroundSprite,
                   std::function<void()> onComplete);

  /// The confirm button: `onComplete` when given, then closes.
  void onConfirmClick();
  /// The cancel button: before the last byte it aborts the download (nothing is stored, no
  /// dialog); after it, it acts as the confirm button. Then closes.
  void abort();
  void close() override;
  /// The request's progress report: bytes received and bytes expected.
  void OnProgress(const server::ServerRequestPtr& request, std::uint64_t downloaded, std::uint64_t downloadLength);
  /// Every byte has arrived: hides the subtitle and pops the confirm button in.
  void OnRequestComplete();

  bool finished() const { return _finished; }
  float currentProgress() const { return _currentProgress; }
  float barFill() const;
  const server::ServerRequestPtr& currentRequest() const { return _currentRequest; }

  // Layout, set by the builder.
  engine::Handle<engine::GameObject> _confirmButton;
  engine::Handle<engine::GameObject> _progressBarImage;
  engine::Handle<engine::GameObject> _backgroundImage;
  engine::Handle<engine::GameObject> _headerText, _subtitleText, _confirmText;
  /// The backdrop's own picture, kept when the caller gives none.
  std::string _defaultBackgroundSprite = "white";

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void update() override;

 private:
  void fill(server::ServerRequestPtr request, const std::string& header, const std::string& subtitle,
            const std::string& confirmText, const std::string& backgroundSprite, std::function<void()> onComplete);
  void showHeader(const std::string& progressText);

  server::ServerRequestPtr _currentRequest;
  std::function<void()> _onComplete;
  std::string _header;
  float _currentProgress = 0.0f;
  bool _finished = false;
  /// Rises with every open, so that a late report of an earlier request is recognised.
  int _openCount = 0;
};

class DownloadingTextAnim : public engine::Component {
 public:
  engine::Handle<engine::GameObject> _downloadText;
  std::string _baseText = "dOWNLOADING";
  std::string _postText = "\n (:";

 protected:
  void update() override;

 private:
  int _lastSecond = -1;
};

}  // namespace com::ostrevan::content
