/*
 * Looks up clips by name in two maps, registered ones first and synthesised ones second, and fills
 * the second on demand. A failed registration leaves both maps alone, so the name goes on giving
 * what it gave before. The one shared bank is made on first use, and clips are handed out as
 * shared pointers, so they outlive a reset() while someone holds them.
 */
#include "engine/audio/sound_bank.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {
std::unique_ptr<SoundBank>& slot() {
  static std::unique_ptr<SoundBank> b;
  return b;
}
}  // namespace

SoundBank& SoundBank::instance() {
  auto& s = slot();
  if (!s) s.reset(new SoundBank());
  return *s;
}

// The next instance() call makes an empty bank; references from earlier calls dangle after this.
void SoundBank::reset() { slot().reset(); }

bool SoundBank::registerFile(std::string name, const void* data, std::size_t size) {
  std::string why;
  auto clip = AudioClip::fromFile(name, data, size, &why);
  if (!clip) {
    // insert() reports true only the first time, so repeated failures, through loadFile() too, log
    // one error per name.
    if (_logged.insert(name).second)
      Log::error("sound '{}' could not be read ({}); its synthesised sound plays instead", name, why);
    return false;
  }
  _files[std::move(name)] = std::move(clip);
  return true;
}

bool SoundBank::loadFile(std::string name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    if (_logged.insert(name).second)
      Log::error("sound '{}' could not be read from {}; its synthesised sound plays instead", name, path);
    return false;
  }
  return registerFile(std::move(name), bytes.data(), bytes.size());
}

void SoundBank::registerClip(std::string name, std::shared_ptr<const AudioClip> clip) {
  if (clip) _files[std::move(name)] = std::move(clip);
}

std::shared_ptr<const AudioClip> SoundBank::effect(std::string_view name) {
  if (auto it = _files.find(name); it != _files.end()) return it->second;
  if (auto it = _synthesised.find(name); it != _synthesised.end()) return it->second;
  std::shared_ptr<const AudioClip> clip = SoundSynth::effect(name);
  _synthesised.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::music(std::string_view name) {
  if (auto it = _files.find(name); it != _files.end()) return it->second;
  // The prefix keeps a track apart from an effect of the same name, as both share _synthesised.
  std::string key = "music:" + std::string(name);
  if (auto it = _synthesised.find(key); it != _synthesised.end()) return it->second;
  std::shared_ptr<const AudioClip> clip = SoundSynth::music(name);
  _synthesised.emplace(std::move(key), clip);
  return clip;
}

}  // namespace engine::audio
