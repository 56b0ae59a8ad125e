/*
 * Holds the single backend that sound goes through and implements the one that only records. The
 * slot is filled on the first call to instance() if nothing was installed, and again after a null
 * install. The recorder appends each accepted request to a list, and later calls look the voice up
 * there; unknown ids are ignored.
 */
#include "engine/audio/audio_backend.h"

namespace engine::audio {
namespace {

std::unique_ptr<AudioBackend>& slot() {
  static std::unique_ptr<AudioBackend> b;
  return b;
}

}  // namespace

AudioBackend& AudioBackend::instance() {
  auto& b = slot();
  if (!b) b = std::make_unique<RecordingAudioBackend>();
  return *b;
}

void AudioBackend::install(std::unique_ptr<AudioBackend> backend) {
  // The outgoing backend is silenced before the assignment destroys it.
  if (slot()) slot()->stopAll();
  slot() = std::move(backend);
}

int RecordingAudioBackend::play(const PlayRequest& r) {
  // A request without a clip uses up no voice id and leaves no record.
  if (!r.clip) return 0;
  Play p;
  p.voice = _next++;
  p.clip = r.clip->name();
  p.volume = r.volume;
  p.pitch = r.pitch;
  p.loop = r.loop;
  p.startFrame = r.startFrame;
  _plays.push_back(p);
  return p.voice;
}

RecordingAudioBackend::Play* RecordingAudioBackend::find(int voice) {
  for (auto& p : _plays)
    if (p.voice == voice) return &p;
  return nullptr;
}

void RecordingAudioBackend::stop(int voice) {
  if (Play* p = find(voice)) p->stopped = true;
}

void RecordingAudioBackend::setVolume(int voice, float volume) {
  if (Play* p = find(voice)) p->volume = volume;
}

void RecordingAudioBackend::stopAll() {
  for (auto& p : _plays) p.stopped = true;
}

std::vector<RecordingAudioBackend::Play> RecordingAudioBackend::active() const {
  std::vector<Play> out;
  for (const auto& p : _plays)
    if (!p.stopped) out.push_back(p);
  return out;
}

}  // namespace engine::audio
