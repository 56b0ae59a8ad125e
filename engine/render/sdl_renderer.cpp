#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine::render {
namespace {

/// Transparent pixels take the colour of a visible neighbour, so linear filtering at the
/// edge of a shape blends towards the shape's own colour instead of black.
Bitmap bleedEdges(const Bitmap& src) {
  Bitmap out = src;
  const int w = src.width(), h = src.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (src.at(x, y).a != 0) continue;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        Rgba n = src.at(nx[k], ny[k]);
        if (n.a != 0) {
          out.set(x, y, n.withAlpha(0));
          break;
        }
      }
    }
  return out;
}

constexpr int kTile = 32;                 // changes are tracked on a grid of this many pixels
constexpr std::size_t kLookAhead = 32;    // commands searched ahead to resynchronise two lists
constexpr std::size_t kMinBase = 16;           // commands worth keeping drawn in the base
constexpr int kBaseSettleFrames = 30;          // frames the start of the list must stand still first
constexpr std::size_t kMaxRegions = 48;

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
/// The bitmap pixels a quad copies; a solid colour samples the middle of the white texture.
SDL_Rect sourceRect(const DrawCommand& c) {
  if (c.texture == 0) return SDL_Rect{1, 1, 2, 2};
  return SDL_Rect{static_cast<int>(c.src[0]), static_cast<int>(c.src[1]), static_cast<int>(c.src[2] + 0.5f),
                  static_cast<int>(c.src[3] + 0.5f)};
}

bool operator==(const ClipRect& a, const ClipRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
long long area(const ClipRect& r) { return static_cast<long long>(r.w) * r.h; }
bool overlaps(const ClipRect& a, const ClipRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// The pixels a command can touch, a pixel wider all round for filtering; false when none.
bool commandBounds(const RenderList& list, const DrawCommand& c, ClipRect& out) {
  float x0, y0, x1, y1;
  if (c.quad) {
    x0 = c.dst[0], y0 = c.dst[1], x1 = c.dst[0] + c.dst[2], y1 = c.dst[1] + c.dst[3];
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
  } else {
    if (c.vertexCount <= 0) return false;
    x0 = y0 = 1e30f, x1 = y1 = -1e30f;
    for (int i = 0; i < c.vertexCount; ++i) {
      const DrawVertex& v = list.vertices[static_cast<std::size_t>(c.firstVertex + i)];
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
  }
  // Far off screen coordinates are clamped before they meet an int.
  auto px = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  out = ClipRect{px(std::floor(x0)) - 1, px(std::floor(y0)) - 1, 0, 0};
  out.w = px(std::ceil(x1)) + 1 - out.x;
  out.h = px(std::ceil(y1)) + 1 - out.y;
  if (c.clip >= 0) out = intersect(out, list.clips[static_cast<std::size_t>(c.clip)]);
  return out.w > 0 && out.h > 0;
}

bool sameCommand(const RenderList& la, const DrawCommand& a, const RenderList& lb, const DrawCommand& b) {
  if (a.texture != b.texture || !(a.color == b.color) || a.quad != b.quad) return false;
  if ((a.clip < 0) != (b.clip < 0)) return false;
  if (a.clip >= 0 && !(la.clips[static_cast<std::size_t>(a.clip)] == lb.clips[static_cast<std::size_t>(b.clip)]))
    return false;
  if (a.quad) return std::equal(a.src, a.src + 4, b.src) && std::equal(a.dst, a.dst + 4, b.dst);
  if (a.vertexCount != b.vertexCount) return false;
  for (int i = 0; i < a.vertexCount; ++i) {
    const DrawVertex& u = la.vertices[static_cast<std::size_t>(a.firstVertex + i)];
    const DrawVertex& v = lb.vertices[static_cast<std::size_t>(b.firstVertex + i)];
    if (u.x != v.x || u.y != v.y || u.u != v.u || u.v != v.v) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(int width, int height, const std::string& title,
                                                       std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlRenderer> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->_videoInit = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->_window) return fail("the window could not be opened");
  r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->_renderer) r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->_renderer) return fail("no renderer for the window");
  SDL_SetRenderDrawBlendMode(r->_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r->_renderer, &info) == 0) {
    r->_retained = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    r->_batched = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string* error) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
  if (r->_surface) r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
  if (!r->_renderer) {
    if (error) *error = std::string("no offscreen renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->_renderer, SDL_BLENDMODE_BLEND);
  return r;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, t] : _textures) SDL_DestroyTexture(t);
  if (_white) SDL_DestroyTexture(_white);
  if (_frame) SDL_DestroyTexture(_frame);
  if (_base) SDL_DestroyTexture(_base);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoInit) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL in use, shut it down whole: that also ends its helper
    // connections (the session bus, input methods) that the video system opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

SDL_Texture* SdlRenderer::texture(std::uint64_t id, const Bitmap* bitmap) {
  if (id == 0) {
    if (!_white) {
      Bitmap white(4, 4, Rgba::hex(0xFFFFFF));
      _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
      if (_white) {
        SDL_UpdateTexture(_white, nullptr, white.data(), white.pitch());
        SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
      }
    }
    return _white;
  }
  if (auto it = _textures.find(id); it != _textures.end()) return it->second;
  if (!bitmap || bitmap->empty()) return nullptr;
  Bitmap bled = bleedEdges(*bitmap);
  SDL_Texture* t =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bled.width(), bled.height());
  if (!t) {
    if (!_loggedUploadFailure) {
      _loggedUploadFailure = true;
      Log::error("a texture of {} x {} could not be made: {}", bled.width(), bled.height(), SDL_GetError());
    }
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, bled.data(), bled.pitch());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  _textures.emplace(id, t);
  return t;
}

void SdlRenderer::dropTextures(const std::vector<std::uint64_t>& ids) {
  for (std::uint64_t id : ids)
    if (auto it = _textures.find(id); it != _textures.end()) {
      SDL_DestroyTexture(it->second);
      _textures.erase(it);
    }
}

void SdlRenderer::play(const RenderList& list, const ClipRect* region, std::size_t from, std::size_t to) {
  int clip = -2;  // no command has it, so the first one sets its clip
  bool hidden = false;
  bool known = false;  // whether SDL's clip is the one tracked (a new target resets it)
  // A window's runs of commands with one texture and one clip go to the driver as one batch of
  // triangles, each vertex with its command's colour: a call per command costs more than its
  // pixels for small quads and particles. The software renderer (screenshots) keeps its copies.
  SDL_Texture* batchTexture = nullptr;
  std::vector<SDL_Vertex>& verts = _batchVertices;
  std::vector<int>& indices = _batchIndices;
  verts.clear();
  indices.clear();
  auto flush = [&] {
    if (batchTexture && !indices.empty()) {
      SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
      SDL_SetTextureAlphaMod(batchTexture, 255);
      SDL_RenderGeometry(_renderer, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
    verts.clear();
    indices.clear();
  };
  to = std::min(to, list.commands.size());
  for (std::size_t k = from; k < to; ++k) {
    const DrawCommand& c = list.commands[k];
    if (c.clip != clip) {
      clip = c.clip;
      ClipRect r;
      bool limited = false;
      if (clip >= 0) {
        r = list.clips[static_cast<std::size_t>(clip)];
        limited = true;
      }
      if (region) {
        r = limited ? intersect(r, *region) : *region;
        limited = true;
      }
      // SDL takes an empty clip rectangle as no clip at all, so a fully clipped run is skipped here.
      const bool nowHidden = limited && (r.w <= 0 || r.h <= 0);
      SDL_Rect sr{r.x, r.y, r.w, r.h};
      const bool same =
          known && !nowHidden && !hidden && limited == _clipLimited && (!limited || r == _clipRect);
      if (!same) {
        flush();
        hidden = nowHidden;
        if (!hidden) {
          SDL_RenderSetClipRect(_renderer, limited ? &sr : nullptr);
          _clipLimited = limited;
          _clipRect = r;
          known = true;
        }
      }
    }
    if (hidden) continue;
    if (region && !overlaps(_bounds[k], *region)) continue;
    SDL_Texture* t = texture(c.texture, c.bitmap);
    if (!t) continue;
    const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
    if (_batched) {
      if (t != batchTexture) {
        flush();
        batchTexture = t;
      }
      const int first = static_cast<int>(verts.size());
      if (c.quad) {
        int tw = 1, th = 1;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_Rect src = sourceRect(c);
        const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
        const float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
        const float x0 = c.dst[0], y0 = c.dst[1], x1 = c.dst[0] + c.dst[2], y1 = c.dst[1] + c.dst[3];
        // The corners in the order SDL draws a copy as a strip, so the same two triangles.
        verts.push_back(SDL_Vertex{SDL_FPoint{x0, y0}, col, SDL_FPoint{u0, v0}});
        verts.push_back(SDL_Vertex{SDL_FPoint{x1, y0}, col, SDL_FPoint{u1, v0}});
        verts.push_back(SDL_Vertex{SDL_FPoint{x0, y1}, col, SDL_FPoint{u0, v1}});
        verts.push_back(SDL_Vertex{SDL_FPoint{x1, y1}, col, SDL_FPoint{u1, v1}});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
      } else {
        for (int i = 0; i < c.vertexCount; ++i) {
          const DrawVertex& v = list.vertices[static_cast<std::size_t>(c.firstVertex + i)];
          verts.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y}, col, SDL_FPoint{v.u, v.v}});
          indices.push_back(first + i);
        }
      }
      continue;
    }
    if (c.quad) {
      SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(t, c.color.a);
      SDL_Rect src = sourceRect(c);
      SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      SDL_RenderCopyF(_renderer, t, &src, &dst);
    } else {
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      verts.resize(static_cast<std::size_t>(c.vertexCount));
      for (int i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = list.vertices[static_cast<std::size_t>(c.firstVertex + i)];
        verts[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.x, v.y}, col, SDL_FPoint{v.u, v.v}};
      }
      SDL_RenderGeometry(_renderer, t, verts.data(), c.vertexCount, nullptr, 0);
    }
  }
  flush();
  SDL_RenderSetClipRect(_renderer, nullptr);
  _clipLimited = false;
}

bool SdlRenderer::ensureFrameTexture() {
  const int w = width(), h = height();
  if (_frame && _frameW == w && _frameH == h) return true;
  if (_frame) SDL_DestroyTexture(_frame);
  _lastValid = false;
  _frame = w > 0 && h > 0 ? SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                          : nullptr;
  if (!_frame) {
    // Without a texture to keep the frame in, every frame is drawn whole, as before.
    Log::warning("the window repaints every frame whole: no frame texture of {} x {}: {}", w, h, SDL_GetError());
    _retained = false;
    return false;
  }
  _frameW = w, _frameH = h;
  SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_frame, SDL_ScaleModeNearest);
  if (_base) SDL_DestroyTexture(_base);
  _baseLength = 0;
  _base = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (_base) {
    SDL_SetTextureBlendMode(_base, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_base, SDL_ScaleModeNearest);
  }
  return true;
}

bool SdlRenderer::changedRegions(const RenderList& list, Rgba clear, std::vector<ClipRect>& regions) const {
  if (!(clear == _lastClear)) return false;
  const int W = _frameW, H = _frameH;
  const int gw = (W + kTile - 1) / kTile, gh = (H + kTile - 1) / kTile;
  std::vector<std::uint8_t> dirty(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
  auto mark = [&](const RenderList& l, const DrawCommand& c) {
    ClipRect b;
    if (!commandBounds(l, c, b)) return;
    b = intersect(b, ClipRect{0, 0, W, H});
    if (b.w <= 0 || b.h <= 0) return;
    for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
      for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx)
        dirty[static_cast<std::size_t>(ty) * gw + static_cast<std::size_t>(tx)] = 1;
  };
  // Walks both lists side by side; where they part, looks a little ahead for where they meet
  // again, so a command added or removed in the middle marks only itself.
  const auto& a = _last.commands;
  const auto& b = list.commands;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (sameCommand(_last, a[i], list, b[j])) {
      ++i, ++j;
      continue;
    }
    std::size_t skipNew = 0, skipOld = 0;
    for (std::size_t k = 1; k <= kLookAhead && !skipNew && !skipOld; ++k) {
      if (j + k < b.size() && sameCommand(_last, a[i], list, b[j + k])) skipNew = k;
      else if (i + k < a.size() && sameCommand(_last, a[i + k], list, b[j])) skipOld = k;
    }
    if (skipNew) {
      for (std::size_t k = 0; k < skipNew; ++k) mark(list, b[j + k]);
      j += skipNew;
    } else if (skipOld) {
      for (std::size_t k = 0; k < skipOld; ++k) mark(_last, a[i + k]);
      i += skipOld;
    } else {
      mark(_last, a[i++]);
      mark(list, b[j++]);
    }
  }
  for (; i < a.size(); ++i) mark(_last, a[i]);
  for (; j < b.size(); ++j) mark(list, b[j]);

  // Runs of changed cells row by row, joined with the same run of the row above. Every region
  // plays the list again, so when the changes are scattered into many, the cells grow until
  // few are left.
  for (int cell = 1;; cell += std::max(1, cell / 2)) {
    const int cw = (gw + cell - 1) / cell, ch = (gh + cell - 1) / cell, side = kTile * cell;
    auto changed = [&](int cx, int cy) {
      for (int ty = cy * cell; ty < std::min(gh, (cy + 1) * cell); ++ty)
        for (int tx = cx * cell; tx < std::min(gw, (cx + 1) * cell); ++tx)
          if (dirty[static_cast<std::size_t>(ty) * gw + static_cast<std::size_t>(tx)]) return true;
      return false;
    };
    regions.clear();
    std::vector<std::size_t> open, next;  // regions that reach the row above, and this row
    for (int cy = 0; cy < ch; ++cy) {
      next.clear();
      for (int cx = 0; cx < cw;) {
        if (!changed(cx, cy)) {
          ++cx;
          continue;
        }
        const int start = cx;
        while (cx < cw && changed(cx, cy)) ++cx;
        ClipRect run{start * side, cy * side, std::min(W, cx * side) - start * side,
                     std::min(H, (cy + 1) * side) - cy * side};
        auto above = std::find_if(open.begin(), open.end(), [&](std::size_t o) {
          const ClipRect& r = regions[o];
          return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
        });
        if (above != open.end()) {
          regions[*above].h += run.h;
          next.push_back(*above);
        } else {
          next.push_back(regions.size());
          regions.push_back(run);
        }
      }
      open.swap(next);
    }
    if (regions.size() <= kMaxRegions || side >= std::max(W, H)) break;
  }
  long long total = 0;
  for (const ClipRect& r : regions) total += area(r);
  return total * 4 < static_cast<long long>(W) * H * 3;  // most of the screen: repaint it whole
}

void SdlRenderer::keepBase(const RenderList& list, Rgba clear, std::size_t common) {
  // While every frame starts with the commands in the base, they agree with the last frame's
  // on at least that many.
  if (_baseLength > 0 && common < _baseLength) {
    _baseLength = 0;
    _baseFrames = 0;
  }
  // Counts the frames in a row whose start stood still beyond the base by enough to draw.
  if (common < _baseLength + kMinBase) {
    _baseFrames = 0;
    return;
  }
  _steady = _baseFrames == 0 ? common : std::min(_steady, common);
  if (++_baseFrames < kBaseSettleFrames || !_base) return;
  // The start of the list has stood still for a while: draw it once into the base.
  SDL_SetRenderTarget(_renderer, _base);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_RenderClear(_renderer);
  play(list, nullptr, 0, _steady);
  _baseLength = _steady;
  _baseFrames = 0;
}

void SdlRenderer::draw(const RenderList& list, Rgba clear) {
  if (!_retained || !ensureFrameTexture()) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    play(list, nullptr);
    SDL_RenderFlush(_renderer);
    _stats = FrameStats{true, 0, static_cast<long long>(width()) * height()};
    return;
  }
  std::size_t common = 0;  // commands at the start that the last frame had too
  if (_lastValid && clear == _lastClear)
    while (common < _last.commands.size() && common < list.commands.size() &&
           sameCommand(_last, _last.commands[common], list, list.commands[common]))
      ++common;
  keepBase(list, clear, common);
  std::vector<ClipRect> regions;
  const bool partial = _lastValid && changedRegions(list, clear, regions);
  SDL_SetRenderTarget(_renderer, _frame);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  if (!partial) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderClear(_renderer);
    play(list, nullptr);
    _stats = FrameStats{true, 0, static_cast<long long>(_frameW) * _frameH, 0};
  } else {
    _stats = FrameStats{false, static_cast<int>(regions.size()), 0, _baseLength};
    _bounds.resize(list.commands.size());
    for (std::size_t k = 0; k < list.commands.size(); ++k)
      if (!commandBounds(list, list.commands[k], _bounds[k])) _bounds[k] = ClipRect{};
    for (const ClipRect& r : regions) {
      SDL_Rect sr{r.x, r.y, r.w, r.h};
      SDL_RenderSetClipRect(_renderer, &sr);
      if (_baseLength > 0) {
        SDL_RenderCopy(_renderer, _base, &sr, &sr);
      } else {
        // SDL's clear ignores the clip rectangle, so the region is cleared by an opaque fill.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_renderer, &sr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
      }
      play(list, &r, _baseLength);
      _stats.pixels += area(r);
    }
  }
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
  SDL_RenderFlush(_renderer);
  _last = list;
  _lastClear = clear;
  _lastValid = true;
}

void SdlRenderer::present() {
  if (_window) SDL_RenderPresent(_renderer);
}

Bitmap SdlRenderer::readPixels() {
  Bitmap bm(width(), height());
  if (bm.empty()) return bm;
  SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bm.data(), bm.pitch());
  return bm;
}

bool SdlRenderer::savePng(const std::string& path, std::string* error) { return savePng(readPixels(), path, error); }

bool SdlRenderer::savePng(const Bitmap& bm, const std::string& path, std::string* error) {
  if (bm.empty()) {
    if (error) *error = "nothing to save";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bm.data()), bm.width(), bm.height(),
                                                      32, bm.pitch(), SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok && error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::render
