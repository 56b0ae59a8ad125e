/*
 * Builds sounds from arithmetic alone, with no sample files. A name is matched against keywords to
 * pick a recipe, a list of tones with start, pitch, envelope and filter; small builders such as
 * tone(), chime() and layer() put recipes together; render() then mixes the tones into one mono
 * 16-bit clip. Whatever varies between names comes from a hash, a keyword or a trailing number, so
 * a name gives the same sound each time.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::audio {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// FNV-1a with wrapping 32-bit arithmetic. Unlike std::hash its values are fixed by the algorithm,
// so pitches and seeds derived from a name stay the same across standard libraries.
std::uint32_t hashName(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

float semitones(float base, float n) { return base * std::pow(2.0f, n / 12.0f); }

bool has(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

/// The number at the end of a name ("COUNT_7" -> 7), or -1.
int trailingNumber(std::string_view s) {
  std::size_t i = s.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == s.size()) return -1;
  return std::stoi(std::string(s.substr(i)));
}

}  // namespace

// Each tone is generated sample by sample and added into a float buffer, which can go past full
// scale; the level is fixed once at the end. The seed matters only to noise tones.
std::shared_ptr<AudioClip> SoundSynth::render(std::string name, const SoundRecipe& recipe, std::uint32_t seed) {
  float end = 0.0f;
  for (const Tone& t : recipe.tones) end = std::max(end, t.start + t.duration);
  end += recipe.tail;
  auto frames = static_cast<std::size_t>(std::ceil(end * kFrequency));
  std::vector<float> mixBuf(frames, 0.0f);
  std::uint32_t rng = seed ? seed : 1;
  auto noise = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) / 8388608.0f - 1.0f;
  };
  for (const Tone& t : recipe.tones) {
    auto first = static_cast<std::size_t>(std::max(0.0f, t.start) * kFrequency);
    auto count = static_cast<std::size_t>(std::max(0.0f, t.duration) * kFrequency);
    double phase = 0.0;
    float lp = 0.0f;
    // Coefficient of a one-pole low-pass filter; a cutoff of 0 gives 1, which lets the wave
    // through unchanged.
    float alpha = t.cutoff > 0 ? 1.0f - std::exp(-kTwoPi * t.cutoff / kFrequency) : 1.0f;
    float endF = t.endFrequency > 0 ? t.endFrequency : t.frequency;
    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
      float time = static_cast<float>(i) / kFrequency;
      float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      // Glides by equal ratios, not equal steps in Hz: 300 to 900 passes about 520 halfway, where
      // a straight line would pass 600.
      float f = t.frequency * std::pow(endF / t.frequency, u);
      // Phase is summed in cycles rather than worked out from time, so a changing frequency makes
      // no jump in the wave.
      phase += f / kFrequency;
      phase -= std::floor(phase);
      float p = static_cast<float>(phase);
      float v = 0.0f;
      switch (t.wave) {
        case Wave::Sine: v = std::sin(kTwoPi * p); break;
        case Wave::Square: v = p < 0.5f ? 0.7f : -0.7f; break;
        case Wave::Triangle: v = 4.0f * std::fabs(p - 0.5f) - 1.0f; break;
        case Wave::Saw: v = 2.0f * p - 1.0f; break;
        case Wave::Noise: v = noise(); break;
      }
      lp += alpha * (v - lp);
      // Attack rises in a line, decay falls exponentially once the attack is over, and release
      // scales the last stretch down towards zero. They multiply, so a short tone may be decaying
      // and releasing at once.
      float env = t.attack > 0 && time < t.attack ? time / t.attack : 1.0f;
      if (t.decay > 0 && time >= t.attack) env *= std::exp(-t.decay * (time - t.attack));
      float left = t.duration - time;
      if (t.release > 0 && left < t.release) env *= std::max(0.0f, left / t.release);
      mixBuf[first + i] += lp * env * t.volume;
    }
  }
  float peak = 0.0f;
  for (float v : mixBuf) peak = std::max(peak, std::fabs(v));
  // Only loud mixes are scaled: a peak of 1.9 gets a gain of 0.5, while a quiet sound keeps the
  // volume its recipe asked for.
  float gain = peak > 0.95f ? 0.95f / peak : 1.0f;
  std::vector<std::int16_t> pcm(frames);
  for (std::size_t i = 0; i < frames; ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixBuf[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return std::make_shared<AudioClip>(std::move(name), kFrequency, 1, std::move(pcm));
}

SoundRecipe SoundSynth::tone(float frequency, float duration, Wave wave, float volume) {
  Tone t;
  t.wave = wave;
  t.frequency = frequency;
  t.duration = duration;
  t.volume = volume;
  t.release = std::min(0.05f, duration / 3);
  if (wave == Wave::Square || wave == Wave::Saw) t.cutoff = 3500.0f;
  return {{t}};
}

SoundRecipe SoundSynth::chime(const std::vector<float>& frequencies, float step, float ring, float volume) {
  SoundRecipe r;
  float at = 0.0f;
  for (float f : frequencies) {
    Tone t;
    t.start = at;
    t.frequency = f;
    t.duration = ring;
    t.volume = volume;
    t.attack = 0.003f;
    // Scaled to the ring time so that a note fades to roughly e^-9 by its end, whether long or
    // short; a ring of 0.3 s gives a decay of 30.
    t.decay = 9.0f / std::max(0.05f, ring);
    t.release = ring * 0.3f;
    r.tones.push_back(t);
    Tone partial = t;  // a bell's bright overtone, quieter and shorter
    partial.frequency = f * 2.76f;
    partial.volume = volume * 0.25f;
    partial.decay *= 2.0f;
    r.tones.push_back(partial);
    at += step;
  }
  return r;
}

SoundRecipe SoundSynth::noiseBurst(float duration, float cutoff, float volume) {
  Tone t;
  t.wave = Wave::Noise;
  t.duration = duration;
  t.cutoff = cutoff;
  t.volume = volume;
  t.attack = 0.002f;
  t.decay = 5.0f / std::max(0.02f, duration);
  t.release = duration * 0.3f;
  return {{t}};
}

SoundRecipe SoundSynth::sweep(float from, float to, float duration, Wave wave, float volume) {
  SoundRecipe r = tone(from, duration, wave, volume);
  r.tones[0].endFrequency = to;
  r.tones[0].attack = std::min(0.01f, duration / 4);
  return r;
}

// Only b is shifted by offset; a keeps its times. An empty a works too, which lets a recipe be
// gathered in a loop.
SoundRecipe SoundSynth::layer(SoundRecipe a, const SoundRecipe& b, float offset) {
  for (Tone t : b.tones) {
    t.start += offset;
    a.tones.push_back(t);
  }
  a.tail = std::max(a.tail, b.tail);
  return a;
}

// The first matching keyword wins, so the order of the tests matters: DAUB_COIN must meet DAUB
// before COIN to get its thump. Matching is on the upper-cased name, anywhere in it.
SoundRecipe SoundSynth::effectRecipe(std::string_view raw) {
  std::string name(raw);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string_view n = name;
  int num = trailingNumber(n);
  float var = num > 0 ? static_cast<float>(num) : 0.0f;
  const float C5 = 523.25f;
  auto major = [&](float root, int notes, float step) {
    std::vector<float> f;
    // Semitones of a major chord over two octaves: three notes give root, third and fifth, and the
    // fourth is the octave.
    const float steps[] = {0, 4, 7, 12, 16, 19, 24};
    for (int i = 0; i < notes; ++i) f.push_back(semitones(root, steps[i % 7]));
    return chime(f, step, 0.5f, 0.35f);
  };
  auto thump = [](float from, float to) {
    SoundRecipe r = sweep(from, to, 0.14f, Wave::Sine, 0.6f);
    r.tones[0].decay = 18.0f;
    return r;
  };

  if (has(n, "FIREWORK_SHOOT")) {
    SoundRecipe r = sweep(semitones(380, var), semitones(1500, var), 0.55f, Wave::Sine, 0.18f);
    return layer(r, noiseBurst(0.5f, 2500, 0.12f));
  }
  if (has(n, "FIREWORK_EXPLODE")) {
    // Higher numbers boom longer, with a brighter burst over a deeper thump: 2 gives 0.8 s, a 1400
    // Hz cutoff and a start near 80 Hz.
    SoundRecipe r = noiseBurst(0.7f + 0.05f * var, 900 + 250 * var, 0.7f);
    return layer(r, thump(semitones(90, -var), 40));
  }
  if (has(n, "FIREWORK_CRACKLE")) {
    SoundRecipe r;
    std::uint32_t h = hashName(n);
    for (int i = 0; i < 9; ++i) {
      // Steps the name's hash like a random generator, scattering the bursts over the first 0.3 s
      // in a pattern fixed by the name.
      h = h * 1103515245u + 12345u;
      SoundRecipe c = noiseBurst(0.02f, 6000, 0.35f);
      r = layer(r, c, static_cast<float>(h % 3000) / 10000.0f);
    }
    return r;
  }
  if (has(n, "COUNT")) {
    SoundRecipe r = tone(semitones(660, num > 0 ? var : 0), 0.06f, Wave::Square, 0.25f);
    r.tones[0].decay = 30.0f;
    return r;
  }
  if (has(n, "CLICK")) {
    float f = num == 2 ? 900.0f : num == 3 ? 1500.0f : 1200.0f;
    SoundRecipe r = tone(f, 0.035f, Wave::Square, 0.35f);
    r.tones[0].decay = 60.0f;
    return r;
  }
  if (has(n, "POP")) return sweep(300, 900, 0.08f, Wave::Sine, 0.5f);
  if (has(n, "BINGO")) {
    float root = has(n, "LATE") ? semitones(C5, -5) : C5;
    // The chord's notes start at 0, 0.11, 0.22 and 0.33 s; the held tone follows one step later on
    // the pitch of the last note.
    return layer(major(root, 4, 0.11f), tone(semitones(root, 12), 0.5f, Wave::Triangle, 0.25f), 0.44f);
  }
  if (has(n, "POWERUP")) return layer(sweep(400, 1200, 0.2f, Wave::Triangle, 0.3f), major(semitones(C5, 4), 3, 0.06f), 0.15f);
  if (has(n, "DAUB")) {
    SoundRecipe r = layer(thump(240, 110), noiseBurst(0.05f, 2000, 0.2f));
    if (has(n, "COIN")) return layer(r, chime({1318.5f, 1760.0f}, 0.06f, 0.3f), 0.04f);
    if (has(n, "TICKET")) return layer(r, chime({1046.5f, 1568.0f}, 0.06f, 0.3f), 0.04f);
    if (has(n, "XP")) return layer(r, chime({1568.0f, 2093.0f}, 0.05f, 0.25f), 0.04f);
    if (has(n, "STAMP")) return layer(r, has(n, "EPIC") ? major(C5, 5, 0.06f) : thump(160, 70), 0.05f);
    return r;
  }
  if (has(n, "COIN")) {
    if (has(n, "GAIN")) return chime({1318.5f, 1568.0f, 2093.0f}, 0.07f, 0.35f);
    return chime({1318.5f, 1760.0f}, 0.07f, 0.4f);
  }
  if (has(n, "ERROR") || has(n, "WRONG")) {
    SoundRecipe a = tone(330, 0.12f, Wave::Square, 0.3f);
    return layer(a, tone(220, 0.22f, Wave::Square, 0.3f), 0.13f);
  }
  // UNLOCK contains LOCK, so it is ruled out here; the lock falls from the fifth to the root where
  // the unlock climbs.
  if (has(n, "LOCK") && !has(n, "UNLOCK"))
    return layer(noiseBurst(0.03f, 3000, 0.35f), chime({semitones(C5, 7), C5}, 0.07f, 0.3f), 0.04f);
  if (has(n, "UNLOCK")) return layer(noiseBurst(0.03f, 5000, 0.3f), major(semitones(C5, 7), 3, 0.07f), 0.05f);
  if (has(n, "DISAPPOINT")) return sweep(520, 240, 0.7f, Wave::Triangle, 0.35f);
  if (has(n, "CHEER")) {
    SoundRecipe r = noiseBurst(1.4f, 2800, 0.45f);
    r.tones[0].attack = 0.35f;
    r.tones[0].decay = 1.5f;
    return r;
  }
  if (has(n, "LEVEL") || has(n, "ACHIEVEMENT") || has(n, "AWARD") || has(n, "SUCCESS"))
    return major(semitones(C5, var), has(n, "SUPER") ? 6 : 5, 0.08f);
  if (has(n, "CORRECT") || has(n, "POSITIVE")) return chime({semitones(C5, 7), semitones(C5, 12)}, 0.08f, 0.4f);
  if (has(n, "TWINKLE") || has(n, "XP")) {
    std::vector<float> f;
    std::uint32_t h = hashName(n);
    for (int i = 0; i < 6; ++i) {
      h = h * 1103515245u + 12345u;
      f.push_back(2000.0f + static_cast<float>(h % 2000));
    }
    return chime(f, 0.06f, 0.3f, 0.25f);
  }
  if (has(n, "WOOSH")) {
    SoundRecipe r = noiseBurst(0.45f, 1600, 0.5f);
    bool reverse = has(n, "REVERSE");
    // Reversed, the noise swells for 0.38 s, has no decay, and is cut off over the last 0.04 s.
    r.tones[0].attack = reverse ? 0.38f : 0.08f;
    r.tones[0].decay = reverse ? 0.0f : 6.0f;
    r.tones[0].release = reverse ? 0.04f : 0.2f;
    return r;
  }
  if (has(n, "CHEST")) {
    SoundRecipe r = layer(thump(150, 60), noiseBurst(0.1f, 1800, 0.25f));
    return layer(r, major(semitones(C5, 2), has(n, "EPIC") ? 6 : 4, 0.07f), 0.12f);
  }
  if (has(n, "SPIN") || has(n, "WIND_UP")) return sweep(110, 440, 1.0f, Wave::Saw, 0.2f);
  if (has(n, "RISE")) return sweep(300, 1200, 0.5f, Wave::Sine, 0.35f);
  if (has(n, "SCROLL")) return noiseBurst(0.025f, 5000, 0.3f);
  if (has(n, "BOUNCE")) return sweep(180, 420, 0.15f, Wave::Sine, 0.5f);
  if (has(n, "IMPACT")) return layer(thump(120, 40), noiseBurst(0.35f, 1200, 0.5f));
  if (has(n, "BOOK")) return noiseBurst(0.22f, has(n, "CLOSE") ? 900.0f : 1600.0f, 0.45f);
  if (has(n, "TICKET")) return layer(noiseBurst(0.06f, 4000, 0.25f), chime({880.0f, 1318.5f}, 0.07f, 0.35f), 0.04f);
  if (has(n, "STAMP")) return layer(thump(200, 80), chime({784.0f}, 0.05f, 0.3f), 0.05f);
  if (has(n, "BET_LEVEL")) return chime({semitones(C5, var * 2), semitones(C5, var * 2 + 7)}, 0.06f, 0.35f);
  // The two tones are 6 Hz apart and beat against each other about six times a second.
  if (has(n, "SUDDEN_DEATH")) return layer(tone(110, 0.6f, Wave::Saw, 0.3f), tone(116, 0.6f, Wave::Saw, 0.3f));
  // Anything else: a friendly two-note chime of a pitch of its own.
  float root = semitones(C5, static_cast<float>(hashName(n) % 12));
  return chime({root, semitones(root, 7)}, 0.08f, 0.4f);
}

// The recipe ignores case but the seed does not, so names that differ only in case may differ in
// their noise.
std::shared_ptr<AudioClip> SoundSynth::effect(std::string_view name) {
  return render(std::string(name), effectRecipe(name), hashName(name));
}

std::shared_ptr<AudioClip> SoundSynth::music(std::string_view name) {
  // Four bars at 120 beats a minute, eighth-note arpeggios over a bass line; both lobby
  // versions share tempo, chords and length so one can take over at the other's position.
  bool room = name == "room";
  bool vip = name == "lobby_vip";
  const float beat = 0.5f;
  // Semitones from the root. With C as root the bars are C major, A minor, F major and G major.
  const int chords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
  const int roomChords[4][3] = {{-3, 0, 4}, {-7, -3, 0}, {0, 4, 7}, {-5, -1, 2}};
  float root = room ? 293.66f : 261.63f;
  SoundRecipe r;
  for (int bar = 0; bar < 4; ++bar) {
    const int* ch = room ? roomChords[bar] : chords[bar];
    Tone bass;
    bass.wave = vip ? Wave::Sine : Wave::Triangle;
    bass.start = bar * 4 * beat;
    bass.duration = 4 * beat;
    bass.frequency = semitones(root, static_cast<float>(ch[0] - 12));
    bass.volume = 0.3f;
    bass.attack = 0.02f;
    bass.decay = 0.6f;
    bass.release = 0.1f;
    r.tones.push_back(bass);
    for (int step = 0; step < 8; ++step) {
      Tone t;
      t.wave = vip ? Wave::Sine : Wave::Triangle;
      t.start = bar * 4 * beat + step * beat / 2;
      // Notes start 0.25 s apart: the 0.45 s notes of the vip version run into each other, while
      // 0.225 s ones leave a gap.
      t.duration = beat * (vip ? 0.9f : 0.45f);
      // Goes round the chord and jumps an octave for the second half: {0, 4, 7} gives 0, 4, 7, 0,
      // 16, 19, 12, 16.
      int note = ch[step % 3] + (step >= 4 ? 12 : 0);
      t.frequency = semitones(root, static_cast<float>(note + (vip ? 12 : 0)));
      t.volume = vip ? 0.16f : 0.2f;
      t.attack = 0.005f;
      t.decay = vip ? 3.0f : 6.0f;
      t.release = 0.05f;
      r.tones.push_back(t);
    }
  }
  // The loop is exactly four bars long.
  auto clip = render(std::string(name), r, 7);
  auto frames = static_cast<std::size_t>(16 * beat * kFrequency);
  std::vector<std::int16_t> pcm = clip->data();
  // 16 beats of 0.5 s make 8 s. Whatever rings past that is cut, such as the last vip note, which
  // runs from 7.75 to 8.2 s.
  pcm.resize(frames, 0);
  return std::make_shared<AudioClip>(std::string(name), kFrequency, 1, std::move(pcm));
}

}  // namespace engine::audio
