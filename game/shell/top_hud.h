#pragma once
// The top bar of the lobby scene: the level display and the ticket, coin, powerup and key
// counters. It slides down into view in the lobby and up out of view when the game leaves the
// lobby, while the lobby switches halves and while certain popups are up; some reward popups
// bring it down over a round so that the player sees the counters change, without input.
// Also the lobby's portrait button and the two buttons that open the settings.
//
// Paths: TopHUD/Bar (the sliding bar), TopHUD/Bar/LevelDisplay, TopHUD/Bar/TicketDisplay,
// TopHUD/Bar/CoinDisplay, TopHUD/Bar/PowerupDisplay, TopHUD/Bar/KeyDisplay (each with "Amount"),
// TopHUD/Bar/SettingsButton.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::content {
class UserDisplay;
}

namespace com::ostrevan::system {

class LevelDisplay;
class TicketDisplay;
class CoinDisplay;
class PowerupDisplay;
class KeyDisplay;

class TopHUD : public engine::Component {
 public:
  static constexpr float SHOWING_Y_POS = -10.0f;
  static constexpr float HIDING_Y_POS = 350.0f;
  enum class Effect { NOTHING, SHOW, HIDE };

  static TopHUD* instance();

  void show(bool shouldShow);
  void setInteractable(bool interactable);
  bool showing() const { return _showing; }
  bool interactable() const;

  /// What a popup's opening does to the bar, in a game state (MainGame::GameState as int).
  static Effect onOpenEffect(int popupId, int gameState);
  /// What a popup's closing does; `popupsIdle` is no popup open and none queued.
  static Effect onCloseEffect(int popupId, int gameState, bool popupsIdle);

  LevelDisplay* levelDisplay() const { return _levelDisplay.get(); }
  TicketDisplay* ticketDisplay() const { return _ticketDisplay.get(); }
  CoinDisplay* coinDisplay() const { return _coinDisplay.get(); }
  PowerupDisplay* powerupDisplay() const { return _powerupDisplay.get(); }
  KeyDisplay* keyDisplay() const { return _keyDisplay.get(); }

  // Scene wiring.
  engine::Handle<engine::GameObject> mainContainer;
  engine::Handle<LevelDisplay> _levelDisplay;
  engine::Handle<TicketDisplay> _ticketDisplay;
  engine::Handle<CoinDisplay> _coinDisplay;
  engine::Handle<PowerupDisplay> _powerupDisplay;
  engine::Handle<KeyDisplay> _keyDisplay;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void apply(Effect effect);

  bool _showing = false;
  bool _initialized = false;
  int _showTweenId = 0;
  bool _subscribedToEvents = false;
};

/// The player's portrait button in the lobby: avatar, frame and name, the VIP badge, and the
/// marks of newly obtained cosmetics.
class UserDisplayWidget : public engine::Component {
 public:
  void bindUI();
  void onClick();

  /// The player's avatar, frame and name (the name as the player typed it, never markup).
  engine::Handle<com::ostrevan::content::UserDisplay> _userDisplay;
  engine::Handle<engine::GameObject> _vipImage, _newContentNotif, newAlert;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  bool _subscribedToEvents = false;
};

/// The settings button of the top bar (and, over a round, the home button).
class SettingsButton : public engine::Component {
 public:
  /// "settingsbounce" for the settings button, "homebounce" for the home button.
  const char* tweenName = "settingsbounce";
  /// The home button does nothing once the round is over.
  bool isHomeButton = false;
  void onClick();
};

/// The home button over a round: the same bounce and popup, dead once the round is over.
class HomeButton : public SettingsButton {
 public:
  HomeButton() {
    tweenName = "homebounce";
    isHomeButton = true;
  }
};

}  // namespace com::ostrevan::system
