#pragma once
// The small components around the sound player: the settings popup's effects and voice
// switches (SoundToggle) and music slider with its mute button (MusicVolumeControl), the
// firework sounds that follow a firework particle system (FireworkSound), and the record that
// carries a room's voices and music inside its sound package (SoundContextComponent).
//
// The controls change the player's settings (which save themselves and announce the change);
// by default those of the running game, or the ones given with setPlayerSettings.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/particle_system.h"
#include "game/data/location_sound_context.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui
namespace engine {
class GameObject;
}
namespace com::ostrevan::data {
class PlayerSettingsContext;
}

namespace com::ostrevan::ui {

/// The on/off switch of the effects (isSfx) or of the caller's voice (isVoice). Binds to the
/// stored setting when enabled; a tap flips the setting, saves it and animates the knobs
/// (busy for their 0.5 s slide, during which taps are ignored), with a CLICK2 that sounds only
/// when effects are on after the change.
class SoundToggle : public engine::Component {
 public:
  static constexpr float kKnobX = 66.0f;

  enum class Setting { SFX, VOICE };
  /// A switch of one setting in the look of every switch of the game (ToggleButton's parts),
  /// tappable, under `parent` with its centre at `centre`. It binds to the setting as soon as
  /// it is enabled, which for a parent that is active is before this returns. The settings are
  /// those given, else the running game's.
  static SoundToggle* create(engine::GameObject* parent, const char* name, engine::Vector2 centre, Setting setting,
                             data::PlayerSettingsContext* settings = nullptr);

  bool isSfx = false;
  bool isVoice = false;
  engine::Handle<engine::GameObject> audioBars;
  engine::Handle<engine::GameObject> onText;
  engine::Handle<engine::GameObject> offText;
  engine::Handle<engine::GameObject> onToggle;
  engine::Handle<engine::GameObject> offToggle;

  void setPlayerSettings(data::PlayerSettingsContext* settings) { _settings = settings; }

  /// The effects toggle's tap.
  void onClick() { toggleSound(); }
  /// The voice toggle's tap.
  void onVoiceClick() { toggleVoice(); }
  void toggleSound(std::optional<bool> value = std::nullopt);
  void toggleVoice(std::optional<bool> value = std::nullopt);
  void bindUI();

  bool soundEnabled() const { return _soundEnabled; }
  bool animating() const { return _animating; }

 protected:
  void onEnable() override { bindUI(); }

 private:
  data::PlayerSettingsContext* settings() const;
  void change(std::optional<bool> value, bool sfx);
  void animate();

  data::PlayerSettingsContext* _settings = nullptr;
  bool _soundEnabled = false;
  bool _animating = false;
  bool _initialized = false;
};

/// The music volume slider and mute button. Moving the slider unmutes and stores the volume;
/// the mute button flips the mute and shows 0 (muted) or the stored volume, which it leaves
/// as it was.
class MusicVolumeControl : public engine::Component {
 public:
  engine::Handle<engine::ui::Slider> volumeSlider;
  engine::Handle<engine::ui::Image> volumeLevelImage;

  void setPlayerSettings(data::PlayerSettingsContext* settings) { _settings = settings; }

  /// The slider's change handler.
  void setVolume(float volume);
  /// The mute button.
  void toggleMute();
  void bindUI(float volume);

  bool isMuted() const { return _isMuted; }

 protected:
  void awake() override;
  void onEnable() override;

 private:
  data::PlayerSettingsContext* settings() const;
  void show(float value);

  data::PlayerSettingsContext* _settings = nullptr;
  bool _isMuted = false;
  bool _ignoreVolume = false;
};

/// Launch, explosion and crackle sounds for a firework particle system: a particle born this
/// frame launches, one with less than a frame of life left explodes and crackles a few times
/// after. Silent with effects off, like every effect.
class FireworkSound : public engine::Component {
 public:
  engine::Handle<engine::ui::ParticleSystem> pSystem;
  float _shootVolumeMin = 0.25f, _shootVolumeMax = 0.5f;
  float _explosionVolumeMin = 0.25f, _explosionVolumeMax = 0.5f;
  float _crackleVolumeMin = 0.25f, _crackleVolumeMax = 0.5f;
  float _crackleDelay = 0.25f;
  float _crackleMultiplier = 3.0f;

  /// Reads the live particles and plays what this frame's births and deaths call for.
  void playFrame(float frameSeconds);
  void crackle();

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  std::vector<engine::ui::Particle> particles;
  int length = 0;
};

/// A room's voices and music, on the root object of the room's sound package.
class SoundContextComponent : public engine::Component {
 public:
  data::LocationSoundContext context;
};

}  // namespace com::ostrevan::ui
