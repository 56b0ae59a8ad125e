#pragma once
// A sound in memory: 16-bit PCM frames (mono or stereo) at a sample rate, as synthesised or
// decoded from a WAV file. Clips that came in another encoding (OGG from a package) keep
// their bytes for the mixer to decode and report no frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

  const std::string& name() const { return _name; }
  int frequency() const { return _frequency; }
  int channels() const { return _channels; }
  /// Length in sample frames (one frame holds one sample per channel).
  int samples() const { return _channels > 0 ? static_cast<int>(_data.size() / _channels) : 0; }
  /// Length in seconds.
  float length() const { return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f; }
  /// Interleaved samples.
  const std::vector<std::int16_t>& data() const { return _data; }
  /// Bytes of a file the mixer decodes itself (empty for PCM clips).
  const std::vector<std::uint8_t>& encoded() const { return _encoded; }
  /// Unique per clip made: backends cache converted sound on it.
  std::uint64_t id() const { return _id; }

  /// A RIFF WAVE file of this clip (16-bit PCM).
  std::vector<std::uint8_t> toWav() const;
  /// The frames from `startFrame` on, played `pitch` times faster (linear interpolation).
  std::vector<std::int16_t> resampled(float pitch, int startFrame = 0) const;

  /// Reads a WAV file (PCM 8, 16 or 24 bit, or 32-bit float; any rate; mono or stereo, more
  /// channels are mixed down to stereo). nullptr with `error` set for anything else.
  static std::shared_ptr<AudioClip> fromWav(std::string name, const void* data, std::size_t size,
                                            std::string* error = nullptr);
  /// A clip from a sound file's bytes: decoded when it is WAV, kept encoded when it looks like
  /// OGG Vorbis; nullptr (with `error`) when it is neither.
  static std::shared_ptr<AudioClip> fromFile(std::string name, const void* data, std::size_t size,
                                             std::string* error = nullptr);

 private:
  std::string _name;
  int _frequency = 44100;
  int _channels = 1;
  std::vector<std::int16_t> _data;
  std::vector<std::uint8_t> _encoded;
  std::uint64_t _id = 0;
};

}  // namespace engine::audio
