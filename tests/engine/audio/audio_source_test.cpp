/*
 * Drives an audio source through engine ticks and compares its own idea of the playing position
 * with what it asked of the backend. A recording backend stands in for a sound device and keeps
 * each play with its start frame, volume, pitch and loop flag, so nothing depends on real time.
 * The fixture resets the engine and installs a new backend around each test, since both are shared
 * by the whole process.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine::audio {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    auto rec = std::make_unique<RecordingAudioBackend>();
    // The raw pointer is taken before ownership moves to install(), and is good only until
    // TearDown replaces the backend.
    backend = rec.get();
    AudioBackend::install(std::move(rec));
    object = GameObject::create("Sound");
    source = object->addComponent<AudioSource>();
    // One second of silence at 1000 frames a second keeps the arithmetic plain.
    clip = std::make_shared<AudioClip>("tone", 1000, 1, std::vector<std::int16_t>(1000, 0));
    source->setClip(clip);
  }
  void TearDown() override {
    Engine::reset();
    AudioBackend::install(nullptr);
  }
  RecordingAudioBackend* backend = nullptr;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioSourceTest, PositionFollowsFrameTimeAndPitchAndEndsWithTheClip) {
  source->setPitch(2.0f);
  source->play();
  Engine::tick(0.25f);
  // 0.25 s x 1000 frames x pitch 2 = 500. The second tick reaches frame 1000, the clip's end,
  // which stops the source and returns its position to 0.
  EXPECT_EQ(source->timeSamples(), 500);
  EXPECT_TRUE(source->isPlaying());
  Engine::tick(0.25f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  ASSERT_EQ(backend->plays().size(), 1u);
  EXPECT_FLOAT_EQ(backend->plays()[0].pitch, 2.0f);
}

TEST_F(AudioSourceTest, JumpingWhileLoopingPlaysTheRestThenLoopsFromTheStart) {
  source->setLoop(true);
  source->play();
  // A jump cannot move a running backend play, so the first is stopped and a second one starts at
  // frame 600.
  source->setTimeSamples(600);
  ASSERT_EQ(backend->plays().size(), 2u);
  EXPECT_TRUE(backend->plays()[0].stopped);
  EXPECT_EQ(backend->plays()[1].startFrame, 600);
  EXPECT_FALSE(backend->plays()[1].loop);  // the backend plays the tail once...
  // Only 400 frames remain after 600, and the tick covers 500, so the position wraps: 600 + 500 -
  // 1000 = 100.
  Engine::tick(0.5f);
  EXPECT_EQ(source->timeSamples(), 100);
  ASSERT_EQ(backend->plays().size(), 3u);  // ...then the whole clip loops
  EXPECT_TRUE(backend->plays()[2].loop);
  EXPECT_EQ(backend->plays()[2].startFrame, 0);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotsReachTheBackend) {
  source->setVolume(0.5f);
  source->play();
  source->setMute(true);
  // Muting changes the volume of the play already running; it neither stops it nor starts another.
  EXPECT_FLOAT_EQ(backend->plays()[0].volume, 0.0f);
  source->setMute(false);
  // Volumes above 1 are limited to 1 on the way to the backend.
  source->setVolume(3.0f);
  EXPECT_FLOAT_EQ(backend->plays()[0].volume, 1.0f);
  source->setVolume(0.4f);
  source->playOneShot(SoundSynth::effect("POP"), 0.5f);
  ASSERT_EQ(backend->plays().size(), 2u);
  EXPECT_EQ(backend->plays()[1].clip, "POP");
  // A one-shot's own volume is multiplied by the source's: 0.4 x 0.5 = 0.2.
  EXPECT_FLOAT_EQ(backend->plays()[1].volume, 0.2f);
  EXPECT_EQ(source->timeSamples(), 0);  // the source's own clip is untouched
  source->stop();
  // Stopping the source ends its one-shots as well as its clip.
  EXPECT_TRUE(backend->active().empty());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndDisablingStops) {
  source->play();
  Engine::tick(0.3f);
  source->pause();
  Engine::tick(0.3f);
  // Only the tick before the pause counts: 0.3 s x 1000 = 300. Resuming then begins a new backend
  // play from that frame.
  EXPECT_EQ(source->timeSamples(), 300);
  source->unPause();
  EXPECT_EQ(backend->plays().back().startFrame, 300);
  object->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(backend->active().empty());
  source->play();  // silent while inactive
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine::audio
