#pragma once
// The sound device through SDL_mixer: each voice is a mixer channel playing a chunk made
// from the clip (resampled for its pitch). Chunks of whole clips are cached per pitch.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine::audio {

class SdlMixerBackend : public AudioBackend {
 public:
  /// Opens the device; nullptr (with the reason logged) when there is none.
  static std::unique_ptr<SdlMixerBackend> open(std::string* error = nullptr);
  ~SdlMixerBackend() override;

  int play(const PlayRequest& request) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  void stopAll() override;

 private:
  SdlMixerBackend() = default;
  Mix_Chunk* chunkFor(const PlayRequest& request, bool& temporary);
  void collect();

  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::tuple<std::uint64_t, int>, Mix_Chunk*> _cache;  // (clip, pitch in thousandths)
  std::vector<Mix_Chunk*> _temporary;                           // chunks of partial plays
  std::map<int, Voice> _voices;
  int _next = 1;
  bool _loggedFailure = false;
};

}  // namespace engine::audio
