#pragma once
// Rendered pieces of text, kept between frames: a text drawn again at the same size and
// style reuses its bitmap (and the renderer its texture). Entries unused for a while are
// dropped once the cache grows large.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/bitmap.h"

namespace engine::render {

class TextCache {
 public:
  struct Entry {
    std::uint64_t id = 0;
    std::shared_ptr<const Bitmap> bitmap;  ///< white glyphs; empty when no font could draw it
    std::int64_t lastUsed = 0;
  };

  /// Whether a texture id belongs to a cached text (they never meet sprite ids).
  static bool isTextId(std::uint64_t id) { return id >= kFirstId; }
  static constexpr std::uint64_t kFirstId = 1ull << 63;

  /// The piece at a whole pixel size, drawing it on first use.
  const Entry& get(std::string_view text, std::string_view font, int pixelSize, bool bold, bool italic);
  /// Marks the start of a frame; drops entries unused for `keepFrames` when over `maxEntries`.
  void beginFrame(std::int64_t keepFrames = 600, std::size_t maxEntries = 4096);
  std::size_t size() const { return _entries.size(); }
  /// Ids dropped since the last call (their textures can go).
  std::vector<std::uint64_t> takeDropped();
  void clear();

 private:
  std::unordered_map<std::string, Entry> _entries;
  std::vector<std::uint64_t> _dropped;
  std::int64_t _frame = 0;
};

}  // namespace engine::render
