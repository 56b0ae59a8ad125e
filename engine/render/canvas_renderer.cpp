/*
 * Walks the flattened draw list and appends textured rectangles and triangles to the caller's
 * RenderList. For each item, build() packs transform, rectangle, group alpha and clip index into a
 * State and hands it to the drawing method for its kind. Those methods work in local units with y
 * up and pass rectangles to quad(), which applies the transform and flips y; partial radial fills
 * write their triangles themselves. The target list and screen size are members set by build(), so
 * the drawing methods work only during that call.
 */
#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rgba toRgba(Color c, float alpha) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)}; }

// A negative scale fails the test as well: a mirrored object would give a rectangle of negative
// size, so quad() sends it down the triangle path.
bool axisAligned(const ui::Affine2& m) {
  return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
}

/// Local units to pixels along the object's own axes (text is drawn at this many pixels a unit).
float pixelScale(const ui::Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

/// Where a ray from `c` at `angle` leaves the unit square.
Vector2 exitPoint(Vector2 c, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = 1e9f;
  // The thresholds skip a direction that is zero but for rounding. At pi/2 the cosine comes out
  // near -4e-8, and from a centre with x = 0 that would give t = 0 and collapse the point onto the
  // centre.
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

/// The outline of a radial fill in the unit square (y up), as a fan around its first point.
std::vector<Vector2> radialFan(const ui::Image& image) {
  float amount = image.fillAmount();
  Vector2 c{0.5f, 0.5f};
  float startCw = 0, total = 2 * kPi;
  int o = image.fillOrigin();
  switch (image.fillMethod()) {
    case ui::Image::FillMethod::Radial360: {
      // Angles run counter-clockwise from the positive x axis, so origins 0 to 3 start at the
      // bottom, right, top and left.
      const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
      startCw = starts[std::clamp(o, 0, 3)];
      break;
    }
    case ui::Image::FillMethod::Radial180: {
      const Vector2 centres[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
      const float starts[] = {kPi, -kPi / 2, 0, kPi / 2};
      c = centres[std::clamp(o, 0, 3)];
      startCw = starts[std::clamp(o, 0, 3)];
      total = kPi;
      break;
    }
    default: {  // Radial90, from a corner
      const Vector2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float starts[] = {kPi / 2, 0, -kPi / 2, kPi};
      c = centres[std::clamp(o, 0, 3)];
      startCw = starts[std::clamp(o, 0, 3)];
      total = kPi / 2;
      break;
    }
  }
  // The tables hold clockwise starts; a counter-clockwise fill begins at the other end of the arc.
  // Origin 2 of Radial360, clockwise at amount 0.25, starts at pi/2 and sweeps -pi/2, giving the
  // centre, (0.5, 1), the corner (1, 1) and (1, 0.5): the top right quarter.
  float start = image.fillClockwise() ? startCw : startCw - total;
  float sweep = (image.fillClockwise() ? -1.0f : 1.0f) * amount * total;
  std::vector<Vector2> pts{c, exitPoint(c, start)};
  std::vector<std::pair<float, Vector2>> corners;
  for (Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    if (std::fabs(k.x - c.x) < 1e-6f && std::fabs(k.y - c.y) < 1e-6f) continue;
    float a = std::atan2(k.y - c.y, k.x - c.x);
    // Angular distance from the start, measured along the sweep and wrapped to one turn, so one
    // comparison serves both directions. Corners within 1e-5 of either end are left out because
    // exitPoint() supplies those points.
    float rel = (a - start) * (sweep < 0 ? -1.0f : 1.0f);
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f) corners.emplace_back(rel, k);
  }
  // Triangles join neighbouring points, so corners must follow the sweep or the outline would
  // cross itself.
  std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [rel, k] : corners) pts.push_back(k);
  pts.push_back(exitPoint(c, start + sweep));
  return pts;
}

}  // namespace

// Appends to `out` without clearing it; commands keep the order of the draw list, which is the
// paint order.
void CanvasRenderer::build(RenderList& out, int screenWidth, int screenHeight) {
  _out = &out;
  _screenW = static_cast<float>(screenWidth);
  _screenH = static_cast<float>(screenHeight);
  for (const ui::DrawItem& item : ui::DrawList::collect()) {
    if ((!item.graphic && !item.particles) || item.groupAlpha <= 0.0f) continue;
    State s;
    s.toScreen = item.toScreen;
    s.rect = item.rect;
    s.alpha = item.groupAlpha;
    s.clip = item.clipped ? clipIndex(item.clip) : -1;
    if (item.particles)
      drawParticles(*item.particles, s);
    else if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic))
      drawImage(*image, s);
    else if (const auto* text = dynamic_cast<const ui::Text*>(item.graphic))
      drawText(*text, s);
  }
  _out = nullptr;
}

// Turns a y-up screen rectangle into whole pixels with y down, rounding outward so partly covered
// edge pixels stay visible. On a screen 1080 high, y from 100.5 to 200.25 becomes rows 879 to 980,
// a height of 101.
int CanvasRenderer::clipIndex(const ui::Rect& r) {
  float x0 = std::floor(r.x), x1 = std::ceil(r.xMax());
  float yTop = std::floor(_screenH - r.yMax()), yBottom = std::ceil(_screenH - r.y);
  ClipRect c{static_cast<int>(x0), static_cast<int>(yTop), std::max(0, static_cast<int>(x1 - x0)),
             std::max(0, static_cast<int>(yBottom - yTop))};
  // Comparing with the last entry lets consecutive items under one mask share an index.
  if (!_out->clips.empty()) {
    const ClipRect& last = _out->clips.back();
    if (last.x == c.x && last.y == c.y && last.w == c.w && last.h == c.h)
      return static_cast<int>(_out->clips.size() - 1);
  }
  _out->clips.push_back(c);
  return static_cast<int>(_out->clips.size() - 1);
}

void CanvasRenderer::quad(const ui::Rect& r, const float src[4], const Sprite* sprite, std::uint64_t texture,
                          const Bitmap* bitmap, Rgba color, const State& s) {
  if (r.width <= 0 || r.height <= 0 || color.a == 0) return;
  if (sprite) {
    texture = sprite->id;
    bitmap = sprite->bitmap.get();
  }
  DrawCommand cmd;
  cmd.texture = texture;
  cmd.bitmap = bitmap;
  cmd.color = color;
  cmd.clip = s.clip;
  std::copy(src, src + 4, cmd.src);
  const ui::Affine2& m = s.toScreen;
  // Without rotation, skew or mirroring the result is still a rectangle, so four numbers describe
  // it and the off-screen test is simple.
  if (axisAligned(m)) {
    float x0 = m.a * r.x + m.tx, x1 = m.a * r.xMax() + m.tx;
    float yb = m.d * r.y + m.ty, yt = m.d * r.yMax() + m.ty;
    if (x1 < 0 || x0 > _screenW || yt < 0 || yb > _screenH) return;  // off screen
    if (bitmap && TextCache::isTextId(texture)) {
      // Text drawn at its own pixel size lands on whole pixels, so glyphs stay sharp.
      float dx = std::round(x0) - x0, dy = std::round(_screenH - yt) - (_screenH - yt);
      x0 += dx, x1 += dx, yt -= dy;
    }
    cmd.dst[0] = x0;
    cmd.dst[1] = _screenH - yt;
    cmd.dst[2] = x1 - x0;
    cmd.dst[3] = yt - yb;
    _out->commands.push_back(cmd);
    return;
  }
  // Vertices carry texture coordinates from 0 to 1, so source pixels are divided by the bitmap
  // size; the divisor 1 avoids dividing by zero when there is no bitmap.
  float bw = bitmap && !bitmap->empty() ? static_cast<float>(bitmap->width()) : 1.0f;
  float bh = bitmap && !bitmap->empty() ? static_cast<float>(bitmap->height()) : 1.0f;
  float u0 = src[0] / bw, u1 = (src[0] + src[2]) / bw, v0 = src[1] / bh, v1 = (src[1] + src[3]) / bh;
  auto vert = [&](float lx, float ly, float u, float v) {
    Vector2 p = m.apply({lx, ly});
    return DrawVertex{p.x, _screenH - p.y, u, v};
  };
  DrawVertex bl = vert(r.x, r.y, u0, v1), tl = vert(r.x, r.yMax(), u0, v0), tr = vert(r.xMax(), r.yMax(), u1, v0),
             br = vert(r.xMax(), r.y, u1, v1);
  cmd.quad = false;
  // Triangle commands share one vertex array, so the start index has to be read before the six
  // vertices are appended.
  cmd.firstVertex = static_cast<int>(_out->vertices.size());
  cmd.vertexCount = 6;
  _out->vertices.insert(_out->vertices.end(), {bl, tl, tr, bl, tr, br});
  _out->commands.push_back(cmd);
}

void CanvasRenderer::drawSprite(const Sprite& sp, const ui::Rect& r0, const State& s, Rgba color,
                                bool preserveAspect) {
  ui::Rect r = r0;
  const Bitmap& bm = *sp.bitmap;
  // Fits the bitmap inside the rectangle and centres it. A square bitmap in a 200 by 100 rectangle
  // has aspect 1 against 2, so the width becomes 100 and x moves by 50.
  if (preserveAspect && bm.width() > 0 && bm.height() > 0 && r.width > 0 && r.height > 0) {
    float aspect = static_cast<float>(bm.width()) / static_cast<float>(bm.height());
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  float src[4] = {0, 0, static_cast<float>(bm.width()), static_cast<float>(bm.height())};
  quad(r, src, &sp, 0, nullptr, color, s);
}

void CanvasRenderer::drawImage(const ui::Image& image, const State& s) {
  Rgba color = toRgba(image.drawColor(), s.alpha);
  if (color.a == 0) return;
  auto& registry = SpriteRegistry::instance();
  auto sp = registry.get(image.sprite().empty() ? std::string_view("white") : std::string_view(image.sprite()));
  if (const auto& m = image.material()) sp = registry.grayscale(sp, m->getFloat("_GrayScaleAmount", 0.0f));
  const Bitmap& bm = *sp->bitmap;
  const float W = static_cast<float>(bm.width()), H = static_cast<float>(bm.height());
  const ui::Rect& r = s.rect;
  using Type = ui::Image::Type;
  using Fill = ui::Image::FillMethod;

  if (image.type() == Type::Sliced && sp->border.any()) {
    float ppu = sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 1.0f;
    float L = sp->border.left / ppu, R = sp->border.right / ppu, T = sp->border.top / ppu, B = sp->border.bottom / ppu;
    // Borders wider than the rectangle shrink together, as the corners of a small pill.
    if (L + R > r.width && L + R > 0) {
      // With L = R = 20 in a width of 30, k is 0.75 and both become 15, leaving no middle column.
      // The source borders keep their size, so corners are squeezed, not cropped.
      float k = r.width / (L + R);
      L *= k, R *= k;
    }
    if (T + B > r.height && T + B > 0) {
      float k = r.height / (T + B);
      T *= k, B *= k;
    }
    const float xs[4] = {r.x, r.x + L, r.xMax() - R, r.xMax()};
    const float ys[4] = {r.y, r.y + B, r.yMax() - T, r.yMax()};  // bottom to top
    const float us[4] = {0, sp->border.left, W - sp->border.right, W};
    // ys climbs while bitmap rows descend, so a part's top row is vs[j + 1]. With H = 64, bottom
    // 10 and top 12, vs is 64, 54, 12, 0, and the bottom strip reads 10 rows from row 54.
    const float vs[4] = {H, H - sp->border.bottom, sp->border.top, 0};  // bitmap rows for ys
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !image.fillCenter()) continue;
        ui::Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        float src[4] = {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
        if (src[2] <= 0 || src[3] <= 0) continue;
        quad(part, src, sp.get(), 0, nullptr, color, s);
      }
    return;
  }

  if (image.type() == Type::Tiled && W > 0 && H > 0) {
    float ppu = sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 1.0f;
    float tw = W / ppu, th = H / ppu;
    int nx = static_cast<int>(std::ceil(r.width / tw)), ny = static_cast<int>(std::ceil(r.height / th));
    // Past 4096 tiles this branch is left and drawSprite() stretches one copy over the rectangle,
    // which bounds the commands one image can add.
    if (nx * ny <= 4096) {
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          // Tiles start at the bottom left, and the last column and row are cut rather than
          // squeezed: a width of 250 with 100-unit tiles gives 100, 100 and 50. A cut tile keeps
          // its bottom rows.
          float w = std::min(tw, r.width - i * tw), h = std::min(th, r.height - j * th);
          ui::Rect part{r.x + i * tw, r.y + j * th, w, h};
          float src[4] = {0, H - h * ppu, w * ppu, h * ppu};
          quad(part, src, sp.get(), 0, nullptr, color, s);
        }
      return;
    }
  }

  if (image.type() == Type::Filled) {
    float f = image.fillAmount();
    if (f <= 0.0f) return;
    if (image.fillMethod() == Fill::Horizontal || image.fillMethod() == Fill::Vertical) {
      ui::Rect part = r;
      float src[4] = {0, 0, W, H};
      if (image.fillMethod() == Fill::Horizontal) {
        // Rectangle and source shrink by the same share, so the picture is uncovered, not
        // squashed. At f = 0.25 with W = 64, origin 1 draws the right quarter from columns 48 to
        // 64.
        part.width = r.width * f;
        src[2] = W * f;
        if (image.fillOrigin() == 1) {
          part.x = r.xMax() - part.width;
          src[0] = W - src[2];
        }
      } else {
        part.height = r.height * f;
        src[3] = H * f;
        if (image.fillOrigin() == 1)
          part.y = r.yMax() - part.height;
        else
          src[1] = H - src[3];
      }
      quad(part, src, sp.get(), 0, nullptr, color, s);
      return;
    }
    // A full radial fill needs no fan and goes on to drawSprite(), where preserveAspect applies;
    // the fan uses the whole rectangle.
    if (f < 1.0f) {
      std::vector<Vector2> fan = radialFan(image);
      DrawCommand cmd;
      cmd.texture = sp->id;
      cmd.bitmap = sp->bitmap.get();
      cmd.color = color;
      cmd.clip = s.clip;
      cmd.quad = false;
      cmd.firstVertex = static_cast<int>(_out->vertices.size());
      auto vert = [&](Vector2 n) {
        Vector2 p = s.toScreen.apply({r.x + n.x * r.width, r.y + n.y * r.height});
        return DrawVertex{p.x, _screenH - p.y, n.x, 1.0f - n.y};
      };
      for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        _out->vertices.push_back(vert(fan[0]));
        _out->vertices.push_back(vert(fan[i]));
        _out->vertices.push_back(vert(fan[i + 1]));
      }
      cmd.vertexCount = static_cast<int>(_out->vertices.size()) - cmd.firstVertex;
      if (cmd.vertexCount > 0) _out->commands.push_back(cmd);
      return;
    }
  }
  drawSprite(*sp, r, s, color, image.preserveAspect());
}

void CanvasRenderer::drawText(const ui::Text& text, const State& s) {
  const ui::TextLayout& layout = text.layout();
  if (layout.pieces.empty()) return;
  const Color base = text.drawColor();
  const Color tint = text.tint();
  const float k = pixelScale(s.toScreen);
  if (k <= 0.0f) return;
  const ui::Rect& r = s.rect;
  for (const ui::TextPiece& piece : layout.pieces) {
    const ui::TextRun* run = piece.run < layout.runs.size() ? &layout.runs[piece.run] : nullptr;
    float left = r.x + piece.x, top = r.yMax() - piece.y;
    if (piece.sprite) {
      if (!run) continue;
      std::string name = run->spriteName;
      if (name.empty()) name = SpriteRegistry::instance().spriteAssetName(run->spriteAsset, run->spriteIndex);
      auto sp = SpriteRegistry::instance().get(name);
      // Inline sprites keep their own colours and take over just the fading: renderer, tint and
      // group alpha.
      Rgba white = toRgba(Color{1, 1, 1, text.rendererAlpha() * tint.a}, s.alpha);
      drawSprite(*sp, ui::Rect{left, top - piece.height, piece.width, piece.height}, s, white, true);
      continue;
    }
    if (piece.text.empty()) continue;
    Color c = base;
    // A run's colour replaces the base colour, so tint and renderer alpha have to be applied to it
    // here.
    if (run && run->color)
      c = Color{run->color->r / 255.0f * tint.r, run->color->g / 255.0f * tint.g, run->color->b / 255.0f * tint.b,
                run->color->a / 255.0f * tint.a * text.rendererAlpha()};
    Rgba color = toRgba(c, s.alpha);
    if (color.a == 0) continue;
    // Glyphs are requested at screen size and the quad is scaled back to local units. With size 20
    // and k = 1.5, px is 30, a bitmap 90 pixels wide spans 60 units, and the transform makes that
    // 90 pixels again.
    int px = std::max(1, static_cast<int>(std::lround(piece.face.size * k)));
    const TextCache::Entry& e = _texts.get(piece.text, piece.face.font, px, piece.face.bold, piece.face.italic);
    if (!e.bitmap || e.bitmap->empty()) continue;
    float unitsPerPixel = piece.face.size / static_cast<float>(px);
    float w = e.bitmap->width() * unitsPerPixel, h = e.bitmap->height() * unitsPerPixel;
    float src[4] = {0, 0, static_cast<float>(e.bitmap->width()), static_cast<float>(e.bitmap->height())};
    quad(ui::Rect{left, top - h, w, h}, src, nullptr, e.id, e.bitmap.get(), color, s);
    if (run && run->underline) {
      auto white = SpriteRegistry::instance().get("white");
      // At least one screen pixel thick: size 20 gives 1.2 units, but at k = 0.5 a pixel is 2
      // units, so 2 wins.
      float thick = std::max(1.0f / k, piece.face.size * 0.06f);
      float full[4] = {0, 0, static_cast<float>(white->bitmap->width()), static_cast<float>(white->bitmap->height())};
      quad(ui::Rect{left, top - piece.height * 0.86f, piece.width, thick}, full, white.get(), 0, nullptr, color, s);
    }
  }
}

void CanvasRenderer::drawParticles(const ui::ParticleSystem& system, const State& s) {
  if (system.particles().empty()) return;
  auto sp = SpriteRegistry::instance().get(system.sprite.empty() ? std::string_view("soft_dot")
                                                                 : std::string_view(system.sprite));
  const Bitmap& bm = *sp->bitmap;
  const float src[4] = {0, 0, static_cast<float>(bm.width()), static_cast<float>(bm.height())};
  // World-space particles are already in screen pixels.
  const ui::Affine2 base = system.simulationSpace == ui::ParticleSystem::SimulationSpace::World ? ui::Affine2{}
                                                                                                 : s.toScreen;
  State ps = s;
  for (const ui::Particle& p : system.particles()) {
    Rgba color = toRgba(p.color, s.alpha);
    if (color.a == 0 || p.size <= 0.0f) continue;
    float a = p.rotation * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
    // The quad is centred on the origin, so rotating before translating to the particle's position
    // turns it about its own middle; base is applied last.
    ps.toScreen = base * ui::Affine2{c, sn, -sn, c, p.position.x, p.position.y};
    quad(ui::Rect{-p.size / 2, -p.size / 2, p.size, p.size}, src, sp.get(), 0, nullptr, color, ps);
  }
}

}  // namespace engine::render
