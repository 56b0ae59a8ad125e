#pragma once
// Where sound goes. Audio sources hand clips to the installed backend: the SDL_mixer one
// plays them on the sound device; the recording one (the default, and what headless runs and
// tests use) plays nothing and keeps a list of what it was asked to play.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  ///< 0..1, already including the source's mute
  float pitch = 1.0f;   ///< playback speed factor
  bool loop = false;
  int startFrame = 0;   ///< where in the clip to start
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts a voice; its id (> 0), or 0 when it could not start.
  virtual int play(const PlayRequest& request) = 0;
  virtual void stop(int voice) = 0;
  virtual void setVolume(int voice, float volume) = 0;
  virtual void stopAll() = 0;

  /// The backend sources play through: the recording one until another is installed.
  static AudioBackend& instance();
  /// Installs a backend (nullptr restores a fresh recording one).
  static void install(std::unique_ptr<AudioBackend> backend);
};

/// Plays nothing; remembers every request, so tests can read what would have sounded.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Play {
    int voice = 0;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int startFrame = 0;
    bool stopped = false;
  };
  int play(const PlayRequest& request) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  void stopAll() override;

  const std::vector<Play>& plays() const { return _plays; }
  /// Voices started and not stopped (a one-shot counts until stopped: nothing here keeps time).
  std::vector<Play> active() const;
  void clear() { _plays.clear(); }

 private:
  Play* find(int voice);
  std::vector<Play> _plays;
  int _next = 1;
};

}  // namespace engine::audio
