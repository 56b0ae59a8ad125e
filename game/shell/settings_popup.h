#pragma once
// The settings popup (popup SETTINGS), the hub behind the top bar's settings button in the
// lobby and in a round: the support PIN, the support centre, the rate prompt, the tutorial,
// the notification settings and the privacy page; during a round, the way to give it up. The
// player's own switches (sound, music, battery saver) are self-contained controls on it that
// write the player's settings.

#include "engine/core/component.h"
#include "game/shell/popup.h"

namespace com::ostrevan::data {
class PlayerSettingsContext;
}

namespace com::ostrevan::system {

class SettingsPopup : public Popup {
 public:
  /// Seconds between the hand-over and the popup showing, outside a round.
  static constexpr float LOBBY_SHOW_DELAY = 0.25f;

  /// Does nothing while the popup is open. The popup binds and shows itself whenever it is
  /// activated, so the top bar's plain open of SETTINGS gets the same popup.
  static void open();

  void bindUI();
  void close() override;
  void activate(bool shouldActivate) override;

  void onSupportCenterClick();
  void onRateClick();
  void onHowToPlayClick();
  void onNotificationsClick();
  void onPrivacyPolicyClick();
  void onAppTrackingClick();
  void onAbandonGameClick();

  engine::Handle<engine::GameObject> pinText, lobbyPanel, inGamePanel, _appTrackingButton;

  static engine::GameObject* build(engine::GameObject* parent);
};

/// The battery-saver switch: "ON" means 30 frames a second. Follows the player's settings
/// through their change event, so a change made elsewhere shows at once.
class FrameRateButton : public engine::Component {
 public:
  void setPlayerSettings(data::PlayerSettingsContext* settings);
  void bindUI();
  void onClick();
  void onSettingsChanged() { bindUI(); }

  engine::Handle<engine::GameObject> _currentFPSText, _buttonImage, _batteryNotif;
  /// Times the battery notice was shown (tests read it).
  int batteryNoticesShown() const { return _batteryNotices; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  data::PlayerSettingsContext* settings() const;
  void subscribe(bool on);
  void showBatteryNotice();

  data::PlayerSettingsContext* _settings = nullptr;
  data::PlayerSettingsContext* _subscribedTo = nullptr;
  bool _subscribedToEvents = false;
  int _batteryNotices = 0;
};

}  // namespace com::ostrevan::system
