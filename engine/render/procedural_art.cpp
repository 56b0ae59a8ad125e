/*
 * Draws shapes on the CPU by measuring, at each pixel centre, the signed distance to an outline
 * (negative inside, in pixels) and turning it into edge coverage. paint() blends a flat or
 * per-pixel colour by that coverage over what the bitmap already holds, so icons are built back to
 * front and the order of paint calls decides what shows. Distances combine by min for a union, max
 * for an intersection, max with a negated distance for a cut-out, and fabs minus a half width for
 * an outline. Panels, plain vertical gradients and soft dots write their pixels directly instead.
 * Nothing is kept between calls.
 */
#include "engine/render/procedural_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

struct P {
  float x = 0, y = 0;
};

float len(float x, float y) { return std::sqrt(x * x + y * y); }

/// Signed distance to a rounded rectangle given by its centre and half size.
float sdRoundRect(P p, P c, float hw, float hh, float r) {
  // A radius beyond the smaller half size would turn the box below inside out. A 20 x 10 box with
  // radius 24 gets radius 5 and becomes a pill.
  r = std::min({r, hw, hh});
  float qx = std::fabs(p.x - c.x) - (hw - r);
  float qy = std::fabs(p.y - c.y) - (hh - r);
  // The box is shrunk by r and the distance then lowered by r, which rounds the corners. The first
  // term counts outside the shrunk box, the second inside it. For hw 10, hh 5, r 2 the centre has
  // qx -8 and qy -3, giving 0 - 3 - 2 = -5, the depth below the nearest side.
  return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdCircle(P p, P c, float r) { return len(p.x - c.x, p.y - c.y) - r; }

float sdSegment(P p, P a, P b) {
  float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
  // h is how far along a-b the nearest point lies; clamping it to the ends gives the segment round
  // caps. The two ends must differ, as their squared distance is the divisor.
  float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
  return len(pax - bax * h, pay - bay * h);
}

/// Signed distance to a simple polygon (even-odd inside test).
float sdPolygon(P p, const std::vector<P>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included and callers need not
  // repeat the first point. With no points the loop is skipped and the huge distance paints
  // nothing.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, sdSegment(p, v[j], v[i]));
    // An edge counts only when its ends lie on different sides of the pixel's row. That skips
    // horizontal edges, so the division is never by zero, and a vertex exactly on the row is not
    // counted twice where the outline passes through it.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// A ramp one pixel wide centred on the outline: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. It
// needs distances in pixels, so a scaled distance must be scaled back first.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
// Eases from 0 at a to 1 at b, flat at both ends; a and b must differ. A quarter of the way gives
// 0.0625 * 2.5, about 0.16.
float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// Composites a shape given by its distance function, coloured per pixel.
template <class Sdf, class Col>
void paint(Bitmap& bm, Sdf sdf, Col col) {
  // The distance is evaluated for the whole bitmap however small the shape is, but the colour only
  // where there is coverage.
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x) {
      P p{x + 0.5f, y + 0.5f};
      float c = coverage(sdf(p));
      if (c > 0.0f) bm.blend(x, y, col(p), c);
    }
}
template <class Sdf>
void paint(Bitmap& bm, Sdf sdf, Rgba color) {
  paint(bm, sdf, [color](P) { return color; });
}

std::vector<P> starPoints(P c, float outer, float inner) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    // Starts at -90 degrees, which is straight up because y grows downwards, and steps by 36
    // degrees. Even steps are the tips, odd ones the notches between them.
    float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

/// Premultiplied colour for the panel's layered fill.
struct Pm {
  // All four are in 0..1, with r, g and b already multiplied by a. Mixing in this form keeps the
  // colour of a nearly transparent layer from tinting the result.
  float r = 0, g = 0, b = 0, a = 0;
  static Pm of(Rgba c) {
    float a = c.a / 255.0f;
    return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
  }
  Pm lerp(Pm o, float t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t}; }
  Rgba straight(float cov) const {
    // Coverage scales only the alpha; the colour is divided by the uncovered a to undo the
    // premultiplication. With r 0.25, a 0.5 and cov 0.5, red becomes 128 and alpha 64. The early
    // return also keeps a zero a out of the division.
    float oa = a * cov;
    if (oa <= 0.0f) return {};
    auto ch = [&](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v / a * 255.0f), 0L, 255L)); };
    return {ch(r), ch(g), ch(b), static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L))};
  }
};

}  // namespace

Bitmap ProceduralArt::panel(int width, int height, const PanelStyle& s) {
  Bitmap bm(width, height);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float bw = std::max(0.0f, s.borderWidth);
  float edge = std::max(0.0f, s.bottomEdge);
  P outerC{w / 2, h / 2};
  float innerR = std::max(0.0f, s.radius - bw);
  // The face ends above both the border and the edge band. For height 100, border 2 and edge 6 it
  // runs from 2 to 92, so its centre is at 47 and its half height 45.
  float faceBottom = h - bw - edge;
  P faceC{w / 2, (bw + faceBottom) / 2};
  // Without a border this ground colour never shows, since ci is then 1 and the next layer
  // replaces it fully.
  Pm border = Pm::of(bw > 0 ? s.border : s.top);
  Pm edgePm = Pm::of(s.bottomEdgeColor);
  for (int y = 0; y < height; ++y) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour.
    float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0.0f;
    Pm fill = Pm::of(mix(s.top, s.bottom, t));
    for (int x = 0; x < width; ++x) {
      P p{x + 0.5f, y + 0.5f};
      float co = coverage(sdRoundRect(p, outerC, w / 2, h / 2, s.radius));
      if (co <= 0.0f) continue;
      Pm c = border;
      // The inner outline is inset by the border width and its radius reduced by the same amount,
      // which keeps the border evenly wide around the corners.
      float ci = bw > 0 ? coverage(sdRoundRect(p, outerC, w / 2 - bw, h / 2 - bw, innerR)) : 1.0f;
      if (edge > 0) {
        // The band colour fills the whole inner shape first and the shorter face goes over it, so
        // the band shows only where the face stops short.
        c = c.lerp(edgePm, ci);
        float cf = coverage(sdRoundRect(p, faceC, w / 2 - bw, (faceBottom - bw) / 2, innerR));
        c = c.lerp(fill, cf);
      } else {
        c = c.lerp(fill, ci);
      }
      // The layers are already mixed, so outer coverage is applied once, as alpha, and the pixel
      // is set rather than blended.
      bm.set(x, y, c.straight(co));
    }
  }
  return bm;
}

Bitmap ProceduralArt::verticalGradient(int width, int height, Rgba top, Rgba bottom) {
  Bitmap bm(width, height);
  for (int y = 0; y < height; ++y) {
    Rgba c = mix(top, bottom, height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f);
    for (int x = 0; x < width; ++x) bm.set(x, y, c);
  }
  return bm;
}

Bitmap ProceduralArt::horizontalGradient(int width, int height, Rgba left, Rgba right, float radius,
                                         bool roundBottom) {
  Bitmap bm(width, height);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // For a 100 x 40 band with radius 10 the shape is 50 high, so its lower corners begin at y 40,
  // just past the last row.
  float ext = roundBottom ? 0.0f : radius;  // the shape runs on below the bitmap's bottom edge
  paint(
      bm, [&](P p) { return sdRoundRect(p, {w / 2, (h + ext) / 2}, w / 2, (h + ext) / 2, radius); },
      [&](P p) { return mix(left, right, w > 1 ? p.x / w : 0.0f); });
  return bm;
}

Bitmap ProceduralArt::circle(int diameter, Rgba fill) {
  Bitmap bm(diameter, diameter);
  float r = diameter / 2.0f;
  // The half pixel inset leaves room for the soft edge: coverage reaches 0 exactly at the bitmap's
  // border instead of being cut off there.
  paint(bm, [&](P p) { return sdCircle(p, {r, r}, r - 0.5f); }, fill);
  return bm;
}

Bitmap ProceduralArt::ring(int diameter, float thickness, Rgba color) {
  Bitmap bm(diameter, diameter);
  float r = diameter / 2.0f;
  // The radius of the stroke's centre line. For diameter 40 and thickness 4 it is 17.5, so the
  // ring covers radii 15.5 to 19.5.
  float mid = r - 0.5f - thickness / 2;
  paint(bm, [&](P p) { return std::fabs(sdCircle(p, {r, r}, mid)) - thickness / 2; }, color);
  return bm;
}

Bitmap ProceduralArt::softDot(int diameter) {
  Bitmap bm(diameter, diameter);
  float r = diameter / 2.0f;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      float d = len(x + 0.5f - r, y + 0.5f - r) / r;
      // Squaring below makes the fade steeper near the centre: halfway out the alpha is 64, not
      // 128.
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      bm.set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255.0f))});
    }
  return bm;
}

void ProceduralArt::blurAlpha(Bitmap& bm, int radius) {
  if (radius <= 0 || bm.empty()) return;
  int w = bm.width(), h = bm.height();
  std::vector<float> a(static_cast<std::size_t>(w) * h), tmp(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y) * w + x] = bm.at(x, y).a;
  auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) {
        i = std::clamp(i, 0, n - 1);
        return horizontal ? static_cast<std::size_t>(l) * w + i : static_cast<std::size_t>(i) * w + l;
      };
      // Outside the bitmap counts as transparent so shadows fade out at the borders.
      auto val = [&](int i) { return (i < 0 || i >= n) ? 0.0f : src[idx(i)]; };
      float sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += val(i);
      for (int i = 0; i < n; ++i) {
        dst[idx(i)] = sum * norm;
        sum += val(i + radius + 1) - val(i - radius);
      }
    }
  };
  // Each round goes across into tmp and down back into a, so the result ends in a. Three rounds
  // spread alpha by up to three times the radius.
  for (int k = 0; k < 3; ++k) {
    pass(a, tmp, true);
    pass(tmp, a, false);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = bm.at(x, y);
      c.a = static_cast<std::uint8_t>(std::clamp(std::lround(a[static_cast<std::size_t>(y) * w + x]), 0L, 255L));
      bm.set(x, y, c);
    }
}

Bitmap ProceduralArt::softShadow(int width, int height, float radius, float blur, float opacity) {
  int b = static_cast<int>(std::ceil(std::max(0.0f, blur)));
  // The margin must be black as well as clear: blurAlpha() moves only alpha, so margin pixels keep
  // this colour when the shadow spreads over them.
  Bitmap bm(width + 2 * b, height + 2 * b, Rgba{0, 0, 0, 0});
  float w = static_cast<float>(width), h = static_cast<float>(height);
  Rgba black{0, 0, 0, static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f)};
  paint(bm, [&](P p) { return sdRoundRect(p, {b + w / 2, b + h / 2}, w / 2, h / 2, radius); }, black);
  // Three passes of a third of the margin just fill it: blur 12 gives b 12 and radius 4, reaching
  // 12 pixels.
  blurAlpha(bm, std::max(1, b / 3));
  return bm;
}

Rgba ProceduralArt::ballColor(char letter) {
  switch (letter) {
    case 'B': return palette::ballB;
    case 'I': return palette::ballI;
    case 'N': return palette::ballN;
    case 'G': return palette::ballG;
    case 'O': return palette::ballO;
    default: return Rgba::hex(0xFFFFFF);
  }
}

char ProceduralArt::ballLetter(int number) {
  // Keeps the index below within 0..4: 15 gives 0 and 16 gives 1, while 75 gives 4. ballColor()
  // maps the '?' to white.
  if (number < 1 || number > 75) return '?';
  return "BINGO"[(number - 1) / 15];
}

Bitmap ProceduralArt::ball(int diameter, char letter, const Bitmap* label) {
  Bitmap bm(diameter, diameter);
  float R = diameter / 2.0f - 0.5f;
  P c{diameter / 2.0f, diameter / 2.0f};
  Rgba base = ballColor(letter);
  Rgba white = Rgba::hex(0xFFFFFF), black = Rgba::hex(0x000000);
  P hc{c.x - 0.35f * R, c.y - 0.42f * R};
  paint(bm, [&](P p) { return sdCircle(p, c, R); }, [&](P p) {
    // The highlight is strongest up and left of the centre and falls to nothing 1.1 R away from
    // there.
    float hl = std::max(0.0f, 1.0f - len(p.x - hc.x, p.y - hc.y) / (1.1f * R));
    Rgba col = mix(base, white, 0.6f * hl * hl);
    // Darkening starts at 55% of the radius. At the rim rn is 1, smoothstep gives 0.97 and the
    // colour goes about 31% of the way to black.
    float rn = len(p.x - c.x, p.y - c.y) / R;
    return mix(col, black, 0.32f * smoothstep(0.55f, 1.05f, rn));
  });
  // A glossy spot near the top.
  paint(bm, [&](P p) {
    // Dividing by the two factors turns an ellipse with half axes 0.42 R and 0.13 R into a circle
    // of radius R. Multiplying by 0.13 afterwards brings the distance back to pixels along the
    // short axis; at the left and right ends it is only approximate.
    float ex = (p.x - (c.x - 0.05f * R)) / 0.42f, ey = (p.y - (c.y - 0.78f * R)) / 0.13f;
    return (len(ex, ey) - R) * 0.13f;
  }, white.withAlpha(90));
  // White face with a thin shaded rim, lightly graded downwards.
  float inner = 0.6f * R;
  // This larger disc has to come before the white face, which leaves just its outer band visible.
  paint(bm, [&](P p) { return sdCircle(p, c, inner + std::max(1.0f, 0.05f * R)); }, mix(base, black, 0.25f).withAlpha(150));
  paint(bm, [&](P p) { return sdCircle(p, c, inner); },
        [&](P p) { return mix(white, Rgba::hex(0xE4E4EA), smoothstep(c.y - inner, c.y + inner, p.y) * 0.7f); });
  if (label && !label->empty()) {
    // Shrink-to-fit the label into the face by sampling (labels are drawn at the right size
    // by the registry; this only guards against a wide one).
    Rgba ink = ballNeedsDarkText(letter) ? palette::textOnLight : mix(base, black, 0.1f);
    float maxW = inner * 1.7f;
    // Capped at 1, so a small label is never enlarged. With inner 30 the limit is 51, and a label
    // 102 wide is drawn at half size.
    float scale = std::min(1.0f, maxW / static_cast<float>(label->width()));
    int lw = static_cast<int>(label->width() * scale), lh = static_cast<int>(label->height() * scale);
    int ox = static_cast<int>(std::lround(c.x - lw / 2.0f)), oy = static_cast<int>(std::lround(c.y - lh / 2.0f));
    for (int y = 0; y < lh; ++y)
      for (int x = 0; x < lw; ++x) {
        Rgba s = label->at(static_cast<int>(x / scale), static_cast<int>(y / scale));
        // Only the label's alpha is used, as the strength of the ink; its own colours are ignored.
        if (s.a) bm.blend(ox + x, oy + y, ink, s.a / 255.0f);
      }
  }
  return bm;
}

Bitmap ProceduralArt::cardSquare(int size, bool daubed) {
  PanelStyle s;
  s.top = Rgba::hex(0xFFFFFF);
  s.bottom = Rgba::hex(0xF6F1FD);
  // The minimums keep small squares legible: size 100 gets radius 14 and border 3, size 20 gets 4
  // and 1.
  s.radius = std::max(4.0f, size * 0.14f);
  s.borderWidth = std::max(1.0f, size * 0.03f);
  s.border = palette::panelBorder;
  Bitmap bm = panel(size, size, s);
  if (daubed) {
    float r = size / 2.0f;
    paint(bm, [&](P p) { return sdCircle(p, {r, r}, size * 0.4f); }, palette::headerRight.withAlpha(200));
    paint(bm, [&](P p) { return std::fabs(sdCircle(p, {r, r}, size * 0.4f)) - size * 0.02f; },
          Rgba::hex(0xB0057A, 220));
  }
  return bm;
}

Bitmap ProceduralArt::star(int size, Rgba fill) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size);
  // The centre sits a little below the middle because the lower tips reach down only cos 36°,
  // about 0.81, of the radius, while the top tip reaches up all of it.
  auto pts = starPoints({s / 2, s * 0.54f}, s * 0.5f - 0.5f, s * 0.22f);
  paint(bm, [&](P p) { return sdPolygon(p, pts); }, fill);
  return bm;
}

Bitmap ProceduralArt::coinIcon(int size) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size), R = s / 2 - 0.5f;
  P c{s / 2, s / 2};
  paint(bm, [&](P p) { return sdCircle(p, c, R); }, palette::coinRim);
  paint(bm, [&](P p) { return sdCircle(p, c, R * 0.84f); }, [&](P p) {
    return mix(Rgba::hex(0xFFD54F), palette::coin, smoothstep(c.y - R, c.y + R, p.y));
  });
  // The half width is at least 0.5, so the engraved ring stays a full pixel wide on icons below
  // about 42 pixels.
  paint(bm, [&](P p) { return std::fabs(sdCircle(p, c, R * 0.7f)) - std::max(0.5f, s * 0.012f); },
        Rgba::hex(0xE0A000, 200));
  auto pts = starPoints({c.x, c.y + R * 0.04f}, R * 0.52f, R * 0.23f);
  paint(bm, [&](P p) { return sdPolygon(p, pts); }, Rgba::hex(0xD99A00));
  return bm;
}

Bitmap ProceduralArt::ticketIcon(int size) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size);
  P c{s / 2, s / 2};
  float hw = s * 0.46f, hh = s * 0.28f, notch = s * 0.09f;
  auto body = [&](P p) {
    float d = sdRoundRect(p, c, hw, hh, s * 0.06f);
    // The circles are centred on the left and right sides, so each bites a half round notch out of
    // the body.
    d = std::max(d, -sdCircle(p, {c.x - hw, c.y}, notch));
    return std::max(d, -sdCircle(p, {c.x + hw, c.y}, notch));
  };
  paint(bm, body, [&](P p) { return mix(Rgba::hex(0xFF8A65), palette::ticket, smoothstep(c.y - hh, c.y + hh, p.y)); });
  // The perforation between stub and body.
  float px = c.x - hw * 0.42f;
  for (int i = 0; i < 5; ++i) {
    // Dashes are 0.2 hh tall at a pitch of 0.4 hh, which leaves gaps as long as the dashes,
    // centred on c.y.
    float y0 = c.y - hh * 0.8f + i * hh * 0.4f;
    paint(bm, [&](P p) { return sdRoundRect(p, {px, y0}, s * 0.012f + 0.3f, hh * 0.1f, 1.0f); }, Rgba::hex(0xFFCCBC));
  }
  auto pts = starPoints({c.x + hw * 0.3f, c.y + s * 0.01f}, hh * 0.62f, hh * 0.27f);
  paint(bm, [&](P p) { return sdPolygon(p, pts); }, Rgba::hex(0xFFF3E0));
  return bm;
}

Bitmap ProceduralArt::powerupIcon(int size) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size);
  std::vector<P> bolt;
  // Corners in outline order, as fractions of the size with y down. Reordering them would make the
  // outline cross itself.
  for (auto [x, y] : std::array<std::pair<float, float>, 7>{
           {{0.60f, 0.03f}, {0.18f, 0.56f}, {0.45f, 0.56f}, {0.36f, 0.97f}, {0.84f, 0.40f}, {0.56f, 0.40f}, {0.70f, 0.03f}}})
    bolt.push_back({x * s, y * s});
  float outline = std::max(1.0f, s * 0.035f);
  // Subtracting from a distance grows the shape, so this wider copy goes first and remains as a
  // border around the fill.
  paint(bm, [&](P p) { return sdPolygon(p, bolt) - outline; }, Rgba::hex(0x0277BD));
  paint(bm, [&](P p) { return sdPolygon(p, bolt); },
        [&](P p) { return mix(Rgba::hex(0x81D4FA), palette::powerup, smoothstep(0.0f, s * 0.6f, p.y)); });
  return bm;
}

Bitmap ProceduralArt::keyIcon(int size) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size);
  P c{s / 2, s / 2};
  float ca = std::cos(-kPi / 4), sa = std::sin(-kPi / 4);
  auto local = [&](P p) {  // into the key's own frame: u along the shaft, v across
    float dx = p.x - c.x, dy = p.y - c.y;
    // A plain rotation, so distances stay in pixels. An offset of (10, 10) becomes u 14.1, v 0:
    // the shaft points to the lower right and the head lies at the upper left.
    return P{dx * ca - dy * sa, dx * sa + dy * ca};
  };
  auto shape = [&](P p) {
    P q = local(p);
    float head = std::max(sdCircle(q, {-0.22f * s, 0}, 0.2f * s), -sdCircle(q, {-0.24f * s, 0}, 0.075f * s));
    float shaft = sdRoundRect(q, {0.1f * s, 0}, 0.26f * s, 0.055f * s, 0.02f * s);
    float t1 = sdRoundRect(q, {0.26f * s, 0.09f * s}, 0.04f * s, 0.07f * s, 0.01f * s);
    float t2 = sdRoundRect(q, {0.14f * s, 0.075f * s}, 0.035f * s, 0.055f * s, 0.01f * s);
    // The parts overlap one another and min joins them into one distance, so the outline below
    // runs around the whole key, not around each part.
    return std::min({head, shaft, t1, t2});
  };
  paint(bm, [&](P p) { return shape(p) - std::max(0.8f, s * 0.02f); }, Rgba::hex(0x6A1B9A));
  paint(bm, shape, [&](P p) { return mix(Rgba::hex(0xCE93D8), palette::key, smoothstep(0, s, p.y)); });
  return bm;
}

Bitmap ProceduralArt::chestIcon(int size) {
  Bitmap bm(size, size);
  float s = static_cast<float>(size);
  Rgba dark = Rgba::hex(0x4E2A0E), wood = Rgba::hex(0x8D5524), lidWood = Rgba::hex(0xA86A32);
  auto body = [&](P p) { return sdRoundRect(p, {0.5f * s, 0.68f * s}, 0.42f * s, 0.22f * s, 0.05f * s); };
  auto lid = [&](P p) {
    float d = sdRoundRect(p, {0.5f * s, 0.36f * s}, 0.42f * s, 0.2f * s, 0.16f * s);
    // Intersecting with the half plane above 0.48 s cuts the rounded lid flat where it meets the
    // body.
    return std::max(d, p.y - 0.48f * s);
  };
  float outline = std::max(1.0f, s * 0.03f);
  // Growing the union gives one outline around the whole chest; the seam is drawn separately,
  // after both fills.
  paint(bm, [&](P p) { return std::min(body(p), lid(p)) - outline; }, dark);
  paint(bm, body, wood);
  paint(bm, lid, [&](P p) { return mix(Rgba::hex(0xC28A50), lidWood, smoothstep(0.16f * s, 0.48f * s, p.y)); });
  paint(bm, [&](P p) { return sdRoundRect(p, {0.5f * s, 0.48f * s}, 0.42f * s, 0.025f * s, 0); }, dark);
  // Each band is a strip 0.09 s wide intersected with the chest's silhouette, so it follows the
  // rounded lid. The lock plate comes later to sit over the seam.
  for (float bx : {0.25f, 0.75f})
    paint(bm, [&](P p) { return std::max(std::min(body(p), lid(p)), std::fabs(p.x - bx * s) - 0.045f * s); },
          palette::vipGold);
  paint(bm, [&](P p) { return sdRoundRect(p, {0.5f * s, 0.52f * s}, 0.08f * s, 0.1f * s, 0.02f * s); }, palette::vipGold);
  paint(bm, [&](P p) { return sdCircle(p, {0.5f * s, 0.5f * s}, 0.025f * s); }, dark);
  paint(bm, [&](P p) { return sdRoundRect(p, {0.5f * s, 0.56f * s}, 0.012f * s, 0.03f * s, 0); }, dark);
  return bm;
}

Bitmap ProceduralArt::placeholder(int size) {
  PanelStyle st;
  st.top = st.bottom = Rgba::hex(0xBDBDBD);
  st.radius = size * 0.12f;
  st.borderWidth = std::max(1.0f, size * 0.04f);
  st.border = Rgba::hex(0x8E8E8E);
  Bitmap bm = panel(size, size, st);
  // t is half the stroke width; taking it off the segment's distance gives strokes with round
  // ends.
  float s = static_cast<float>(size), t = std::max(0.8f, s * 0.03f);
  paint(bm, [&](P p) { return sdSegment(p, {s * 0.25f, s * 0.25f}, {s * 0.75f, s * 0.75f}) - t; }, Rgba::hex(0x8E8E8E));
  paint(bm, [&](P p) { return sdSegment(p, {s * 0.75f, s * 0.25f}, {s * 0.25f, s * 0.75f}) - t; }, Rgba::hex(0x8E8E8E));
  return bm;
}

}  // namespace engine::render
