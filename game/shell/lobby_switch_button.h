#pragma once
// The button that moves the player between the normal and the VIP half of the lobby. Only
// players who may use the VIP half see it; it slides in and out with the lobby and, while the
// halves switch, stays put and spins its icons and swaps its label instead.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system {

class LobbySwitchButton : public engine::Component {
 public:
  static constexpr float SHOW_X_POS = 0.0f;
  static constexpr float HIDE_X_POS = 250.0f;

  /// Nothing while the lobby switches halves; an instant slide does not call `onComplete`.
  void show(bool shouldShow, bool instant, std::function<void()> onComplete = nullptr);
  void onClick();
  void bindUI();
  engine::GameObject* rect() const { return _rect.get(); }
  bool showing() const { return _showing; }
  bool interactable() const { return _interactable; }

  // Scene wiring.
  engine::Handle<engine::GameObject> _vipLobbyIcon, _normalLobbyIcon, _vipLobbyText, _normalLobbyText,
      _normalLobbyCanvas, _rect;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void onAnimStart();
  void onAnimEnd();
  void spinIcons();

  int _showTweenId = 0;
  bool _interactable = true;
  bool _showing = false;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::system
