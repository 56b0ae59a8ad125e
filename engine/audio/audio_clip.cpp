/*
 * Keeps a sound as interleaved 16-bit samples and converts it from and to WAV bytes. Loading goes
 * by the first four bytes: Ogg data is kept encoded, with no samples, and the rest goes to the WAV
 * reader, which brings several encodings down to 16 bits and at most two channels. From the
 * samples a clip can write a WAV again or produce a copy at another speed. Each constructed clip
 * takes a fresh id.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine::audio {
namespace {

// Atomic, so clips made on different threads still get different ids; counting starts at 1.
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> id{1};
  return id++;
}

// Low byte first, as WAV requires, whatever the machine's own order: 0x1234 is written as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _frequency(frequency), _channels(std::clamp(channels, 1, 2)),
      _data(std::move(samples)), _id(nextId()) {
  // Drops an incomplete last frame: 7 stereo samples become 6. The channel count is already
  // clamped to 1 or 2, so the remainder never divides by zero.
  _data.resize(_data.size() - _data.size() % _channels);
}

std::vector<std::uint8_t> AudioClip::toWav() const {
  std::vector<std::uint8_t> out;
  auto bytes = static_cast<std::uint32_t>(_data.size() * 2);
  out.reserve(44 + bytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
  put32(out, 36 + bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<std::uint16_t>(_channels));
  put32(out, static_cast<std::uint32_t>(_frequency));
  // Bytes per second: 44,100 Hz in stereo gives 176,400.
  put32(out, static_cast<std::uint32_t>(_frequency * _channels * 2));
  put16(out, static_cast<std::uint16_t>(_channels * 2));
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, bytes);
  for (std::int16_t s : _data) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::int16_t> AudioClip::resampled(float pitch, int startFrame) const {
  int frames = samples();
  startFrame = std::clamp(startFrame, 0, frames);
  // Zero would divide by zero below, and NaN passes the first comparison, hence the second test;
  // both fall back to normal speed.
  if (pitch <= 0.0f || !std::isfinite(pitch)) pitch = 1.0f;
  if (std::fabs(pitch - 1.0f) < 1e-4f)
    return {_data.begin() + static_cast<std::ptrdiff_t>(startFrame) * _channels, _data.end()};
  std::vector<std::int16_t> out;
  int remaining = frames - startFrame;
  // Pitch 2 halves 1,000 remaining frames to 500, and 0.5 doubles them to 2,000.
  auto outFrames = static_cast<std::size_t>(std::floor(remaining / pitch));
  out.reserve(outFrames * _channels);
  for (std::size_t i = 0; i < outFrames; ++i) {
    double pos = startFrame + i * static_cast<double>(pitch);
    int a = static_cast<int>(pos);
    // The last frame has no successor, so it blends with itself instead of reading past the end.
    int b = std::min(a + 1, frames - 1);
    double t = pos - a;
    for (int c = 0; c < _channels; ++c) {
      double v = _data[static_cast<std::size_t>(a) * _channels + c] * (1 - t) +
                 _data[static_cast<std::size_t>(b) * _channels + c] * t;
      out.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
  }
  return out;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, const void* data, std::size_t size,
                                              std::string* error) {
  auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
    if (error) *error = why;
    return nullptr;
  };
  const auto* p = static_cast<const std::uint8_t*>(data);
  // The null and size tests come first because the comparisons read up to byte 12.
  if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");
  auto le16 = [&](std::size_t at) { return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)); };
  auto le32 = [&](std::size_t at) { return static_cast<std::uint32_t>(le16(at) | (le16(at + 2) << 16)); };
  int format = 0, channels = 0, rate = 0, bits = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmBytes = 0;
  for (std::size_t at = 12; at + 8 <= size;) {
    std::uint32_t len = le32(at + 4);
    std::size_t body = at + 8;
    if (len > size - body) len = static_cast<std::uint32_t>(size - body);  // a truncated file: keep what is there
    if (std::memcmp(p + at, "fmt ", 4) == 0 && len >= 16) {
      format = le16(body);
      channels = le16(body + 2);
      rate = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      if (format == 0xFFFE && len >= 26) format = le16(body + 24);  // extensible: the sub-format's tag
    } else if (std::memcmp(p + at, "data", 4) == 0) {
      // Only the place is noted; decoding waits until the loop ends, so the format chunk may also
      // come after the data.
      pcm = p + body;
      pcmBytes = len;
    }
    // Chunks are padded to an even length: one of 5 bytes takes up 6.
    at = body + len + (len & 1);
  }
  if (!pcm) return fail("WAV file without data");
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return fail("WAV format out of range");
  bool isFloat = format == 3 && bits == 32;
  if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24)) && !isFloat) return fail("unsupported WAV encoding");
  int bytesPer = bits / 8;
  // Counts whole frames only: 10 bytes of 16-bit stereo hold 2, and the last 2 bytes are ignored.
  std::size_t frames = pcmBytes / (static_cast<std::size_t>(bytesPer) * channels);
  int outCh = std::min(channels, 2);
  std::vector<std::int16_t> out;
  out.reserve(frames * outCh);
  auto sample = [&](const std::uint8_t* s) -> float {
    switch (bits) {
      // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1.
      case 8: return (s[0] - 128) / 128.0f;
      case 16: return static_cast<std::int16_t>(s[0] | (s[1] << 8)) / 32768.0f;
      case 24: {
        std::int32_t v = s[0] | (s[1] << 8) | (s[2] << 16);
        // Extends the sign from 24 to 32 bits: 0xFFFFFF becomes -1.
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388608.0f;
      }
      default: {
        float f;
        std::memcpy(&f, s, 4);
        // NaN would pass through the clamp into lround, so non-finite samples become silence.
        return std::isfinite(f) ? f : 0.0f;
      }
    }
  };
  if (bits == 16 && channels <= 2) {  // the common case, copied exactly
    for (std::size_t i = 0; i < frames * channels; ++i)
      out.push_back(static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
    return std::make_shared<AudioClip>(std::move(name), rate, outCh, std::move(out));
  }
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = pcm + f * bytesPer * channels;
    for (int c = 0; c < outCh; ++c) {
      float v = 0;
      int n = 0;
      // Extra channels fold into left (even) and right (odd).
      for (int k = c; k < channels; k += outCh, ++n) v += sample(frame + k * bytesPer);
      // The mean keeps folded channels in range: with six, left is the average of channels 0, 2
      // and 4.
      v /= static_cast<float>(std::max(1, n));
      // Float files may exceed 1.0; clamping and scaling by 32767 keep the result within 16 bits.
      out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
  }
  return std::make_shared<AudioClip>(std::move(name), rate, outCh, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::fromFile(std::string name, const void* data, std::size_t size,
                                               std::string* error) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (p && size >= 4 && std::memcmp(p, "OggS", 4) == 0) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 44100, 2, std::vector<std::int16_t>{});
    // Copies the bytes, so the caller's buffer need not outlive the clip.
    clip->_encoded.assign(p, p + size);
    return clip;
  }
  return fromWav(std::move(name), data, size, error);
}

}  // namespace engine::audio
