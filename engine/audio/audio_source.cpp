/*
 * Keeps two things in step: a play position counted in frames from frame time, and a backend voice
 * that makes the sound. The backend is not asked where it is, so a pitch change, a seek or a
 * resume stops the voice and starts another from _position. One-shots run apart from this as a
 * list of voice ids, which stop() and the destructor silence. Playback starts only while the
 * source is active and enabled, and disabling it ends and rewinds everything.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/core/time.h"

namespace engine::audio {

// The voice ids stay at their defaults in the copy; shared ids would let one source's destructor
// silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), _clip(other._clip), _volume(other._volume), _pitch(other._pitch),
      _loop(other._loop), _mute(other._mute), _playOnAwake(other._playOnAwake) {}

AudioSource::~AudioSource() {
  // Only a voice this source started is stopped; the backend may already be a new one in tests.
  if (_voice || !_oneShots.empty()) {
    stopVoice();
    stopOneShots();
  }
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == _clip) return;
  stop();
  _clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  _volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (_voice) AudioBackend::instance().setVolume(_voice, effectiveVolume());
}

void AudioSource::setMute(bool mute) {
  _mute = mute;
  if (_voice) AudioBackend::instance().setVolume(_voice, effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  pitch = std::max(0.01f, pitch);
  if (pitch == _pitch) return;
  _pitch = pitch;
  if (_playing) startVoice();
}

void AudioSource::startVoice() {
  stopVoice();
  if (!_clip) return;
  PlayRequest r;
  r.clip = _clip;
  r.volume = effectiveVolume();
  r.pitch = _pitch;
  r.startFrame = static_cast<int>(_position);
  // A voice started mid-clip is not looped by the backend, which would repeat only the remainder;
  // update() starts a looping voice once that remainder has run out.
  _voiceIsPartial = r.startFrame > 0;
  r.loop = _loop && !_voiceIsPartial;
  _voice = AudioBackend::instance().play(r);
}

void AudioSource::stopVoice() {
  if (_voice) AudioBackend::instance().stop(_voice);
  _voice = 0;
}

void AudioSource::stopOneShots() {
  for (int v : _oneShots) AudioBackend::instance().stop(v);
  _oneShots.clear();
}

void AudioSource::play() {
  if (!_clip) return;
  if (_clip->samples() > 0 && _position >= _clip->samples()) _position = 0;
  _playing = true;
  if (!isActiveAndEnabled()) {
    _playing = false;  // a disabled source stays silent, as engines do
    return;
  }
  startVoice();
}

void AudioSource::stop() {
  _playing = false;
  _position = 0;
  stopVoice();
  stopOneShots();
}

// One-shots sound on, and _position is kept, so a later play() passes it as the start frame.
void AudioSource::pause() {
  if (!_playing) return;
  _playing = false;
  stopVoice();
}

void AudioSource::unPause() {
  if (_playing || !_clip) return;
  play();
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  PlayRequest r;
  r.clip = std::move(clip);
  r.volume = std::clamp(effectiveVolume() * volumeScale, 0.0f, 1.0f);
  r.pitch = _pitch;
  if (int v = AudioBackend::instance().play(r)) {
    _oneShots.push_back(v);
    if (_oneShots.size() > 64) _oneShots.erase(_oneShots.begin());  // long finished ones
  }
}

float AudioSource::time() const {
  return _clip && _clip->frequency() > 0 ? static_cast<float>(_position / _clip->frequency()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (_clip) setTimeSamples(static_cast<int>(std::max(0.0f, seconds) * _clip->frequency()));
}

void AudioSource::setTimeSamples(int frames) {
  int length = _clip ? _clip->samples() : 0;
  _position = std::clamp(frames, 0, std::max(0, length - 1));
  if (_playing) startVoice();
}

void AudioSource::onEnable() {
  if (_playOnAwake) play();
}

void AudioSource::update() {
  if (!_playing || !_clip || _clip->samples() <= 0) return;
  _position += static_cast<double>(Time::unscaledDeltaTime()) * _pitch * _clip->frequency();
  const double length = _clip->samples();
  if (_position < length) return;
  if (!_loop) {
    _playing = false;
    _position = 0;
    _voice = 0;  // it ended by itself
    return;
  }
  // fmod keeps the overshoot, even of several lengths: at frame 2300 of a 1000-frame clip the loop
  // goes on at 300.
  _position = std::fmod(_position, length);
  if (_voiceIsPartial) {
    // The backend played the rest of the clip once; the loop goes on from the start.
    double pos = _position;
    // startVoice() reads _position, and only zero gives a voice that loops the whole clip; the
    // overshoot is put back afterwards so that the count stays in step with frame time.
    _position = 0;
    startVoice();
    _position = pos;
  }
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  stop();
}

}  // namespace engine::audio
