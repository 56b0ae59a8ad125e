/*
 * Draws a text with FontLibrary the first time it is asked for and returns the kept bitmap
 * afterwards. get stamps each entry with the frame count that beginFrame advances, and stale
 * entries are judged by that stamp. Ids of removed entries wait in _dropped until takeDropped
 * hands them over.
 */
#include "engine/render/text_cache.h"

#include <atomic>

#include "engine/render/font_library.h"

namespace engine::render {
namespace {
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> id{TextCache::kFirstId};
  return id++;
}
}  // namespace

// The reference stays good while other texts are added, but not once beginFrame or clear erases
// the entry.
const TextCache::Entry& TextCache::get(std::string_view text, std::string_view font, int pixelSize, bool bold,
                                       bool italic) {
  std::string key;
  key.reserve(text.size() + font.size() + 12);
  // Text goes last so its characters can't be mistaken for the size or flags: font "Title", 24,
  // bold, "Hi" ends in "24b-Hi".
  key.append(font).push_back('\x1f');
  key.append(std::to_string(pixelSize)).push_back(bold ? 'b' : '-');
  key.push_back(italic ? 'i' : '-');
  key.append(text);
  auto [it, fresh] = _entries.try_emplace(std::move(key));
  Entry& e = it->second;
  if (fresh) {
    e.id = nextId();
    e.bitmap = std::make_shared<const Bitmap>(
        FontLibrary::instance().render(text, font, static_cast<float>(pixelSize), bold, italic));
  }
  e.lastUsed = _frame;
  return e;
}

void TextCache::beginFrame(std::int64_t keepFrames, std::size_t maxEntries) {
  // Counts even when the sweep is skipped, so ages stay right: with keepFrames 600, an entry last
  // used in frame 100 can go from frame 701.
  ++_frame;
  if (_entries.size() <= maxEntries) return;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (_frame - it->second.lastUsed > keepFrames) {
      _dropped.push_back(it->second.id);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::uint64_t> TextCache::takeDropped() {
  std::vector<std::uint64_t> out;
  out.swap(_dropped);
  return out;
}

void TextCache::clear() {
  // Ids are queued before the entries vanish, otherwise their textures could not be released.
  for (auto& [k, e] : _entries) _dropped.push_back(e.id);
  _entries.clear();
}

}  // namespace engine::render
