#pragma once
// The player's device settings: sound switches, music volume and frame rate. Saved only on the
// device, as JSON under "Settings", never sent to the game server. Every setter saves at once
// and announces the change.

#include <string>

#include "engine/core/event.h"

namespace com::ostrevan::data {

class PlayerSettingsContext {
 public:
  static constexpr const char* PLAYER_PREF_KEY = "Settings";

  using OnSettingsChanged = std::function<void()>;
  engine::Event<> SettingsChangedEvent;

  bool sfx() const { return _sfx; }
  bool voice() const { return _voice; }
  bool countSound() const { return _countSound; }
  bool musicMuted() const { return _musicMuted; }
  int frameRate() const { return _frameRate; }
  float musicVolume() const { return _musicVolume; }
  void setSfx(bool value);
  void setVoice(bool value);
  void setCountSound(bool value);
  void setMusicMuted(bool value);
  /// Applies the frame rate to the engine first, then saves and announces.
  void setFrameRate(int value);
  void setMusicVolume(float value);

  void save() const;
  /// Overwrites the record from "Settings" when present (missing keys keep their values; an
  /// unreadable text changes nothing), then applies the frame rate.
  void load();
  void toggleFPS();

  /// Exactly 30 gives the platform default (-1); anything else 60.
  static int targetFrameRateFor(int frameRate) { return frameRate == 30 ? -1 : 60; }

  bool _sfx = false;
  bool _voice = false;
  bool _countSound = false;
  bool _musicMuted = false;
  int _frameRate = 60;
  float _musicVolume = 0;

  template <class V>
  void fields(V& v) {
    v("_sfx", _sfx);
    v("_voice", _voice);
    v("_countSound", _countSound);
    v("_musicMuted", _musicMuted);
    v("_frameRate", _frameRate);
    v("_musicVolume", _musicVolume);
  }

 private:
  void applyFrameRate() const;
  void changed();
};

}  // namespace com::ostrevan::data
