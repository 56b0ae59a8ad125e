#pragma once
// The fonts text is measured and drawn with. The default face is DejaVu Sans (regular, bold,
// oblique), found at run time in the system's font folders; other faces can be registered by
// name for <font="..."> markup. When no font file can be found, measuring falls back to an
// estimate, drawing draws nothing, and error() says what is missing (logged once).

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/bitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

struct TextExtent {
  float width = 0.0f;
  float ascent = 0.0f;      ///< baseline to top
  float descent = 0.0f;     ///< baseline to bottom, positive
  float lineHeight = 0.0f;  ///< baseline to baseline
};

class FontLibrary {
 public:
  static FontLibrary& instance();
  /// Closes every font and forgets the search result (tests; a new instance searches again).
  static void reset();
  ~FontLibrary();

  /// Looks for the default faces once; false when they are missing.
  bool ready();
  /// Why ready() is false: names the font, the folders searched and the package to install.
  const std::string& error() const { return _error; }
  const std::string& regularPath() const { return _regular; }
  const std::string& boldPath() const { return _bold; }

  /// Adds a face under a name; an empty bold path uses the regular file in bold style.
  void registerFont(std::string name, std::string regularPath, std::string boldPath = {});

  /// The opened font for a face at a pixel size (sizes are rounded; at least 1), or nullptr.
  TTF_Font* font(std::string_view name, float size, bool bold, bool italic);

  /// The advance width of a UTF-8 text with no line breaks, in pixels at `size`.
  float width(std::string_view text, std::string_view font, float size, bool bold, bool italic);
  TextExtent metrics(std::string_view font, float size, bool bold, bool italic);
  /// The text as white glyphs with anti-aliased alpha, as tall as the font's line; empty on failure.
  Bitmap render(std::string_view text, std::string_view font, float size, bool bold, bool italic);

  /// Folders searched for the default faces before asking fontconfig: a test may point this
  /// at an empty folder to see the missing-font path. An empty list restores the defaults.
  static void setSearchFolders(std::vector<std::string> folders);

 private:
  FontLibrary() = default;
  std::string pathFor(std::string_view name, bool bold, bool italic, bool& synthBold, bool& synthItalic);

  struct Face {
    std::string regular, bold;
  };
  bool _searched = false;
  bool _ttfReady = false;
  std::string _error;
  std::string _regular, _bold, _italic, _boldItalic;
  std::map<std::string, Face, std::less<>> _named;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> _open;  // (file, px, style)
  bool _loggedOpenFailure = false;
};

}  // namespace engine::render
