#pragma once
// The one player of the game's sound: effects by a fixed id, the room caller's voice and the
// background music of the lobbies and rooms with its fades. Every play reads the player's
// sound switches afresh, and the music follows the game's state and the lobby half.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/data/location_sound_context.h"
#include "game/data/player_settings_context.h"
#include "game/shell/main_game.h"

namespace com::ostrevan::ui {

class SoundManager : public engine::Component {
 public:
  enum class Sound : int {
    ACHIEVEMENT = 0, AWARD = 1, LATE_BINGO = 2, NORMAL_BINGO = 3, BONUS = 4, CHEER = 5, CHEER_2 = 6, CHEST = 7,
    CLICK = 8, CLICK3 = 9, COIN = 10, COIN_GAIN = 11, COLLECT = 12, DAUB = 13, DAUB_COIN = 14, DAUB_STAMP = 15,
    DISAPPOINT = 16, ERROR = 17, GAIN_AVATAR = 18, GAIN_SOMETHING = 19, LEVEL_UP = 20, POP = 21,
    POSITIVE_HIT_2 = 22, POWERUP_CHEST = 23, POWERUP_COIN = 24, POWERUP_FREE_DAUB = 25, POWERUP_INSTAWIN = 26,
    POWERUP_READY = 27, POWERUP_STAMP = 28, SUCCESS_1 = 29, SUCCESS_2 = 30, SUCCESS_3 = 31, SUDDEN_DEATH = 32,
    SUPER_LEVEL = 33, STAMP_GAIN = 34, TWINKLE = 35, XP_GAIN = 36,
    COUNT_0 = 37, COUNT_1, COUNT_2, COUNT_3, COUNT_4, COUNT_5, COUNT_6, COUNT_7, COUNT_8, COUNT_9, COUNT_10,
    COUNT_11, COUNT_12, COUNT_13, COUNT_14, COUNT_15 = 52,
    FIREWORK_CRACKLE_1 = 53, FIREWORK_CRACKLE_2, FIREWORK_CRACKLE_3 = 55,
    FIREWORK_EXPLODE_1 = 56, FIREWORK_EXPLODE_2, FIREWORK_EXPLODE_3, FIREWORK_EXPLODE_4 = 59,
    FIREWORK_SHOOT_1 = 60, FIREWORK_SHOOT_2, FIREWORK_SHOOT_3, FIREWORK_SHOOT_4 = 63,
    DAUB_XP = 64, DAUB_TICKET = 65, POWERUP_TICKET = 66, STAMP_RESULTS = 67, WOOSH = 68, CLICK2 = 69, UNLOCK = 70,
    LOCK = 71, TICKET = 72, BOOK_OPEN = 73, BOOK_CLOSE = 74, FOUND = 75, SPIN = 76, RISE = 77, COUNT = 78,
    POSITIVE_HIT = 79, SCROLL = 80, WOOSH_REVERSE = 81, DAUB_STAMP_EPIC = 82, CHEST_EPIC = 83,
    POWERUP_CHEST_EPIC = 84, BOUNCE = 85, BET_LEVEL_1 = 86, BET_LEVEL_2, BET_LEVEL_3, BET_LEVEL_4 = 89,
    WIND_UP_1_SECOND = 90, IMPACT = 91, SPIN_UP_1_SECOND = 92, CORRECT = 93, WRONG = 94, GAIN_BACKER = 95,
    BACKER = 96,
  };
  static constexpr int kSoundCount = 97;
  /// The id's name ("COIN_GAIN"), which is also the sound bank's name of its clip.
  static const char* soundName(Sound id);

  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kLobbySwitchSeconds = 1.2f;

  SoundManager() = default;
  ~SoundManager() override;

  static SoundManager* instance();

  /// Plays an effect once on the effects source of the instance; silent without one.
  static void playSound(Sound id);

  engine::audio::AudioSource* audioSource() const { return _audioSource.get(); }
  engine::audio::AudioSource* musicSource() const { return _musicSource.get(); }
  /// Sources made elsewhere; without them the manager makes its own when it wakes.
  void setAudioSource(engine::audio::AudioSource* source) { _audioSource = source; }
  void setMusicSource(engine::audio::AudioSource* source) { _musicSource = source; }

  /// One clip per Sound value (an empty entry is silent). Filled from the sound bank when it
  /// wakes with none.
  std::vector<std::shared_ptr<const engine::audio::AudioClip>> sounds;
  std::shared_ptr<const engine::audio::AudioClip> lobbyMusic;
  std::shared_ptr<const engine::audio::AudioClip> vipLobbyMusic;

  /// The player's sound settings, read afresh at every play: those given here, else the
  /// running game's. Without any, everything sounds, at full music volume.
  void setPlayerSettings(data::PlayerSettingsContext* settings);
  data::PlayerSettingsContext* playerSettings() const;

  /// Plays the effect at the source's volume times `volumeFactor`; the pitch stays on the
  /// effects source for every later effect and voice.
  void playSoundAdvanced(Sound id, float volumeFactor, float pitch = 1.0f);
  void playVoice(const data::LocationSoundContext* room, data::LocationSoundContext::Voice voice,
                 bool playAlternate = false);
  /// Starts a clip with a fade-in to the music volume; nothing for no clip or the clip the
  /// music source already holds, playing or not.
  void playMusic(std::shared_ptr<const engine::audio::AudioClip> clip);
  /// The room's music, with the effects pitch back at 1.
  void playMusic(const data::LocationSoundContext* room);
  /// Fades the music out and stops it; the source keeps its clip.
  void stopMusic();
  /// Fades out, then plays the other lobby half's track from the same point of the song.
  void switchLobbyMusic();
  void resumeMusic();
  void setVolume(float volume);

  void subscribeToEvents(bool subscribe);
  void onGameStateChanged(system::MainGame::GameState oldState, system::MainGame::GameState newState);
  void onSettingsChanged();

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  const std::shared_ptr<const engine::audio::AudioClip>& clipOf(Sound id);
  bool sfxOn() const;
  bool voiceOn() const;
  bool musicMuted() const;
  float musicVolume() const;
  void play(Sound id);
  std::shared_ptr<const engine::audio::AudioClip> currentLobbyMusic() const;

  engine::Handle<engine::audio::AudioSource> _audioSource;
  engine::Handle<engine::audio::AudioSource> _musicSource;
  data::PlayerSettingsContext* _settings = nullptr;
  data::PlayerSettingsContext* _subscribedSettings = nullptr;
  bool _subscribedToGameSettings = false;  // they go with the game object: check it before leaving them
  engine::Handle<system::MainGame> _subscribedGame;
  bool _subscribedToEvents = false;
  std::vector<bool> _missingLogged;
};

}  // namespace com::ostrevan::ui
