/*
 * Stores pixels as four bytes each, row by row, and mixes, sets and composites them. draw tints
 * each source pixel and passes it to blend, which checks the bounds, so a drawn image may hang
 * over the edges.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Rounds to the nearest value: halfway from 0 to 255 is 127.5 and gives 128.
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Negative sizes become 0 and give an empty bitmap. The buffer size uses the clamped members, so
// _width and _height must be declared before _pixels.
Bitmap::Bitmap(int width, int height, Rgba fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
  for (std::size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = fill.r;
    _pixels[i + 1] = fill.g;
    _pixels[i + 2] = fill.b;
    _pixels[i + 3] = fill.a;
  }
}

Rgba Bitmap::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Bitmap::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  float sa = static_cast<float>(c.a) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  if (sa <= 0.0f) return;
  std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
  float da = p[3] / 255.0f;
  // Source over destination, with colours not premultiplied. sa is above 0 here, so oa is too and
  // can be divided by. An opaque 200 at half coverage over an opaque 100 gives 150; over a fully
  // transparent pixel it stays 200, with alpha 128.
  float oa = sa + da * (1.0f - sa);
  auto ch = [&](std::uint8_t s, std::uint8_t d) {
    float v = (s * sa + d * da * (1.0f - sa)) / oa;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
}

void Bitmap::draw(const Bitmap& src, int dx, int dy, Rgba tint) {
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      Rgba s = src.at(x, y);
      if (s.a == 0) continue;
      // A tint channel of 255 changes nothing; lower ones scale down and truncate, so 200 with 128
      // gives 100.
      Rgba t{static_cast<std::uint8_t>(s.r * tint.r / 255), static_cast<std::uint8_t>(s.g * tint.g / 255),
             static_cast<std::uint8_t>(s.b * tint.b / 255), static_cast<std::uint8_t>(s.a * tint.a / 255)};
      blend(dx + x, dy + y, t);
    }
  }
}

}  // namespace engine::render
