/*
 * Finds DejaVu Sans files, opens them through SDL_ttf and answers with widths, metrics and
 * rendered text. Measuring and rendering go through font(), which runs the search in ready() on
 * first use, lets pathFor() choose a file and the styles it lacks, and keeps the opened handle in
 * a cache. The instance sits in a slot that reset() can empty; the folder list is global and
 * outlives it.
 */
#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {
namespace {

std::unique_ptr<FontLibrary>& slot() {
  static std::unique_ptr<FontLibrary> lib;
  return lib;
}

std::vector<std::string> defaultFolders() {
  return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts/dejavu"};
}
std::vector<std::string>& folders() {
  static std::vector<std::string> f = defaultFolders();
  return f;
}
// Set while the caller's own folders are in use; ready() then skips fontconfig, so an empty folder
// really yields no font.
bool customFolders = false;

bool isFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

/// Asks fontconfig for a face by a fixed pattern; the pattern never comes from outside.
std::string fcMatch(const char* pattern) {
  std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  // fontconfig answers with its best substitute: accept only a real DejaVu Sans file.
  if (out.find("DejaVuSans") == std::string::npos || !isFile(out)) return {};
  return out;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
  auto& s = slot();
  if (!s) s.reset(new FontLibrary());
  return *s;
}

void FontLibrary::reset() { slot().reset(); }

// An instance that has already searched keeps its result; new folders count after reset().
void FontLibrary::setSearchFolders(std::vector<std::string> f) {
  customFolders = !f.empty();
  folders() = customFolders ? std::move(f) : defaultFolders();
}

FontLibrary::~FontLibrary() {
  if (_ttfReady) {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit().
    for (auto& [key, f] : _open) TTF_CloseFont(f);
    TTF_Quit();
  }
}

bool FontLibrary::ready() {
  // The outcome is kept, success or failure: a font installed later is not noticed until reset().
  if (_searched) return _error.empty();
  _searched = true;
  for (const auto& dir : folders()) {
    std::string r = dir + "/DejaVuSans.ttf";
    if (isFile(r)) {
      // The first folder with the regular file settles the other three paths too, even if a
      // variant exists elsewhere.
      _regular = r;
      _bold = dir + "/DejaVuSans-Bold.ttf";
      _italic = dir + "/DejaVuSans-Oblique.ttf";
      _boldItalic = dir + "/DejaVuSans-BoldOblique.ttf";
      break;
    }
  }
  if (_regular.empty() && !customFolders) {
    _regular = fcMatch("DejaVu Sans:style=Book");
    _bold = fcMatch("DejaVu Sans:style=Bold");
    _italic = fcMatch("DejaVu Sans:style=Oblique");
    _boldItalic = fcMatch("DejaVu Sans:style=Bold Oblique");
  }
  if (!isFile(_bold)) _bold.clear();
  if (!isFile(_italic)) _italic.clear();
  if (!isFile(_boldItalic)) _boldItalic.clear();
  if (_regular.empty()) {
    std::string where;
    for (const auto& d : folders()) where += (where.empty() ? "" : ", ") + d;
    _error = "font DejaVu Sans (DejaVuSans.ttf) not found in " + where +
             (customFolders ? "" : " or through fc-match") + "; install the Debian package fonts-dejavu-core";
  } else if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    _error = std::string("SDL_ttf could not start: ") + TTF_GetError();
  } else {
    _ttfReady = true;
  }
  if (!_error.empty()) {
    Log::error("{}", _error);
    std::fprintf(stderr, "bingo: %s\n", _error.c_str());
  }
  return _error.empty();
}

void FontLibrary::registerFont(std::string name, std::string regularPath, std::string boldPath) {
  _named[std::move(name)] = Face{std::move(regularPath), std::move(boldPath)};
}

// The flags report the styles the returned file lacks, for SDL_ttf to imitate. Bold italic with no
// bold oblique file returns _bold with synthItalic set; bold is preferred to oblique when both
// exist.
std::string FontLibrary::pathFor(std::string_view name, bool bold, bool italic, bool& synthBold,
                                 bool& synthItalic) {
  synthBold = synthItalic = false;
  if (!name.empty()) {
    auto it = _named.find(name);
    if (it != _named.end() && isFile(it->second.regular)) {
      // Face has no italic file, so slant is imitated for registered faces.
      synthItalic = italic;
      if (bold && isFile(it->second.bold)) return it->second.bold;
      synthBold = bold;
      return it->second.regular;
    }
    // An unknown face name draws in the default face.
  }
  if (bold && italic && !_boldItalic.empty()) return _boldItalic;
  if (bold && !_bold.empty()) {
    synthItalic = italic;
    return _bold;
  }
  if (italic && !_italic.empty()) {
    synthBold = bold;
    return _italic;
  }
  synthBold = bold;
  synthItalic = italic;
  return _regular;
}

TTF_Font* FontLibrary::font(std::string_view name, float size, bool bold, bool italic) {
  // Registered faces also depend on this search succeeding, since SDL_ttf is started there.
  if (!ready()) return nullptr;
  bool sb = false, si = false;
  std::string path = pathFor(name, bold, italic, sb, si);
  int px = std::max(1, static_cast<int>(std::lround(size)));
  int style = (sb ? TTF_STYLE_BOLD : 0) | (si ? TTF_STYLE_ITALIC : 0);
  // Style is a property of the handle, so it belongs in the key: sharing one handle between styles
  // would change text already using it. Names that lead to the same file share an entry.
  auto key = std::make_tuple(path, px, style);
  auto it = _open.find(key);
  if (it != _open.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    if (!_loggedOpenFailure) {
      _loggedOpenFailure = true;
      Log::error("font {} could not be opened: {}", path, TTF_GetError());
    }
    // Failures are not cached, so a later call tries again, but the message is logged once.
    return nullptr;
  }
  TTF_SetFontStyle(f, style);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  _open.emplace(key, f);
  return f;
}

float FontLibrary::width(std::string_view text, std::string_view name, float size, bool bold, bool italic) {
  TTF_Font* f = font(name, size, bold, italic);
  if (text.empty()) return 0.0f;
  // The estimate counts bytes, not characters: "abc" at size 20 gives 3 * 20 * 0.6 = 36.
  if (!f) return static_cast<float>(text.size()) * size * 0.6f;
  int w = 0, h = 0;
  std::string s(text);
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return static_cast<float>(text.size()) * size * 0.6f;
  // Sizes are opened at whole pixels; scale to the exact size asked for.
  float px = static_cast<float>(std::max(1, static_cast<int>(std::lround(size))));
  // At size 15.5 the font is opened at 16, so a measured 64 becomes 62.
  return static_cast<float>(w) * size / px;
}

TextExtent FontLibrary::metrics(std::string_view name, float size, bool bold, bool italic) {
  TTF_Font* f = font(name, size, bold, italic);
  if (!f) return {0.0f, 0.93f * size, 0.24f * size, 1.17f * size};
  float px = static_cast<float>(std::max(1, static_cast<int>(std::lround(size))));
  float k = size / px;
  // SDL_ttf reports descent as negative; TextExtent wants it positive.
  return {0.0f, TTF_FontAscent(f) * k, -TTF_FontDescent(f) * k, TTF_FontLineSkip(f) * k};
}

Bitmap FontLibrary::render(std::string_view text, std::string_view name, float size, bool bold, bool italic) {
  TTF_Font* f = font(name, size, bold, italic);
  if (!f || text.empty()) return {};
  std::string s(text);
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return {};
  // RGBA32 means the byte order R, G, B, A on any platform, as Bitmap stores it.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  if (!rgba) return {};
  Bitmap bm(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied singly because the surface's pitch may include padding that Bitmap does not
  // have.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(bm.data() + static_cast<std::size_t>(y) * bm.pitch(),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(bm.pitch()));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bm;
}

}  // namespace engine::render
