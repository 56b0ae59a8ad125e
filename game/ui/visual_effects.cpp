/*
 * Blurs pictures on the CPU and drives three small animations. getBlurredTexture() looks in the
 * cache first; on a miss blur() runs a chain of blit() passes, each feeding its bitmap to the
 * next, and blit() reads its source through the bilinear sample(). Sheen() does nothing until
 * awake() has made the material it moves. The sheen and the delayed start run as tweens on their
 * own object, while RotateZ steps in update().
 */
#include "game/ui/visual_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::render::Bitmap;
using engine::render::Rgba;

// ---- BlurHelper --------------------------------------------------------------------------------

namespace {
BlurHelper* g_blur = nullptr;

// Floats, so the weighted sums keep their fractions until byte() rounds them once at the end.
struct Px {
  float r = 0, g = 0, b = 0, a = 0;
};

// Bilinear sample at a point in texel units (texel centres at +0.5), clamped at the edges.
Px sample(const Bitmap& src, float x, float y) {
  // Needs a source of at least 1 x 1, which blit() checks. In a picture two texels wide, x = 1.0
  // gives fx = 0.5, so x0 = 0, x1 = 1 and tx = 0.5: an even mix.
  const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(src.width() - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(src.height() - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int px, int py) {
    Rgba c = src.at(px, py);
    return Px{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
  };
  Px a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
  auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
  return {mix(mix(a.r, b.r, tx), mix(c.r, d.r, tx), ty), mix(mix(a.g, b.g, tx), mix(c.g, d.g, tx), ty),
          mix(mix(a.b, b.b, tx), mix(c.b, d.b, tx), ty), mix(mix(a.a, b.a, tx), mix(c.a, d.a, tx), ty)};
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

BlurHelper* BlurHelper::instance() { return g_blur; }

void BlurHelper::awake() { g_blur = this; }

void BlurHelper::onDestroy() {
  // An older helper going away must not unregister a newer one that woke after it.
  if (g_blur == this) g_blur = nullptr;
}

Bitmap BlurHelper::blit(const Bitmap& source, int width, int height, float amount, bool box) {
  width = std::max(1, width);
  height = std::max(1, height);
  Bitmap out(width, height);
  if (source.empty()) return out;
  // Source texels per target pixel. Halving 480 to 240 gives sx = 2, so target pixel 0 is centred
  // at 0.5 * 2 = 1.0, between the first two texels.
  const float sx = static_cast<float>(source.width()) / static_cast<float>(width);
  const float sy = static_cast<float>(source.height()) / static_cast<float>(height);
  // Each row sums to 1, so the nine products do too and the picture keeps its brightness; the
  // Gaussian centre weighs 0.5 * 0.5 = 0.25, a corner 0.0625.
  static constexpr float kGauss[3] = {0.25f, 0.5f, 0.25f};
  static constexpr float kBox[3] = {1.0f / 3, 1.0f / 3, 1.0f / 3};
  const float* w = box ? kBox : kGauss;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float cx = (static_cast<float>(x) + 0.5f) * sx, cy = (static_cast<float>(y) + 0.5f) * sy;
      Px acc;
      if (amount <= 0.0f) {
        acc = sample(source, cx, cy);
      } else {
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i) {
            const float k = w[i + 1] * w[j + 1];
            // The taps are spaced in target pixels: with sx = 2 and amount 1 they fall 2 texels
            // either side of cx.
            Px p = sample(source, cx + static_cast<float>(i) * amount * sx, cy + static_cast<float>(j) * amount * sy);
            acc.r += p.r * k;
            acc.g += p.g * k;
            acc.b += p.b * k;
            acc.a += p.a * k;
          }
      }
      out.set(x, y, Rgba{byte(acc.r), byte(acc.g), byte(acc.b), byte(acc.a)});
    }
  }
  return out;
}

Bitmap BlurHelper::blur(const Bitmap& source) {
  _lastChain.clear();
  _lastChain.emplace_back(source.width(), source.height());
  const int outW = std::max(1, _outputWidth), outH = std::max(1, _outputHeight);
  if (_blurAmount <= 0.0f) {
    _lastChain.emplace_back(outW, outH);
    return blit(source, outW, outH, 0.0f, false);
  }
  // Down through smaller targets and back up: each pass spreads the kernel over more of the
  // picture at a low cost.
  static const std::vector<std::vector<int>> kChains = {
      {2}, {4, 2}, {8, 16, 4}, {4, 8, 16, 4}, {4, 8, 16, 8, 4},
  };
  // Three passes pick {8, 16, 4}: at 1920 x 1080 that is 240 x 135, 120 x 67 (67.5 cut down) and
  // 480 x 270, before the last blit to the output size.
  const auto& chain = kChains[static_cast<std::size_t>(std::clamp(_passes, 1, 5) - 1)];
  Bitmap current = blit(source, std::max(1, _screenWidth / chain[0]), std::max(1, _screenHeight / chain[0]),
                        _blurAmount, _kernal);
  _lastChain.emplace_back(current.width(), current.height());
  for (std::size_t i = 1; i < chain.size(); ++i) {
    current = blit(current, std::max(1, _screenWidth / chain[i]), std::max(1, _screenHeight / chain[i]), _blurAmount,
                   _kernal);
    _lastChain.emplace_back(current.width(), current.height());
  }
  _lastChain.emplace_back(outW, outH);
  return blit(current, outW, outH, _blurAmount, _kernal);
}

std::shared_ptr<const Bitmap> BlurHelper::getBlurredTexture(const std::shared_ptr<const Bitmap>& texture) {
  if (!texture) return nullptr;
  // The pass count is clamped as in blur(), so 5 and 9 share one entry.
  const Key key{texture.get(), _blurAmount, std::clamp(_passes, 1, 5), _kernal, _outputWidth, _outputHeight};
  if (auto it = _cache.find(key); it != _cache.end()) {
    // The key's address is only the same picture while that picture lives.
    if (!it->second.first.expired()) return it->second.second;
    _cache.erase(it);
  }
  auto result = std::make_shared<const Bitmap>(blur(*texture));
  // The source is held weakly, so caching does not keep it alive; the result stays until
  // clearCache() or until a lookup at its key finds the source gone.
  _cache[key] = {texture, result};
  return result;
}

// ---- SheenAnimator -----------------------------------------------------------------------------

void SheenAnimator::awake() {
  if (!_sheenImage) _sheenImage = gameObject()->getComponent<engine::ui::Image>();
  if (!_sheenImage) return;
  // Its own copy: a sweep must not move the shine of every image sharing the material.
  const auto& shared = _sheenImage->material();
  _material = shared ? std::make_shared<engine::ui::Material>(*shared) : std::make_shared<engine::ui::Material>("Sheen");
  _sheenImage->setMaterial(_material);
}

void SheenAnimator::Sheen() {
  if (!_material) return;
  // Weak, so a running sweep neither keeps the material alive nor writes to one that is gone.
  std::weak_ptr<engine::ui::Material> material = _material;
  engine::Tween::value(gameObject(), -2.0f, 2.0f, SheenTime, [material](float v) {
    if (auto m = material.lock()) m->setFloat(kPositionProperty, v);
  }).setEase(engine::Ease::OutQuad);
}

// ---- RandomStartAnim and RotateZ ---------------------------------------------------------------

void RandomStartAnim::playRandom() {
  if (!_animator || _animNames.empty()) return;
  const float delay = engine::Random::range(0.0f, _startDelayMaxx);
  const int count = static_cast<int>(_animNames.size());
  const std::string name = _animNames[static_cast<std::size_t>(engine::Random::range(0, count - 1))];
  // The lambda gets its own handle and name, so it never touches this component; with gameObject()
  // as owner the call goes away with that object.
  engine::Handle<engine::ui::Animator> animator = _animator;
  Utils::leanSetTimeout(delay, [animator, name] {
    if (animator) animator->play(name);
  }, gameObject());
}

void RotateZ::update() {
  auto& rt = rectTransform();
  rt.setLocalRotation(rt.localRotation() + speed);
}

}  // namespace com::ostrevan::ui
