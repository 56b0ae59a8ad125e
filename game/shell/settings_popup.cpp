/*
 * Shows the player's settings and the ways out to other popups, with one panel for the lobby and
 * another for a running round. Each activation binds the texts and panels again before the popup
 * is shown. Most links open another popup, and some pass a callback or flag that brings the player
 * back here. The battery saver and music switches do not keep values of their own: they write to
 * the shared player settings and listen to its change event, so changes made elsewhere show up
 * too. Both must drop that subscription when destroyed.
 */
#include "game/shell/settings_popup.h"

#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "game/data/player_settings_context.h"
#include "game/data/user_info.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_helpers.h"
#include "game/shell/popup_manager.h"
#include "game/shell/privacy_popup.h"
#include "game/shell/push_notification_settings_popup.h"
#include "game/shell/rate_popup.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/support_center_popup.h"
#include "game/ui/sound_controls.h"
#include "game/ui/sound_manager.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utils.h"

namespace com::ostrevan::system {

using ui::SoundManager;

namespace {
FeatureHooks& hooks() { return FeatureHooks::instance(); }
/// The shared grey-scale look of a switched-off control.
std::shared_ptr<engine::ui::Material> greyScale() {
  // Built on first use and then shared by every caller.
  static auto m = [] {
    auto material = std::make_shared<engine::ui::Material>("GreyScale", "grayscale");
    material->setFloat("_GrayScaleAmount", 1.0f);
    return material;
  }();
  return m;
}
// With no MainGame this counts as not being in a round, so the lobby panel is shown.
bool inRound() {
  MainGame* game = MainGame::instance();
  return game && game->state() == MainGame::GameState::IN_GAME;
}
}  // namespace

// ---- SettingsPopup -----------------------------------------------------------------------------

void SettingsPopup::open() {
  PopupManager* manager = PopupManager::instance();
  // Several popups come back here through callbacks, so a second request while the settings are
  // open is ignored.
  if (!manager || manager->getOpenPopup(PopupManager::PopupId::SETTINGS)) return;
  manager->openPopup(PopupManager::PopupId::SETTINGS);
}

void SettingsPopup::activate(bool shouldActivate) {
  Popup::activate(shouldActivate);
  if (!shouldActivate) return;
  // Bound before either way of showing, so the player never sees the panel of the previous place.
  bindUI();
  if (inRound()) {
    show(true);
    return;
  }
  // In the lobby the popup appears after a delay, during which it may be closed or destroyed; the
  // callback therefore checks both the handle and active().
  engine::Handle<SettingsPopup> self(this);
  engine::Tween::delayedCall(gameObject(), LOBBY_SHOW_DELAY, [self] {
    if (self && self->active()) self->show(true);
  });
}

void SettingsPopup::bindUI() {
  if (_appTrackingButton) _appTrackingButton->setActive(false);
  const bool round = inRound();
  // The two panels occupy the same area, so exactly one of them may be active.
  if (inGamePanel) inGamePanel->setActive(round);
  if (lobbyPanel) lobbyPanel->setActive(!round);
  if (pinText) widgets::setText(pinText.get(), "PIN: " + data::UserInfo::instance().Device());
}

void SettingsPopup::close() {
  hideThenClose();
}

void SettingsPopup::onSupportCenterClick() {
  daub();
  SupportCenterPopup::open(SupportCenterPopup::SupportPage::HOME, nullptr, true, false);
}

void SettingsPopup::onRateClick() {
  daub();
  // Forced, so the player's own request is not held back by the collect count, and it opens the
  // page without a reward.
  RatePopup::open(true);
}

void SettingsPopup::onHowToPlayClick() {
  daub();
  Ftux::showLobbyFTUX();
}

void SettingsPopup::onNotificationsClick() {
  daub();
  // The flag makes closing the notification settings lead back here.
  PushNotificationSettingsPopup::open(true);
}

void SettingsPopup::onPrivacyPolicyClick() {
  // Runs when the notice is accepted, and returns the player to the settings.
  PrivacyPopup::open([] { SettingsPopup::open(); });
}

void SettingsPopup::onAppTrackingClick() {
  if (hooks().openTrackingPrompt) hooks().openTrackingPrompt([] { SettingsPopup::open(); });
}

void SettingsPopup::onAbandonGameClick() {
  // Each hook is tested before it is called, and a round must exist before it can be abandoned.
  // The popup closes whatever the outcome.
  if (hooks().roundControllerObject && hooks().roundControllerObject() && hooks().abandonRound) hooks().abandonRound();
  close();
}

// ---- FrameRateButton ---------------------------------------------------------------------------

void FrameRateButton::setPlayerSettings(data::PlayerSettingsContext* value) {
  _settings = value;
  // Moves an existing subscription: the first call leaves the old settings, the second joins the
  // new ones. Before awake there is none to move, and awake will subscribe to the value stored
  // here.
  if (_subscribedToEvents) {
    subscribe(false);
    subscribe(true);
  }
  bindUI();
}

// Settings given explicitly win over those of the running game; null means neither is available.
data::PlayerSettingsContext* FrameRateButton::settings() const {
  if (_settings) return _settings;
  MainGame* game = MainGame::instance();
  return game ? &game->playerSettingsContext() : nullptr;
}

void FrameRateButton::subscribe(bool on) {
  // Makes repeated calls harmless, so the handler is not added twice.
  if (on == _subscribedToEvents) return;
  if (on) {
    // The object is remembered because settings() may return another one by the time the handler
    // has to be removed.
    _subscribedTo = settings();
    // Leaves before the flag is set, so a later call can try again once settings exist.
    if (!_subscribedTo) return;
    engine::Handle<FrameRateButton> self(this);
    _subscribedTo->SettingsChangedEvent.add(this, [self] {
      if (self) self->onSettingsChanged();
    });
  } else if (_subscribedTo) {
    _subscribedTo->SettingsChangedEvent.remove(this);
    _subscribedTo = nullptr;
  }
  _subscribedToEvents = on;
}

void FrameRateButton::awake() {
  subscribe(true);
  bindUI();
}

void FrameRateButton::onEnable() {
  // Hides a notice that was still up when the popup last went away.
  if (_batteryNotif) _batteryNotif->setActive(false);
}

void FrameRateButton::onDestroy() { subscribe(false); }

void FrameRateButton::bindUI() {
  data::PlayerSettingsContext* s = settings();
  // The label speaks of the saver, not the frame rate: 60 shows "OFF" in faded grey, any other
  // rate shows "ON" in full colour. Missing settings count as off.
  const bool saving = s && s->frameRate() != 60;
  widgets::setText(_currentFPSText.get(), saving ? "ON" : "OFF");
  if (engine::GameObject* image = _buttonImage.get()) {
    if (auto* i = image->getComponent<engine::ui::Image>()) {
      i->setColor(saving ? engine::Color::white() : engine::Color{1, 1, 1, 0.75f});
      i->setMaterial(saving ? nullptr : greyScale());
    }
  }
}

void FrameRateButton::onClick() {
  ui::Utils::bounce(gameObject(), {1, 1, 1}, true, 0.6f);
  daub();
  data::PlayerSettingsContext* s = settings();
  if (!s) return;
  s->toggleFPS();
  // Read after the toggle, so 60 means the saver has just been switched off, which is when the
  // extra battery use is worth a notice.
  if (s->frameRate() == 60) showBatteryNotice();
}

void FrameRateButton::showBatteryNotice() {
  ++_batteryNotices;
  engine::GameObject* notice = _batteryNotif.get();
  if (!notice) return;
  notice->setActive(true);
  // Drops the hide timer of an earlier notice. With notices at 0 s and 2 s, the first timer would
  // hide the second after half a second; this way it stays until 4.5 s.
  engine::Tween::cancel(notice);
  engine::Handle<engine::GameObject> handle(notice);
  engine::Tween::delayedCall(notice, 2.5f, [handle] {
    if (handle) handle->setActive(false);
  });
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {
// Also asks whether the game is alive, because MusicMuteBinding calls this while it is being
// destroyed, when the game may be going too.
data::PlayerSettingsContext* playerSettings() {
  MainGame* game = MainGame::instance();
  return game && game->alive() ? &game->playerSettingsContext() : nullptr;
}

/// The music switch: writes the player's mute setting and follows changes made elsewhere (the
/// round's own controls). Its handler on the settings' change event goes with it.
class MusicMuteBinding : public engine::Component {
 public:
  void bind(ui::ToggleButton* toggle) {
    _toggle = toggle;
    // The switch means "music on" while the setting means "muted", so the value is inverted on the
    // way in and on the way out.
    toggle->onToggled().add(this, [](bool on) {
      if (data::PlayerSettingsContext* s = playerSettings()) s->setMusicMuted(!on);
    });
    data::PlayerSettingsContext* s = playerSettings();
    if (!s) return;
    toggle->snapTo(!s->musicMuted());
    engine::Handle<MusicMuteBinding> self(this);
    s->SettingsChangedEvent.add(this, [self] {
      if (self) self->follow();
    });
    // Set only once the handler is added, so onDestroy does not look for settings it never
    // subscribed to.
    _subscribed = true;
  }

 protected:
  void onDestroy() override {
    if (_toggle) _toggle->onToggled().remove(this);
    // The settings live with the state machine; when it is gone, so is their event.
    if (_subscribed)
      if (data::PlayerSettingsContext* s = playerSettings()) s->SettingsChangedEvent.remove(this);
    _subscribed = false;
  }

 private:
  // Since the two values are opposites, equal means out of step: muted true with the switch on
  // turns the switch off. The test also ends the loop in which a tap changes the setting and the
  // setting's event comes back here, as by then they differ.
  void follow() {
    data::PlayerSettingsContext* s = playerSettings();
    if (_toggle && s && _toggle->toggled() == s->musicMuted()) _toggle->setToggled(!s->musicMuted());
  }

  engine::Handle<ui::ToggleButton> _toggle;
  bool _subscribed = false;
};
}  // namespace

engine::GameObject* SettingsPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("SettingsPopup", parent);
  auto* popup = root->addComponent<SettingsPopup>();
  PopupFrame f = buildPopupFrame(popup, {1400, 900}, "SETTINGS");
  onTap<SettingsPopup>(f.closeButton, popup, &SettingsPopup::close);

  popup->pinText = box(f.panel, "Pin", {0, 300}, {1200, 56});
  // Left empty here; bindUI writes the device's PIN on each activation.
  text(popup->pinText.get(), "", kSmallPrint, false, colors::muted);

  // The player's own switches, on both panels' behalf.
  engine::GameObject* controls = box(f.panel, "Controls", {0, 150}, {1300, 220});
  image(controls, "rounded_16", true, engine::Color::rgb(0xF3EEFB));
  struct Label {
    const char* name;
    const char* text;
    float x;
  };
  const Label labels[] = {{"SoundLabel", "SOUND", -440}, {"VoiceLabel", "VOICE", -150}, {"MusicLabel", "MUSIC", 150}};
  for (const Label& l : labels)
    text(box(controls, l.name, {l.x, 60}, {260, 60}), l.text, kSmallPrint, true, colors::textOnLight);
  // Effects and voice are the sound player's own switches; they bind to the settings each time
  // the popup shows.
  ui::SoundToggle::create(controls, "SoundToggle", {-440, -30}, ui::SoundToggle::Setting::SFX);
  ui::SoundToggle::create(controls, "VoiceToggle", {-150, -30}, ui::SoundToggle::Setting::VOICE);
  ui::ToggleButton* music = ui::ToggleButton::create(controls, "MusicToggle", {150, -30});
  // Placed on the toggle's own object so that the binding is destroyed together with it and
  // removes its handlers then.
  music->gameObject()->addComponent<MusicMuteBinding>()->bind(music);
  text(box(controls, "BatteryLabel", {440, 60}, {300, 60}), "BATTERY SAVER", kSmallPrint, true, colors::textOnLight);
  engine::GameObject* fps = button(controls, "FrameRateButton", {440, -30}, {220, 88}, "button_secondary", "OFF");
  auto* frameRate = fps->addComponent<FrameRateButton>();
  // Relies on the child name that the button helper gives its label; renaming it there would leave
  // this text unset.
  frameRate->_currentFPSText = fps->find("Label");
  frameRate->_buttonImage = fps;
  engine::GameObject* notice = box(controls, "BatteryNotice", {440, -130}, {420, 72});
  image(notice, "pill", true, engine::Color::rgb(0x3A1D63));
  text(box(notice, "Text", {0, 0}, {400, 60}), "Smoother play, more battery", kSmallPrint, false, colors::accent);
  // Stays hidden until showBatteryNotice, which also times its disappearance.
  notice->setActive(false);
  frameRate->_batteryNotif = notice;
  // It bound when it woke, before it had its text and image; show the stored rate on them now.
  frameRate->bindUI();
  onTap(fps, frameRate, &FrameRateButton::onClick);

  // The lobby's ways out.
  engine::GameObject* lobby = box(f.panel, "LobbyPanel", {0, -170}, {1300, 380});
  popup->lobbyPanel = lobby;
  struct Link {
    const char* name;
    const char* label;
    engine::Vector2 at;
    void (SettingsPopup::*handler)();
  };
  // Three links in the upper row and two centred beneath them, all sharing the size and sprite set
  // in the loop.
  const Link links[] = {
      {"SupportButton", "Support", {-430, 100}, &SettingsPopup::onSupportCenterClick},
      {"RateButton", "Rate Us", {0, 100}, &SettingsPopup::onRateClick},
      {"HowToPlayButton", "How to Play", {430, 100}, &SettingsPopup::onHowToPlayClick},
      {"NotificationsButton", "Notifications", {-215, -50}, &SettingsPopup::onNotificationsClick},
      {"PrivacyButton", "Privacy", {215, -50}, &SettingsPopup::onPrivacyPolicyClick},
  };
  for (const Link& l : links) onTap(button(lobby, l.name, l.at, {400, 112}, "button_secondary", l.label), popup, l.handler);
  popup->_appTrackingButton = button(lobby, "AppTrackingButton", {0, -170}, {400, 96}, "button_secondary", "Tracking");
  onTap(popup->_appTrackingButton.get(), popup, &SettingsPopup::onAppTrackingClick);

  // A round's way out.
  engine::GameObject* round = box(f.panel, "InGamePanel", {0, -170}, {1300, 380});
  popup->inGamePanel = round;
  onTap(button(round, "SupportButton", {-300, 100}, {480, 112}, "button_secondary", "Support"), popup,
        &SettingsPopup::onSupportCenterClick);
  onTap(button(round, "AbandonGameButton", {300, 100}, {480, 112}, "button_danger", "Abandon Game"), popup,
        &SettingsPopup::onAbandonGameClick);
  // Starts hidden so that the two panels do not overlap before the first bindUI chooses between
  // them.
  round->setActive(false);
  return root;
}

namespace {
// Registers the builder as this constant is initialised, which lets open name the popup by its id
// alone.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::SETTINGS, &SettingsPopup::build), true);
}

}  // namespace com::ostrevan::system
