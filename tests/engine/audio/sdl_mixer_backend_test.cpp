#include "engine/audio/sdl_mixer_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sound_synth.h"

namespace engine::audio {
namespace {

// Runs on SDL's dummy audio driver, which mixes into nothing.
TEST(SdlMixerBackend, PlaysPitchedPartialAndEncodedClipsOnTheDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string why;
  auto backend = SdlMixerBackend::open(&why);
  if (!backend) GTEST_SKIP() << why;
  auto clip = SoundSynth::effect("COIN");
  int a = backend->play({clip, 0.5f, 1.5f, false, 0});
  int b = backend->play({clip, 1.0f, 1.0f, true, clip->samples() / 2});
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  backend->setVolume(a, 0.1f);
  backend->stop(b);
  const char junk[] = "OggS but not really";
  auto bad = AudioClip::fromFile("bad", junk, sizeof junk);
  EXPECT_EQ(backend->play({bad}), 0);  // refused, logged, nothing breaks
  backend->stopAll();
}

}  // namespace
}  // namespace engine::audio
