/*
 * Tests the sound path below the audio sources: effects and music are synthesised as clips, clips
 * convert to and from WAV bytes, a recording backend notes what is played, and a bank chooses
 * between a registered file and the synthesised sound. Synthesis gives the same samples for the
 * same name, so the tests can compare whole sample arrays. The bank and the log sink are shared by
 * the process, and the test using them restores both.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// Root mean square, a measure of loudness in 16-bit sample units: samples 3 and 4 give the root of
// 25 / 2, about 3.54. The sum is a double because squares of a whole clip would overflow an int.
// An empty clip counts as silent, avoiding a division by zero.
double rms(const AudioClip& c) {
  double sum = 0;
  for (auto s : c.data()) sum += double(s) * s;
  return c.data().empty() ? 0 : std::sqrt(sum / c.data().size());
}

TEST(SoundSynth, EveryGameSoundNameGetsAnAudibleShortClip) {
  // Holds whole sample arrays, so two names sharing one sound would leave the set smaller than the
  // list.
  std::set<std::vector<std::int16_t>> distinct;
  const char* names[] = {"CLICK", "CLICK2", "COIN", "COIN_GAIN", "DAUB", "DAUB_COIN", "ERROR", "LEVEL_UP",
                         "NORMAL_BINGO", "LATE_BINGO", "CHEER", "WOOSH", "WOOSH_REVERSE", "COUNT_0", "COUNT_15",
                         "FIREWORK_SHOOT_1", "FIREWORK_EXPLODE_4", "FIREWORK_CRACKLE_2", "POWERUP_FREE_DAUB",
                         "CHEST_EPIC", "UNLOCK", "LOCK", "SPIN_UP_1_SECOND", "GAIN_BACKER", "something new"};
  for (const char* n : names) {
    auto clip = SoundSynth::effect(n);
    ASSERT_TRUE(clip) << n;
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GT(clip->length(), 0.01f) << n;
    EXPECT_LT(clip->length(), 2.5f) << n;
    // 300 is roughly one percent of the 16-bit full scale of 32767.
    EXPECT_GT(rms(*clip), 300) << n;
    distinct.insert(clip->data());
  }
  EXPECT_EQ(distinct.size(), std::size(names));
  // Upper and lower case name the same effect.
  EXPECT_EQ(SoundSynth::effect("COIN")->data(), SoundSynth::effect("coin")->data());  // same on every run
}

TEST(SoundSynth, LobbyTracksAreTwoVersionsOfOneLoop) {
  auto a = SoundSynth::music("lobby"), b = SoundSynth::music("lobby_vip");
  // With equal sample counts, a position in one track is also valid in the other.
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_NEAR(a->length(), 8.0f, 0.01f);
  EXPECT_NE(a->data(), b->data());
}

TEST(AudioClip, WavRoundTripAndPitchedResampling) {
  auto clip = SoundSynth::effect("COIN");
  auto wav = clip->toWav();
  auto back = AudioClip::fromWav("coin", wav.data(), wav.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data(), clip->data());
  EXPECT_EQ(back->frequency(), clip->frequency());
  // Pitch 2 halves the number of samples; the tolerance of 2 leaves room for rounding.
  EXPECT_NEAR(clip->resampled(2.0f).size(), clip->data().size() / 2.0, 2);
  // The second argument is the starting sample: 10 before the end leaves 10, and one past the end
  // gives an empty result instead of an error.
  EXPECT_EQ(clip->resampled(1.0f, clip->samples() - 10).size(), 10u);
  EXPECT_TRUE(clip->resampled(1.0f, clip->samples() + 99).empty());
}

TEST(AudioClip, BadSoundFilesAreRefusedWithAReason) {
  auto good = SoundSynth::effect("POP")->toWav();
  // The RIFF header takes 12 bytes and the format chunk 24, so a cut at 36 falls just before the
  // data chunk.
  std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);  // header only
  std::vector<std::uint8_t> oddBits = good;
  // Byte 34 is the low byte of the bits-per-sample field.
  oddBits[34] = 12;  // 12-bit samples
  // After the 44 header bytes 56 remain, or 28 samples. A file cut short in its samples is still
  // accepted, unlike one with no data chunk.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 100);
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool ok;
  };
  for (const auto& [bytes, ok] : {Case{{'j', 'u', 'n', 'k'}, false}, Case{noData, false}, Case{oddBits, false},
                                  Case{truncated, true}}) {
    std::string why;
    auto clip = AudioClip::fromFile("x", bytes.data(), bytes.size(), &why);
    EXPECT_EQ(bool(clip), ok) << why;
    if (!ok) {
      EXPECT_FALSE(why.empty());
    }
  }
  const char ogg[] = "OggS....";
  // The OggS mark is enough for the clip to be taken; its bytes are kept encoded and not decoded
  // here, so a damaged stream is not noticed at this point.
  auto encoded = AudioClip::fromFile("music", ogg, sizeof ogg);
  ASSERT_TRUE(encoded);
  EXPECT_FALSE(encoded->encoded().empty());
}

TEST(RecordingAudioBackend, RemembersPlaysAndStops) {
  RecordingAudioBackend rec;
  auto clip = SoundSynth::effect("POP");
  int a = rec.play({clip, 0.5f, 1.5f, false, 0});
  int b = rec.play({clip, 1.0f, 1.0f, true, 100});
  // A play without a clip returns 0, the value for no play, and does not appear among the active
  // ones.
  EXPECT_EQ(rec.play({nullptr}), 0);
  rec.stop(a);
  rec.setVolume(b, 0.25f);
  ASSERT_EQ(rec.active().size(), 1u);
  EXPECT_EQ(rec.active()[0].clip, "POP");
  EXPECT_FLOAT_EQ(rec.active()[0].volume, 0.25f);
  EXPECT_EQ(rec.active()[0].startFrame, 100);
  // A stopped play leaves active() but stays in plays(), so its details can still be read.
  EXPECT_FLOAT_EQ(rec.plays()[0].pitch, 1.5f);
}

}  // namespace
}  // namespace engine::audio

namespace engine::audio {
namespace {

TEST(SoundBank, BrokenFilesFallBackToTheSynthesisedSoundAndLogOnce) {
  SoundBank::reset();
  std::vector<std::string> logged;
  // The sink refers to a local vector, so it has to be removed before the test returns.
  Log::setSink([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  auto& bank = SoundBank::instance();
  auto synthesised = bank.effect("COIN");
  EXPECT_EQ(bank.effect("COIN"), synthesised);  // made once
  const char junk[] = "not a sound";
  EXPECT_FALSE(bank.registerFile("COIN", junk, sizeof junk));
  EXPECT_FALSE(bank.registerFile("COIN", junk, sizeof junk));
  EXPECT_FALSE(bank.loadFile("POP", "/nonexistent/pop.wav"));
  EXPECT_EQ(bank.effect("COIN"), synthesised);
  // Three failures give two lines: the repeated COIN failure is silent, while POP, another name,
  // gets its own.
  EXPECT_EQ(logged.size(), 2u);
  auto wav = SoundSynth::effect("CLICK")->toWav();
  // Earlier failures do not bar a name: a valid file now replaces the synthesised sound already
  // handed out for COIN.
  ASSERT_TRUE(bank.registerFile("COIN", wav.data(), wav.size()));
  EXPECT_EQ(bank.effect("COIN")->data(), SoundSynth::effect("CLICK")->data());
  EXPECT_EQ(bank.music("lobby")->samples(), SoundSynth::music("lobby")->samples());
  Log::setSink({});
  SoundBank::reset();
}

}  // namespace
}  // namespace engine::audio
