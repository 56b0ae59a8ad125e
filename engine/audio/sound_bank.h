#pragma once
// The game's sounds by name: a sound file registered for a name (from an asset package or
// the data folder) plays when it could be read; otherwise, and for every name nobody
// registered, the name's synthesised sound plays, so a missing or broken file never leaves a
// sound silent. Each unreadable file is logged once.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

class SoundBank {
 public:
  static SoundBank& instance();
  /// Forgets every registration and synthesised clip.
  static void reset();

  /// Registers a sound file's bytes for a name; false (logged once per name) when they cannot
  /// be read, and the name keeps what it had.
  bool registerFile(std::string name, const void* data, std::size_t size);
  bool loadFile(std::string name, const std::string& path);
  void registerClip(std::string name, std::shared_ptr<const AudioClip> clip);

  /// The registered clip of a name, else its synthesised effect (made once).
  std::shared_ptr<const AudioClip> effect(std::string_view name);
  /// The registered clip of a name, else a synthesised music track (see SoundSynth::music).
  std::shared_ptr<const AudioClip> music(std::string_view name);

 private:
  SoundBank() = default;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _files;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _synthesised;
  std::set<std::string, std::less<>> _logged;
};

}  // namespace engine::audio
