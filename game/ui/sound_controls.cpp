/*
 * Turns taps and slider moves into changes of the player's settings, and particle lifetimes into
 * firework sounds. The switch and the slider bind on enable by reading the stored value and,
 * unless music is muted, passing it through the method that also serves the player's input, so
 * binding writes the setting as well as showing it. Each has a flag that drops calls at the wrong
 * moment: during the knob slide, or while muting moves the slider. The firework part compares each
 * particle's remaining life with the frame time, and explosions schedule later crackles.
 */
#include "game/ui/sound_controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/data/player_settings_context.h"
#include "game/shell/main_game.h"
#include "game/ui/sound_manager.h"
#include "game/ui/toggle_button.h"
#include "game/ui/ui_fade.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using data::PlayerSettingsContext;
using engine::GameObject;
using Sound = SoundManager::Sound;

namespace {
// Null when there is no game or it reports itself not alive, so every caller needs a default.
PlayerSettingsContext* gameSettings() {
  system::MainGame* game = system::MainGame::instance();
  return game && game->alive() ? &game->playerSettingsContext() : nullptr;
}
}  // namespace

// ---- SoundToggle -----------------------------------------------------------------------------

SoundToggle* SoundToggle::create(GameObject* parent, const char* name, engine::Vector2 centre, Setting setting,
                                 PlayerSettingsContext* settings) {
  const SwitchParts parts = buildSwitchParts(parent, name, centre);
  // Held inactive while it is wired, so that its first bind (on enable) knows what it switches.
  parts.root->setActive(false);
  auto* toggle = parts.root->addComponent<SoundToggle>();
  toggle->isSfx = setting == Setting::SFX;
  toggle->isVoice = setting == Setting::VOICE;
  toggle->_settings = settings;
  toggle->onText = parts.onText;
  toggle->offText = parts.offText;
  toggle->onToggle = parts.onToggle;
  toggle->offToggle = parts.offToggle;
  engine::Handle<SoundToggle> self = toggle;
  parts.root->addComponent<engine::ui::Button>()->onClick().addListener([self] {
    if (!self) return;
    if (self->isSfx) self->onClick();
    else self->onVoiceClick();
  });
  parts.root->setActive(true);
  return toggle;
}

// A given pointer is not owned and must stay valid while the switch uses it. Without one, the game
// is looked up again on each call.
PlayerSettingsContext* SoundToggle::settings() const { return _settings ? _settings : gameSettings(); }

// Without settings the switch shows on. If both flags were set, effects would win here, as they do
// in the tap listener.
void SoundToggle::bindUI() {
  PlayerSettingsContext* s = settings();
  if (isSfx) toggleSound(s ? s->sfx() : true);
  else if (isVoice) toggleVoice(s ? s->voice() : true);
  // Set only after the first change. _soundEnabled starts false, so a stored false would otherwise
  // count as no change and the knobs and texts would never be put in their off state.
  _initialized = true;
}

void SoundToggle::toggleSound(std::optional<bool> value) { change(value, true); }
void SoundToggle::toggleVoice(std::optional<bool> value) { change(value, false); }

// An empty value means flip; a given value is applied as it is. The sfx argument only picks which
// setting is written.
void SoundToggle::change(std::optional<bool> value, bool sfx) {
  if (_initialized && value && *value == _soundEnabled) return;
  // Dropped, not queued: nothing is stored until the slide's completion clears the flag.
  if (_animating) return;
  _animating = true;
  _soundEnabled = value ? *value : !_soundEnabled;
  if (PlayerSettingsContext* s = settings()) {
    if (sfx) s->setSfx(_soundEnabled);
    else s->setVoice(_soundEnabled);
  }
  animate();
  // After the change: switching effects on clicks, switching them off is silent.
  SoundManager::playSound(Sound::CLICK2);
}

void SoundToggle::animate() {
  const bool on = _soundEnabled;
  if (audioBars) audioBars->setActive(on);
  fade::graphic(onText.get(), on ? 1.0f : 0.0f, 0.1f);
  fade::graphic(offText.get(), on ? 0.0f : 1.0f, 0.1f);
  fade::tree(onToggle.get(), on ? 1.0f : 0.0f, 0.25f);
  fade::tree(offToggle.get(), on ? 0.0f : 1.0f, 0.25f);
  // Both knobs travel to the same side, +66 for on and -66 for off, while one fades in and the
  // other out, so they read as a single knob.
  const float x = on ? kKnobX : -kKnobX;
  engine::Handle<SoundToggle> self = this;
  // The slide can outlast the component, hence the handle test. Only one timer gets this callback,
  // so the flag is cleared once per change.
  auto done = [self] {
    if (self) self->_animating = false;
  };
  if (offToggle) engine::Tween::moveLocalX(offToggle.get(), x, 0.5f);
  if (onToggle) engine::Tween::moveLocalX(onToggle.get(), x, 0.5f).setOnComplete(done);
  else Utils::leanSetTimeout(0.5f, done, gameObject());  // no knob to time it: the slide's length
}

// ---- MusicVolumeControl ------------------------------------------------------------------------

PlayerSettingsContext* MusicVolumeControl::settings() const { return _settings ? _settings : gameSettings(); }

void MusicVolumeControl::awake() {
  engine::Handle<MusicVolumeControl> self = this;
  if (volumeSlider)
    volumeSlider->onValueChanged().addListener([self](float v) {
      if (self) self->setVolume(v);
    });
}

void MusicVolumeControl::onEnable() {
  PlayerSettingsContext* s = settings();
  bindUI(s ? s->musicVolume() : 1.0f);
}

void MusicVolumeControl::bindUI(float volume) {
  PlayerSettingsContext* s = settings();
  // Must return before setVolume, which would clear the stored mute. The stored volume stays
  // untouched for a later unmute.
  if (s && s->musicMuted()) {
    _isMuted = true;
    show(0.0f);
    return;
  }
  setVolume(volume);
}

void MusicVolumeControl::setVolume(float volume) {
  if (_ignoreVolume) return;
  _isMuted = false;
  if (PlayerSettingsContext* s = settings()) {
    s->setMusicMuted(false);
    s->setMusicVolume(volume);
  }
  show(volume);
}

// With 0.7 stored, the first press shows 0 and the second shows 0.7 again, because only the mute
// flag is written. Without settings, unmuting shows 1.
void MusicVolumeControl::toggleMute() {
  _isMuted = !_isMuted;
  PlayerSettingsContext* s = settings();
  if (s) s->setMusicMuted(_isMuted);
  // Showing moves the slider; its own handler must not take that for the player's unmute.
  _ignoreVolume = true;
  show(_isMuted ? 0.0f : (s ? s->musicVolume() : 1.0f));
  _ignoreVolume = false;
}

// Reads _isMuted, so callers must update that flag first; while it is set, any value is shown as
// 0.
void MusicVolumeControl::show(float value) {
  const float shown = _isMuted ? 0.0f : value;
  if (volumeSlider) volumeSlider->setValueWithoutNotify(shown);
  if (volumeLevelImage) volumeLevelImage->setFillAmount(shown);
}

// ---- FireworkSound -----------------------------------------------------------------------------

void FireworkSound::awake() {
  if (!pSystem) pSystem = gameObject()->getComponent<engine::ui::ParticleSystem>();
}

void FireworkSound::lateUpdate() { playFrame(engine::Time::deltaTime()); }

namespace {
// The pick is drawn before the volume, so a scripted generator reads them in that order.
void playPicked(Sound high, Sound mid, Sound low, Sound lowest, float volumeMin, float volumeMax) {
  // Four equal quarters with strict bounds: 0.6 picks mid, and exactly 0.75 still picks mid.
  const float u = engine::Random::value();
  const Sound id = u > 0.75f ? high : u > 0.5f ? mid : u > 0.25f ? low : lowest;
  const float volume = engine::Random::range(volumeMin, volumeMax);
  if (SoundManager* m = SoundManager::instance()) m->playSoundAdvanced(id, volume, 1.0f);
}
}  // namespace

void FireworkSound::playFrame(float dt) {
  if (!pSystem) return;
  const auto& live = pSystem->particles();
  // The buffer grows to the system's maximum and is never shrunk, so later frames reuse it.
  // Entries from length onwards are stale and must not be read.
  if (particles.size() < static_cast<std::size_t>(pSystem->maxParticles))
    particles.resize(static_cast<std::size_t>(pSystem->maxParticles));
  length = static_cast<int>(std::min(live.size(), particles.size()));
  std::copy(live.begin(), live.begin() + length, particles.begin());
  engine::Handle<FireworkSound> self = this;
  for (int i = 0; i < length; ++i) {
    const auto& p = particles[static_cast<std::size_t>(i)];
    // With a frame of 0.02 s and a lifetime of 1 s, a particle explodes below 0.02 s left and
    // launches at 0.99 s left. One that lives less than a frame can do both, explosion first.
    if (p.remainingLifetime < dt) {
      playPicked(Sound::FIREWORK_EXPLODE_4, Sound::FIREWORK_EXPLODE_3, Sound::FIREWORK_EXPLODE_2,
                 Sound::FIREWORK_EXPLODE_1, _explosionVolumeMin, _explosionVolumeMax);
      // A multiplier of 3 and a delay of 0.25 give crackles after 0.25, 0.35 and 0.45 s. A
      // fraction rounds up, so 2.5 also gives three; zero or less gives none.
      for (int c = 0; static_cast<float>(c) < _crackleMultiplier; ++c)
        Utils::leanSetTimeout(static_cast<float>(c) * 0.1f + _crackleDelay, [self] {
          if (self) self->crackle();
        });
    }
    if (p.remainingLifetime >= p.startLifetime - dt)
      playPicked(Sound::FIREWORK_SHOOT_4, Sound::FIREWORK_SHOOT_3, Sound::FIREWORK_SHOOT_2, Sound::FIREWORK_SHOOT_1,
                 _shootVolumeMin, _shootVolumeMax);
  }
}

// Draws its sound and volume when the timer fires, so crackles of one explosion can differ. A draw
// of 0.5 picks the second sound.
void FireworkSound::crackle() {
  const float u = engine::Random::value();
  const Sound id = u > 0.66f ? Sound::FIREWORK_CRACKLE_3 : u > 0.33f ? Sound::FIREWORK_CRACKLE_2
                                                                      : Sound::FIREWORK_CRACKLE_1;
  const float volume = engine::Random::range(_crackleVolumeMin, _crackleVolumeMax);
  if (SoundManager* m = SoundManager::instance()) m->playSoundAdvanced(id, volume, 1.0f);
}

}  // namespace com::ostrevan::ui
