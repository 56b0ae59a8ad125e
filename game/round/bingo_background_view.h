#pragma once
// The round's backdrop: the room's background picture, shown only while the game is in a
// round, and the VIP sky with its two clouds, which slides in when the lobby switches to its
// VIP half and out when it switches back. The round's game-over transition and the state
// machine show or hide the VIP layer at once.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoBackground : public engine::Component {
 public:
  /// The live backdrop; set when it starts.
  static BingoBackground* instance();

  void showSky(bool shouldShow, std::function<void()> onComplete = {});
  void onLobbyStateAnimStart(bool vip);
  void onGameStateChanged(int oldState, int newState);
  void showBingoBackground(bool shouldShow);
  /// The picture (a sprite name) and the package asset that replaces it once loaded; a name
  /// nobody registered shows the neutral placeholder and the round goes on.
  void setBackground(const std::string& backgroundSprite, const std::string& backgroundBundleName,
                     const std::string& directory);
  void setBackground(const std::string& backgroundSprite);
  void showVipBackground(bool shouldShow);

  engine::GameObject* backgroundImageRect() const { return _backgroundImageRect; }

  // Editor data.
  engine::GameObject* _vipBackgroundRect = nullptr;  ///< carries the VIP layer's canvas group
  engine::GameObject* _leftCloudRect = nullptr;
  engine::GameObject* _rightCloudRect = nullptr;
  engine::GameObject* _yReferenceRect = nullptr;
  engine::GameObject* _backgroundImageRect = nullptr;
  engine::GameObject* backgroundImage = nullptr;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::round
