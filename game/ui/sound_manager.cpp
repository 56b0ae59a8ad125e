/*
 * Plays one-shot effects and room voices on one audio source and background music on a second.
 * Waking registers the component as the shared instance and fills in the sources and clips it was
 * not given; starting applies the player's settings, then listens for changes to them and to the
 * game state. Music starts and stops by fading the second source's volume, so a stop is complete
 * only when its fade ends. Subscribing remembers which objects it attached to, because the
 * settings in force may be different ones by the time it detaches.
 */
#include "game/ui/sound_manager.h"

#include <algorithm>
#include <array>

#include "engine/audio/sound_bank.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "game/shell/main_lobby.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using system::MainGame;
using system::MainLobby;

namespace {

SoundManager* g_instance = nullptr;

// Indexed by the numeric value of Sound, so the order must match the enum exactly: COUNT_0 is 37
// and must stay the 38th entry. A new sound needs its enum value, its name at the same position
// and a larger kSoundCount; an entry left out at the end would be a null pointer.
constexpr std::array<const char*, SoundManager::kSoundCount> kSoundNames = {
    "ACHIEVEMENT", "AWARD", "LATE_BINGO", "NORMAL_BINGO", "BONUS", "CHEER", "CHEER_2", "CHEST",
    "CLICK", "CLICK3", "COIN", "COIN_GAIN", "COLLECT", "DAUB", "DAUB_COIN", "DAUB_STAMP",
    "DISAPPOINT", "ERROR", "GAIN_AVATAR", "GAIN_SOMETHING", "LEVEL_UP", "POP",
    "POSITIVE_HIT_2", "POWERUP_CHEST", "POWERUP_COIN", "POWERUP_FREE_DAUB", "POWERUP_INSTAWIN",
    "POWERUP_READY", "POWERUP_STAMP", "SUCCESS_1", "SUCCESS_2", "SUCCESS_3", "SUDDEN_DEATH",
    "SUPER_LEVEL", "STAMP_GAIN", "TWINKLE", "XP_GAIN",
    "COUNT_0", "COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4", "COUNT_5", "COUNT_6", "COUNT_7", "COUNT_8",
    "COUNT_9", "COUNT_10", "COUNT_11", "COUNT_12", "COUNT_13", "COUNT_14", "COUNT_15",
    "FIREWORK_CRACKLE_1", "FIREWORK_CRACKLE_2", "FIREWORK_CRACKLE_3",
    "FIREWORK_EXPLODE_1", "FIREWORK_EXPLODE_2", "FIREWORK_EXPLODE_3", "FIREWORK_EXPLODE_4",
    "FIREWORK_SHOOT_1", "FIREWORK_SHOOT_2", "FIREWORK_SHOOT_3", "FIREWORK_SHOOT_4",
    "DAUB_XP", "DAUB_TICKET", "POWERUP_TICKET", "STAMP_RESULTS", "WOOSH", "CLICK2", "UNLOCK",
    "LOCK", "TICKET", "BOOK_OPEN", "BOOK_CLOSE", "FOUND", "SPIN", "RISE", "COUNT",
    "POSITIVE_HIT", "SCROLL", "WOOSH_REVERSE", "DAUB_STAMP_EPIC", "CHEST_EPIC",
    "POWERUP_CHEST_EPIC", "BOUNCE", "BET_LEVEL_1", "BET_LEVEL_2", "BET_LEVEL_3", "BET_LEVEL_4",
    "WIND_UP_1_SECOND", "IMPACT", "SPIN_UP_1_SECOND", "CORRECT", "WRONG", "GAIN_BACKER",
    "BACKER",
};

}  // namespace

const char* SoundManager::soundName(Sound id) {
  int i = static_cast<int>(id);
  return i >= 0 && i < kSoundCount ? kSoundNames[static_cast<std::size_t>(i)] : "";
}

SoundManager::~SoundManager() {
  // The pointer is cleared only if it is still ours, so an older manager going away does not
  // unregister a newer one that has woken since.
  if (g_instance == this) g_instance = nullptr;
}

SoundManager* SoundManager::instance() { return g_instance; }

void SoundManager::playSound(Sound id) {
  if (g_instance && g_instance->alive()) g_instance->play(id);
}

// The last manager to wake becomes the instance. Sources and clips set beforehand are kept, which
// lets a scene supply its own.
void SoundManager::awake() {
  g_instance = this;
  if (!_audioSource) {
    auto* effects = engine::GameObject::create("Effects", gameObject());
    _audioSource = effects->addComponent<AudioSource>();
  }
  if (!_musicSource) {
    auto* music = engine::GameObject::create("Music", gameObject());
    auto* source = music->addComponent<AudioSource>();
    source->setLoop(true);
    _musicSource = source;
  }
  auto& bank = engine::audio::SoundBank::instance();
  if (sounds.empty()) {
    sounds.reserve(kSoundCount);
    // Every result is pushed, even an empty one, so that position i stays the clip of sound i;
    // skipping one would shift all later sounds.
    for (const char* name : kSoundNames) sounds.push_back(bank.effect(name));
  }
  if (!lobbyMusic) lobbyMusic = bank.music("lobby");
  if (!vipLobbyMusic) vipLobbyMusic = bank.music("lobby_vip");
}

void SoundManager::start() {
  // The events report only later changes, so the present mute and volume are applied by hand
  // first.
  onSettingsChanged();
  subscribeToEvents(true);
}

void SoundManager::onDestroy() {
  subscribeToEvents(false);
  if (g_instance == this) g_instance = nullptr;
}

// The manager keeps a bare pointer and detaches through it, so settings given here must stay alive
// until they are replaced or the manager is destroyed. Null goes back to the game's settings.
// Listeners move over only if there were any, so a call before start() does not subscribe early.
void SoundManager::setPlayerSettings(data::PlayerSettingsContext* settings) {
  bool wasSubscribed = _subscribedToEvents;
  subscribeToEvents(false);
  _settings = settings;
  if (wasSubscribed) subscribeToEvents(true);
}

data::PlayerSettingsContext* SoundManager::playerSettings() const {
  if (_settings) return _settings;
  MainGame* game = MainGame::instance();
  return game && game->alive() ? &game->playerSettingsContext() : nullptr;
}

bool SoundManager::sfxOn() const {
  auto* s = playerSettings();
  return !s || s->sfx();
}
bool SoundManager::voiceOn() const {
  auto* s = playerSettings();
  return !s || s->voice();
}
bool SoundManager::musicMuted() const {
  auto* s = playerSettings();
  return s && s->musicMuted();
}
float SoundManager::musicVolume() const {
  auto* s = playerSettings();
  return s ? std::clamp(s->musicVolume(), 0.0f, 1.0f) : 1.0f;
}

// ---- Effects and voices ----------------------------------------------------------------------

const std::shared_ptr<const AudioClip>& SoundManager::clipOf(Sound id) {
  // The result is a reference, so the "no clip" answer needs an object that outlives the call.
  static const std::shared_ptr<const AudioClip> none;
  // A negative id wraps to a huge index here. The signed test on the next line rejects it, and the
  // bounds test before logging then fails too, so such an id is silent without a warning.
  auto i = static_cast<std::size_t>(static_cast<int>(id));
  if (static_cast<int>(id) >= 0 && i < sounds.size() && sounds[i]) return sounds[i];
  // Said once per id, so a screen that asks every frame does not flood the log.
  if (_missingLogged.size() < static_cast<std::size_t>(kSoundCount)) _missingLogged.resize(kSoundCount, false);
  if (i < _missingLogged.size() && !_missingLogged[i]) {
    _missingLogged[i] = true;
    engine::Log::warning("No clip for sound {}; it plays nothing.", soundName(id));
  }
  return none;
}

void SoundManager::play(Sound id) {
  if (!sfxOn()) return;
  const auto& clip = clipOf(id);
  if (clip && _audioSource) _audioSource->playOneShot(clip);
}

// Both early returns come before the pitch is set, so a call that plays nothing leaves the pitch
// of the shared source as it was.
void SoundManager::playSoundAdvanced(Sound id, float volumeFactor, float pitch) {
  if (!sfxOn()) return;
  const auto& clip = clipOf(id);
  if (!clip || !_audioSource) return;
  _audioSource->setPitch(pitch);
  _audioSource->playOneShot(clip, volumeFactor);
}

// Voices obey their own switch but share the effects source, so setVolume and the last pitch set
// apply to them too. A missing alternate line plays nothing; it does not fall back to the normal
// one.
void SoundManager::playVoice(const data::LocationSoundContext* room, data::LocationSoundContext::Voice voice,
                             bool playAlternate) {
  if (!room || !voiceOn()) return;
  auto i = static_cast<std::size_t>(static_cast<int>(voice));
  if (static_cast<int>(voice) < 0 || i >= room->voices.size()) return;
  const auto& line = room->voices[i];
  const auto& clip = playAlternate ? line.alternateSound : line.sound;
  if (clip && _audioSource) _audioSource->playOneShot(clip);
}

void SoundManager::setVolume(float volume) {
  if (_audioSource) _audioSource->setVolume(std::clamp(volume, 0.0f, 1.0f));
}

// ---- Music -------------------------------------------------------------------------------

void SoundManager::playMusic(std::shared_ptr<const AudioClip> clip) {
  if (!clip || !_musicSource || _musicSource->clip() == clip) return;
  _musicSource->setClip(std::move(clip));
  _musicSource->play();
  // The fade ends at the volume of this moment, even if the setting moves during it.
  engine::Handle<AudioSource> source = _musicSource;
  // The tween may outlast the source, so the callback holds a handle and tests it at each step.
  engine::Tween::value(gameObject(), 0.0f, musicVolume(), kFadeSeconds, [source](float v) {
    if (source) source->setVolume(v);
  });
}

void SoundManager::playMusic(const data::LocationSoundContext* room) {
  if (!room || !room->backgroundMusic) return;
  // This runs even if the room's track is already loaded and playMusic then does nothing.
  if (_audioSource) _audioSource->setPitch(1.0f);
  playMusic(room->backgroundMusic);
}

void SoundManager::stopMusic() {
  if (!_musicSource) return;
  engine::Handle<AudioSource> source = _musicSource;
  // Fading from the source's present volume rather than from the setting avoids a jump when the
  // music is stopped partway through a fade-in.
  engine::Tween::value(gameObject(), _musicSource->volume(), 0.0f, kFadeSeconds, [source](float v) {
    if (source) source->setVolume(v);
  }).setOnComplete([source] {
    if (source) source->stop();
  });
}

std::shared_ptr<const AudioClip> SoundManager::currentLobbyMusic() const {
  MainLobby* lobby = MainLobby::instance();
  return lobby && lobby->lobbyState() == MainLobby::LobbyState::VIP ? vipLobbyMusic : lobbyMusic;
}

void SoundManager::switchLobbyMusic() {
  stopMusic();
  // stopMusic has only begun the fade, so the source is still on the old track and this is the
  // position at the moment of the switch. The new track resumes there, not 1.2 seconds further on.
  int position = _musicSource ? _musicSource->timeSamples() : 0;
  engine::Handle<SoundManager> self = this;
  // The default owner carries the call; a scene without one (a test bench) uses our object.
  engine::GameObject* owner = Utils::defaultOwner() ? nullptr : gameObject();
  // The delay of 1.2 s must stay longer than the 1.0 s fade: the fade's end stops the source, and
  // a new track started before that would be stopped with it. The track is chosen when the delay
  // ends, so it follows the lobby state of that moment.
  Utils::leanSetTimeout(
      kLobbySwitchSeconds,
      [self, position] {
        if (!self) return;
        self->playMusic(self->currentLobbyMusic());
        if (self->_musicSource) self->_musicSource->setTimeSamples(position);
      },
      owner);
}

void SoundManager::resumeMusic() {
  if (!_musicSource || !_musicSource->clip() || _musicSource->isPlaying()) return;
  auto clip = _musicSource->clip();
  // playMusic ignores a clip the source already holds, so the source is emptied first; the local
  // copy keeps the clip alive meanwhile.
  _musicSource->setClip(nullptr);
  playMusic(std::move(clip));
}

// ---- Settings and state ----------------------------------------------------------------------

void SoundManager::subscribeToEvents(bool subscribe) {
  // Repeated calls with the same value do nothing, so a listener is never added twice.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    if (data::PlayerSettingsContext* s = playerSettings()) {
      _subscribedSettings = s;
      // True when playerSettings() fell back to the game's own settings, whose lifetime is tied to
      // the game object.
      _subscribedToGameSettings = s != _settings;
      s->SettingsChangedEvent.add(this, [this] { onSettingsChanged(); });
    }
    if (MainGame* game = MainGame::instance()) {
      _subscribedGame = game;
      game->StateChangedEvent.add(this, [this](MainGame::GameState o, MainGame::GameState n) {
        onGameStateChanged(o, n);
      });
    }
  } else {
    // The game's settings may have gone with the game's object already.
    const bool settingsAlive = !_subscribedToGameSettings || (MainGame::instance() && MainGame::instance()->alive() &&
                                                              &MainGame::instance()->playerSettingsContext() == _subscribedSettings);
    if (_subscribedSettings && settingsAlive) _subscribedSettings->SettingsChangedEvent.remove(this);
    _subscribedSettings = nullptr;
    _subscribedToGameSettings = false;
    if (_subscribedGame) _subscribedGame->StateChangedEvent.remove(this);
    _subscribedGame = nullptr;
  }
}

void SoundManager::onSettingsChanged() {
  if (!_musicSource) return;
  _musicSource->setMute(musicMuted());
  _musicSource->setVolume(musicVolume());
}

// States other than these two leave the music as it is.
void SoundManager::onGameStateChanged(MainGame::GameState, MainGame::GameState newState) {
  if (newState == MainGame::GameState::WAITING_ROOM) {
    stopMusic();
  } else if (newState == MainGame::GameState::MAIN_LOBBY) {
    playMusic(currentLobbyMusic());
  }
}

}  // namespace com::ostrevan::ui
