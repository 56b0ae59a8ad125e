#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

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

void SdlRenderer::draw(const RenderList& list, Rgba clear) {
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(_renderer);
  int clip = -1;
  std::vector<SDL_Vertex> verts;
  for (const DrawCommand& c : list.commands) {
    if (c.clip != clip) {
      clip = c.clip;
      if (clip < 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
      } else {
        const ClipRect& cr = list.clips[static_cast<std::size_t>(clip)];
        SDL_Rect r{cr.x, cr.y, cr.w, cr.h};
        if (r.w <= 0 || r.h <= 0) continue;  // nothing of a fully clipped subtree shows
        SDL_RenderSetClipRect(_renderer, &r);
      }
    }
    if (clip >= 0) {
      const ClipRect& cr = list.clips[static_cast<std::size_t>(clip)];
      if (cr.w <= 0 || cr.h <= 0) continue;
    }
    SDL_Texture* t = texture(c.texture, c.bitmap);
    if (!t) continue;
    if (c.quad) {
      SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(t, c.color.a);
      SDL_Rect src{static_cast<int>(c.src[0]), static_cast<int>(c.src[1]), static_cast<int>(c.src[2] + 0.5f),
                   static_cast<int>(c.src[3] + 0.5f)};
      SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      if (c.texture == 0) src = SDL_Rect{1, 1, 2, 2};
      SDL_RenderCopyF(_renderer, t, &src, &dst);
    } else {
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      verts.resize(static_cast<std::size_t>(c.vertexCount));
      SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
      for (int i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = list.vertices[static_cast<std::size_t>(c.firstVertex + i)];
        verts[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.x, v.y}, col, SDL_FPoint{v.u, v.v}};
      }
      SDL_RenderGeometry(_renderer, t, verts.data(), c.vertexCount, nullptr, 0);
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_RenderFlush(_renderer);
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
