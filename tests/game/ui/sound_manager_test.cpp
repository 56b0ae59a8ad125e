/*
 * Checks which clips reach the audio backend, with what volume and pitch, and how music fades,
 * changes and follows the settings and the game state. The fixture installs a recording backend
 * before it creates the manager, gives it silent clips and clears the record after the first tick.
 * Effects and voices are read from the recorded plays, and music mostly from the manager's music
 * source while ticks move its fades along. A fade lasts one second, so eleven ticks of 0.1 s are
 * enough to be past its end.
 */
#include "game/ui/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"

using com::ostrevan::data::LocationSoundContext;
using com::ostrevan::data::LocationVoice;
using com::ostrevan::system::MainGame;
using com::ostrevan::ui::SoundManager;
using engine::audio::AudioBackend;
using engine::audio::AudioClip;
using engine::audio::RecordingAudioBackend;
using Sound = SoundManager::Sound;

namespace {

// The recording backend goes by clip names, so the samples can be zero. The length still counts:
// 20 seconds make 20000 frames, enough for the tests that let music run on.
std::shared_ptr<const AudioClip> silence(const std::string& name, int seconds) {
  // 1000 frames a second keeps the sample arithmetic plain.
  return std::make_shared<AudioClip>(name, 1000, 1, std::vector<std::int16_t>(1000 * seconds, 0));
}

// The real settings record, with the values a test starts from.
struct TestSettings : com::ostrevan::data::PlayerSettingsContext {
  TestSettings() {
    _sfx = true;
    _voice = true;
    _musicVolume = 0.8f;
  }
  void set(float volume, bool muted) {
    // The volume goes in first because setMusicMuted announces the change, and listeners read both
    // values at that moment.
    _musicVolume = volume;
    setMusicMuted(muted);  // saves and announces, as the settings popup's controls do
  }
};

// Holds the manager with lobby and VIP lobby music and one room with its own music. The settings
// record belongs to the fixture and outlives the manager, which the test that destroys the manager
// depends on.
class SoundManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto rec = std::make_unique<RecordingAudioBackend>();
    backend = rec.get();
    AudioBackend::install(std::move(rec));
    manager = engine::GameObject::create("Sound")->addComponent<SoundManager>();
    manager->lobbyMusic = silence("lobby", 20);
    manager->vipLobbyMusic = silence("lobby_vip", 20);
    manager->setPlayerSettings(&settings);
    room.backgroundMusic = silence("room", 20);
    room.voices.resize(80);
    // Voices are found by their enum value, so the list has to be long enough for the index used.
    // Just this one entry gets clips, a normal and an alternative one.
    room.voices[static_cast<int>(LocationSoundContext::Voice::BINGO_1)] =
        LocationVoice{silence("bingo", 1), silence("bingo_alt", 1)};
    tick(1, 0.0f);  // start: settings applied, events subscribed
    backend->clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    AudioBackend::install(nullptr);
  }

  std::vector<std::string> played() const {
    std::vector<std::string> names;
    for (const auto& p : backend->plays()) names.push_back(p.clip);
    return names;
  }

  RecordingAudioBackend* backend = nullptr;
  SoundManager* manager = nullptr;
  TestSettings settings;
  LocationSoundContext room;
};

TEST_F(SoundManagerTest, EffectsAndVoiceFollowTheirOwnSwitches) {
  struct Case {
    bool sfx, voice;
    std::vector<std::string> expected;
  } cases[] = {
      {true, true, {"CLICK", "COIN", "bingo", "bingo_alt"}},
      {false, true, {"bingo", "bingo_alt"}},
      {true, false, {"CLICK", "COIN"}},
      {false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " voice " << c.voice);
    settings._sfx = c.sfx;
    settings._voice = c.voice;
    backend->clear();
    SoundManager::playSound(Sound::CLICK);
    manager->playSoundAdvanced(Sound::COIN, 0.5f, 1.0f);
    manager->playVoice(&room, LocationSoundContext::Voice::BINGO_1);
    // The last argument chooses the alternative clip. The call after it passes no room and must
    // play nothing, even with the voice switched on.
    manager->playVoice(&room, LocationSoundContext::Voice::BINGO_1, true);
    manager->playVoice(nullptr, LocationSoundContext::Voice::BINGO_1);
    EXPECT_EQ(played(), c.expected);
  }
}

TEST_F(SoundManagerTest, PitchStaysOnTheEffectsSourceUntilARoomsMusicResetsIt) {
  manager->setVolume(0.5f);
  // The pitch is not put back after the sound: the plain click and the voice that follow still
  // play at 1.5. Starting the room's music returns it to 1.0, as the last click shows.
  manager->playSoundAdvanced(Sound::COUNT_3, 0.5f, 1.5f);
  SoundManager::playSound(Sound::CLICK);
  manager->playVoice(&room, LocationSoundContext::Voice::BINGO_1);
  manager->playMusic(&room);
  SoundManager::playSound(Sound::CLICK);

  const auto& plays = backend->plays();
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);  // the source's volume times the factor
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(plays[2].pitch, 1.5f);
  EXPECT_EQ(plays[3].clip, "room");
  EXPECT_FLOAT_EQ(plays[4].pitch, 1.0f);
}

TEST_F(SoundManagerTest, AMissingClipPlaysNothingAndIsLoggedOnce) {
  std::vector<std::string> lines;
  engine::Log::setSink([&](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  manager->sounds[static_cast<int>(Sound::BACKER)] = nullptr;
  SoundManager::playSound(Sound::BACKER);
  manager->playSoundAdvanced(Sound::BACKER, 1.0f, 2.0f);
  // The sink refers to the local list, so it has to be removed before the test returns.
  engine::Log::setSink({});
  EXPECT_TRUE(backend->plays().empty());
  // The requested pitch of 2.0 was not applied: a sound without a clip must not change how later
  // effects are played.
  EXPECT_FLOAT_EQ(manager->audioSource()->pitch(), 1.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("BACKER"), std::string::npos);
}

TEST_F(SoundManagerTest, MusicFadesInAndOutOverASecondAndTheSameClipIsNotRestarted) {
  auto* music = manager->musicSource();
  manager->playMusic(manager->lobbyMusic);
  ASSERT_TRUE(music->isPlaying());
  tick(5, 0.1f);
  // Halfway through the fade the volume is near 0.8 * 0.5 = 0.4. One tick changes it by 0.08, so
  // the tolerance of 0.09 allows for being one tick off.
  EXPECT_NEAR(music->volume(), 0.4f, 0.09f);
  // Writing the field directly sends no change event, unlike TestSettings::set, so the running
  // fade keeps its goal of 0.8.
  settings._musicVolume = 0.3f;  // a fade under way ends where it was headed
  tick(6, 0.1f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f);

  manager->playMusic(manager->lobbyMusic);
  manager->playMusic(nullptr);
  EXPECT_EQ(backend->plays().size(), 1u);

  manager->stopMusic();
  tick(5, 0.1f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->volume(), 0.4f, 0.09f);
  tick(6, 0.1f);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  EXPECT_FALSE(music->isPlaying());
  // The source keeps its clip after stopping, so a later request for the same clip counts as no
  // change.
  EXPECT_EQ(music->clip(), manager->lobbyMusic);

  manager->playMusic(manager->lobbyMusic);  // stopped, but still the clip it holds
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(backend->plays().size(), 1u);
}

TEST_F(SoundManagerTest, SettingsChangesReachTheMusicSource) {
  auto* music = manager->musicSource();
  // No tick comes between the change and the checks: settings act on the music source at once,
  // without a fade.
  settings.set(0.25f, true);
  EXPECT_TRUE(music->mute());
  EXPECT_FLOAT_EQ(music->volume(), 0.25f);
  settings.set(0.6f, false);
  EXPECT_FALSE(music->mute());
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);

  engine::destroy(manager->gameObject());
  // The tick lets the destruction take effect, and with it the removal of the manager's handler. A
  // handler left behind would be called on a dead object by the next settings change.
  tick();
  settings.set(0.1f, true);  // no handler of the destroyed manager is left behind
  EXPECT_FALSE(settings.SettingsChangedEvent.hasSubscribers());
}

TEST_F(SoundManagerTest, TheWaitingRoomStopsTheLobbyMusicAndTheLobbyStartsItAgain) {
  using State = MainGame::GameState;
  auto* music = manager->musicSource();
  manager->onGameStateChanged(State::NONE, State::MAIN_LOBBY);
  tick(11, 0.1f);
  EXPECT_EQ(music->clip(), manager->lobbyMusic);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f);

  manager->onGameStateChanged(State::MAIN_LOBBY, State::WAITING_ROOM);
  tick(11, 0.1f);
  EXPECT_FALSE(music->isPlaying());

  manager->onGameStateChanged(State::WAITING_ROOM, State::IN_GAME);  // the round plays its own
  EXPECT_FALSE(music->isPlaying());
  manager->playMusic(&room);
  // Going from the round to its results leaves the music alone, so the room's song plays on.
  manager->onGameStateChanged(State::IN_GAME, State::ROUND_RESULTS);
  EXPECT_EQ(music->clip(), room.backgroundMusic);
  manager->stopMusic();
  tick(11, 0.1f);

  // The source now holds the room's clip, so the lobby music is a new clip for it and really
  // starts.
  manager->onGameStateChanged(State::ROUND_RESULTS, State::MAIN_LOBBY);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip(), manager->lobbyMusic);
  tick(11, 0.1f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(SoundManagerTest, SwitchingLobbyHalvesGoesOnFromTheSamePointOfTheSong) {
  auto* music = manager->musicSource();
  manager->playMusic(manager->vipLobbyMusic);
  tick(30, 0.1f);
  // Three seconds at 1000 frames a second come to about 3000 frames; the lower bound of 2500
  // leaves room for the timing of the start.
  const int position = music->timeSamples();
  ASSERT_GT(position, 2500);

  manager->switchLobbyMusic();  // no lobby on screen reads as the normal half
  // The old song first fades out fully and its clip stays in place. Only the two ticks after that
  // bring in the other one.
  tick(11, 0.1f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->clip(), manager->vipLobbyMusic);
  tick(2, 0.1f);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip(), manager->lobbyMusic);
  EXPECT_EQ(backend->plays().back().clip, "lobby");
  // The new song starts at the frame noted when the switch was asked for, not at the one the old
  // song reached during its fade.
  EXPECT_EQ(backend->plays().back().startFrame, position);
}

}  // namespace
