#pragma once
// A component that plays clips through the installed audio backend: one clip at a time with
// volume, pitch, loop and mute, play, stop, pause and a play position that follows frame time
// (so fake clocks drive it in tests), and one-shots layered over it.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  /// A copy gets the settings and clip, not the playback.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
  /// A new clip stops what was playing and rewinds.
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return _volume; }
  void setVolume(float volume);  ///< clamped to [0, 1]; applies at once to what is playing
  float pitch() const { return _pitch; }
  void setPitch(float pitch);    ///< at least 0.01; restarts what is playing at the new speed
  bool loop() const { return _loop; }
  void setLoop(bool loop) { _loop = loop; }
  bool mute() const { return _mute; }
  void setMute(bool mute);
  /// Plays each time the source becomes enabled on an active object.
  bool playOnAwake() const { return _playOnAwake; }
  void setPlayOnAwake(bool play) { _playOnAwake = play; }

  /// True from play() until stop(), pause(), the end of a clip that does not loop, or the
  /// source being disabled (which stops it).
  bool isPlaying() const { return _playing; }
  /// Plays the clip from the current position (the start, after stop or the end).
  void play();
  /// Stops the clip and every one-shot, and rewinds.
  void stop();
  /// Stops sounding but keeps the position; unPause (or play) goes on from there.
  void pause();
  void unPause();
  /// Plays a clip once over whatever plays, at the source's volume times `volumeScale` and its
  /// current pitch; the source's own clip and position are untouched.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  /// The play position, in seconds and in sample frames of the clip. Setting it while playing
  /// jumps there.
  float time() const;
  void setTime(float seconds);
  int timeSamples() const { return static_cast<int>(_position); }
  void setTimeSamples(int frames);

 protected:
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  float effectiveVolume() const { return _mute ? 0.0f : _volume; }
  void startVoice();
  void stopVoice();
  void stopOneShots();

  std::shared_ptr<const AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _mute = false;
  bool _playOnAwake = false;
  bool _playing = false;
  double _position = 0.0;  // in frames
  int _voice = 0;
  bool _voiceIsPartial = false;  // started mid-clip: the backend plays to the end only
  std::vector<int> _oneShots;
};

}  // namespace engine::audio
