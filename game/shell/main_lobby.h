#pragma once
// The lobby screen: the two halves of rooms (normal and VIP), the buttons the lobby-entry
// bubbles point at, and its activation by the state machine.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace com::ostrevan::system {

class MainLobby : public engine::Component {
 public:
  enum class LobbyState : int { NORMAL = 0, VIP = 1 };

  static MainLobby* instance();

  /// Shows or hides the lobby's content (the state machine's lobby entry and exit).
  void activate(bool shouldActivate);
  bool activated() const { return _activated; }
  LobbyState lobbyState() const { return _lobbyState; }

  engine::GameObject* userDisplayButton() const { return _userDisplayButton.get(); }
  engine::GameObject* leaderboardButton() const { return _leaderboardButton.get(); }
  engine::GameObject* teamButton() const { return _teamButton.get(); }

  engine::Handle<engine::GameObject> _content;
  engine::Handle<engine::GameObject> _userDisplayButton, _leaderboardButton, _teamButton;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  LobbyState _lobbyState = LobbyState::NORMAL;
  bool _activated = false;
};

}  // namespace com::ostrevan::system
