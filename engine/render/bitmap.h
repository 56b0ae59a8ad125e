#pragma once
// A CPU-side RGBA image: what procedural art draws into, what PNG decoding produces and what
// the renderer uploads as a texture. Pixels are straight (not premultiplied) 8-bit RGBA in
// memory order R, G, B, A, rows top to bottom.

#include <cstdint>
#include <vector>

namespace engine::render {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  /// From 0xRRGGBB and an alpha, as colours are written in the look's palette.
  static constexpr Rgba hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(rgb & 0xFF), alpha};
  }
  constexpr Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

/// Mixes two colours channel by channel: a at t = 0, b at t = 1.
Rgba mix(Rgba a, Rgba b, float t);

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Rgba fill = {});

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }

  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba c);
  /// Source-over compositing of `c` with an extra coverage factor in [0, 1]; outside is ignored.
  void blend(int x, int y, Rgba c, float coverage = 1.0f);
  /// Composites `src` with its top-left corner at (dx, dy); each source pixel is multiplied by `tint`.
  void draw(const Bitmap& src, int dx, int dy, Rgba tint = {255, 255, 255, 255});

  const std::uint8_t* data() const { return _pixels.data(); }
  std::uint8_t* data() { return _pixels.data(); }
  int pitch() const { return _width * 4; }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace engine::render
