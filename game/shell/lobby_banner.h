#pragma once
// The lobby's picture banner defined by the content manifest: a server-chosen image that, when
// tapped, opens a popup or sends the player to a room. Without a picture it never shows.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system {

/// What a tap on the banner does; travels in the content manifest ("lobbyBanner").
class LobbyBannerContext {
 public:
  enum class ClickAction : int { NONE = 0, GO_TO_LOCATION = 1, OPEN_POPUP = 2 };

  const std::string& url() const { return _url; }
  ClickAction clickAction() const { return _clickAction; }
  int locationIndex() const { return _locationIndex; }
  int popupId() const { return _popupId; }

  std::string _url;
  ClickAction _clickAction = ClickAction::NONE;
  int _locationIndex = 0;
  int _popupId = 0;

  template <class V>
  void fields(V& v) {
    v("_url", _url);
    v("_clickAction", _clickAction);
    v("_locationIndex", _locationIndex);
    v("_popupId", _popupId);
  }
};

class LobbyBanner : public engine::Component {
 public:
  static constexpr float SHOWING_X_POS = 26.5f;
  static constexpr float HIDING_X_POS = -700.0f;

  /// The sprite of the neutral banner drawn in place of a picture that arrived broken.
  static constexpr const char* NEUTRAL_SPRITE = "lobby_banner_neutral";

  /// Hides the banner, keeps the record and asks the file cache for the picture of the saved
  /// banner record; the picture, once it arrives, brings the banner in.
  void init(const LobbyBannerContext& context);
  /// The saved download state's banner record; an unreadable one is empty (it never shows).
  static LobbyBannerContext savedBannerContext();
  /// The picture has arrived (the file cache's answer): `sprite` names it. An empty name is a
  /// missing picture and is ignored.
  void onPicture(const std::string& sprite);
  void show(bool shouldShow, bool instant);
  void onClick();
  bool hasBanner() const { return _hasBanner; }
  const LobbyBannerContext& bannerContext() const { return _bannerContext; }

  // Scene wiring.
  engine::Handle<engine::GameObject> _mainRect, _bannerImage;

 private:
  LobbyBannerContext _bannerContext;
  bool _hasBanner = false;
};

}  // namespace com::ostrevan::system
