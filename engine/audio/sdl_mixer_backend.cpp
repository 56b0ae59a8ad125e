/*
 * Turns play requests into SDL_mixer chunks on a fixed set of channels, and hands out voice ids
 * that callers use later. play() first drops finished voices, then takes a chunk from the cache or
 * builds one, and starts it on a free channel. Since channels are reused, a voice remembers its
 * chunk as well, and stop() and setVolume() touch the channel only while it still holds that
 * chunk.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::audio {
namespace {

constexpr int kChannels = 32;

bool chunkPlaying(Mix_Chunk* chunk) {
  for (int c = 0; c < kChannels; ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
  return false;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlMixerBackend> {
    Log::warning("no sound: {}", why);
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("audio could not start: ") + SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // Balances the SDL_InitSubSystem above, as no destructor will run for a failed open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::string("the sound device could not be opened: ") + Mix_GetError());
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
  // Channels are halted before the chunks they read are freed. Each chunk sits in either _cache or
  // _temporary, so it is freed once.
  Mix_HaltChannel(-1);
  for (auto& [k, c] : _cache) Mix_FreeChunk(c);
  for (Mix_Chunk* c : _temporary) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const PlayRequest& r, bool& temporary) {
  int milli = static_cast<int>(std::lround(std::clamp(r.pitch, 0.05f, 20.0f) * 1000.0f));
  // The cache key has no start frame, so a chunk cut from mid-clip stays out of it; otherwise
  // later plays from the start would get the shortened sound.
  temporary = r.startFrame > 0 && r.clip->encoded().empty();
  auto key = std::make_tuple(r.clip->id(), milli);
  if (!temporary)
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
  std::vector<std::uint8_t> bytes;
  if (!r.clip->encoded().empty()) {
    bytes = r.clip->encoded();  // the mixer decodes it (pitch and offset do not apply)
  } else {
    AudioClip shaped(r.clip->name(), r.clip->frequency(), r.clip->channels(),
                     r.clip->resampled(milli / 1000.0f, r.startFrame));
    bytes = shaped.toWav();
  }
  // The stream reads bytes in place; Mix_LoadWAV_RW decodes it all before returning and closes it
  // (the 1), so bytes may go out of scope afterwards.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    if (!_loggedFailure) {
      _loggedFailure = true;
      Log::error("sound '{}' could not be played: {}", r.clip->name(), Mix_GetError());
    }
    return nullptr;
  }
  if (temporary)
    _temporary.push_back(chunk);
  else
    _cache[key] = chunk;
  return chunk;
}

void SdlMixerBackend::collect() {
  // Mix_GetChunk still names the last chunk of a finished channel, so Mix_Playing is asked too.
  for (auto it = _voices.begin(); it != _voices.end();)
    if (!Mix_Playing(it->second.channel) || Mix_GetChunk(it->second.channel) != it->second.chunk)
      it = _voices.erase(it);
    else
      ++it;
  std::erase_if(_temporary, [](Mix_Chunk* c) {
    if (chunkPlaying(c)) return false;
    Mix_FreeChunk(c);
    return true;
  });
}

int SdlMixerBackend::play(const PlayRequest& r) {
  if (!r.clip) return 0;
  // Must come before chunkFor(): a new temporary chunk is on no channel yet and would be freed
  // here.
  collect();
  bool temporary = false;
  Mix_Chunk* chunk = chunkFor(r, temporary);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, r.loop && !temporary ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: the sound is dropped
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(r.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Ids start at 1, leaving 0 to mean no voice.
  int id = _next++;
  _voices[id] = Voice{channel, chunk};
  return id;
}

void SdlMixerBackend::stop(int voice) {
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  if (Mix_GetChunk(it->second.channel) == it->second.chunk) Mix_HaltChannel(it->second.channel);
  _voices.erase(it);
}

void SdlMixerBackend::setVolume(int voice, float volume) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || Mix_GetChunk(it->second.channel) != it->second.chunk) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::stopAll() {
  Mix_HaltChannel(-1);
  _voices.clear();
}

}  // namespace engine::audio
