#pragma once
// A room's sounds: the caller's voice for every ball and the round's calls, and the room's
// background music. The state machine holds the set of the room being played.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace com::ostrevan::data {

/// One line of the caller, with the other take of it.
struct LocationVoice {
  std::shared_ptr<const engine::audio::AudioClip> sound;
  std::shared_ptr<const engine::audio::AudioClip> alternateSound;
};

class LocationSoundContext {
 public:
  /// Indexes into `voices`: the balls 1 to 75, then the round's calls.
  enum class Voice : int {
    VOICE_1 = 0,
    VOICE_75 = 74,
    BINGO_1 = 75,
    BINGO_2 = 76,
    BINGO_3 = 77,
    OVER = 78,
    READY = 79,
  };
  /// The voice that calls ball `number` (1 to 75).
  static constexpr Voice ballVoice(int number) { return static_cast<Voice>(number - 1); }

  /// The package the set was loaded from.
  std::string bundleName;
  /// One entry per Voice value that the round plays.
  std::vector<LocationVoice> voices;
  std::shared_ptr<const engine::audio::AudioClip> backgroundMusic;
};

}  // namespace com::ostrevan::data
