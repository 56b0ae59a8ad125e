#pragma once
// Synthesised sound: short tones, chimes and noise bursts rendered into clips, so every
// effect of the game sounds without a single sound file. `effect` picks a recipe from a
// sound's name ("COIN_GAIN", "FIREWORK_EXPLODE_2"), the same clip for the same name on
// every run; `music` gives looping tracks, two versions of one song for the two lobbies.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// One voice of a recipe.
struct Tone {
  Wave wave = Wave::Sine;
  float start = 0.0f;         ///< seconds from the start of the clip
  float duration = 0.1f;      ///< seconds, release included
  float frequency = 440.0f;   ///< Hz at the start
  float endFrequency = 0.0f;  ///< Hz at the end (an exponential glide); 0 keeps the frequency
  float volume = 0.5f;
  float attack = 0.005f;      ///< seconds of linear fade-in
  float decay = 0.0f;         ///< exponential decay rate after the attack (per second); 0 holds
  float release = 0.02f;      ///< seconds of linear fade-out at the end
  float cutoff = 0.0f;        ///< one-pole low-pass in Hz (softens noise and square waves); 0 for none
};

struct SoundRecipe {
  std::vector<Tone> tones;
  float tail = 0.0f;  ///< silence after the last tone, in seconds
};

class SoundSynth {
 public:
  static constexpr int kFrequency = 44100;

  /// Renders a recipe into a mono clip; noise draws from its own generator seeded by `seed`.
  static std::shared_ptr<AudioClip> render(std::string name, const SoundRecipe& recipe, std::uint32_t seed = 1);

  // Building blocks.
  static SoundRecipe tone(float frequency, float duration, Wave wave = Wave::Sine, float volume = 0.5f);
  /// Bell-like notes one after another, `step` seconds apart, each ringing for `ring` seconds.
  static SoundRecipe chime(const std::vector<float>& frequencies, float step = 0.08f, float ring = 0.35f,
                           float volume = 0.4f);
  static SoundRecipe noiseBurst(float duration, float cutoff = 4000.0f, float volume = 0.4f);
  static SoundRecipe sweep(float from, float to, float duration, Wave wave = Wave::Sine, float volume = 0.4f);
  /// Joins recipes, the second starting `offset` seconds into the first.
  static SoundRecipe layer(SoundRecipe a, const SoundRecipe& b, float offset = 0.0f);

  /// The effect for a sound's name (case does not matter); a name no rule knows still gets a
  /// short chime of its own pitch.
  static SoundRecipe effectRecipe(std::string_view name);
  static std::shared_ptr<AudioClip> effect(std::string_view name);
  /// A looping music track: "lobby", "lobby_vip" (the same song, same length and tempo, in
  /// another arrangement) or "room"; any other name plays the lobby's song.
  static std::shared_ptr<AudioClip> music(std::string_view name);
};

}  // namespace engine::audio
