#pragma once
// Small visual effects:
//   BlurHelper       a blurred copy of a picture (the blurred room and event backgrounds),
//                    on the CPU: a chain of down- and up-sampling passes, each through a 3 x 3
//                    Gaussian or box kernel; results are cached by picture and settings.
//   SheenAnimator    sweeps a shine across an image (its material's sheen position).
//   RandomStartAnim  starts one of several animations after a random delay.
//   RotateZ          turns an object a fixed number of degrees every frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/bitmap.h"

namespace engine::ui {
class Animator;
class Image;
class Material;
}  // namespace engine::ui

namespace com::ostrevan::ui {

class BlurHelper : public engine::Component {
 public:
  static constexpr const char* KERNAL_KEYWORD = "KERNEL";
  static constexpr const char* BLUR_AMOUNT = "_BlurAmount";

  /// The last helper that woke.
  static BlurHelper* instance();

  /// How far apart the kernel's taps lie, in texels of the pass's source; 0 or less copies.
  float _blurAmount = 1.0f;
  /// 1 to 5: how many sampling passes (more passes blur more).
  int _passes = 3;
  /// Set: the box kernel (the "KERNEL" keyword off); unset: the Gaussian one.
  bool _kernal = false;
  /// Every blurred picture has this size.
  int _outputWidth = 480;
  int _outputHeight = 270;
  /// The intermediate sizes are this size divided by 2, 4, 8 and 16.
  int _screenWidth = 1920;
  int _screenHeight = 1080;

  /// The source blurred at the output's size; the same source with the same settings gives
  /// the cached picture back. None for no source.
  std::shared_ptr<const engine::render::Bitmap> getBlurredTexture(
      const std::shared_ptr<const engine::render::Bitmap>& texture);
  /// The sizes the last blur went through, source to output.
  const std::vector<std::pair<int, int>>& lastChain() const { return _lastChain; }
  void clearCache() { _cache.clear(); }

  /// One pass: `source` resampled to the target size through the kernel (or plainly when the
  /// amount is 0 or less).
  static engine::render::Bitmap blit(const engine::render::Bitmap& source, int width, int height, float amount,
                                     bool box);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  engine::render::Bitmap blur(const engine::render::Bitmap& source);

  using Key = std::tuple<const engine::render::Bitmap*, float, int, bool, int, int>;
  std::map<Key, std::pair<std::weak_ptr<const engine::render::Bitmap>, std::shared_ptr<const engine::render::Bitmap>>>
      _cache;
  std::vector<std::pair<int, int>> _lastChain;
};

class SheenAnimator : public engine::Component {
 public:
  static constexpr const char* kPositionProperty = "_SheenNormalizedXPosition";
  engine::Handle<engine::ui::Image> _sheenImage;
  float SheenTime = 2.0f;

  /// One sweep from -2 to 2 over SheenTime (quadratic ease-out).
  void Sheen();
  const std::shared_ptr<engine::ui::Material>& material() const { return _material; }

 protected:
  void awake() override;

 private:
  std::shared_ptr<engine::ui::Material> _material;
};

class RandomStartAnim : public engine::Component {
 public:
  engine::Handle<engine::ui::Animator> _animator;
  std::vector<std::string> _animNames;
  float _startDelayMaxx = 0.0f;

  /// After a delay drawn in [0, _startDelayMaxx], plays a name drawn among all but the last
  /// (a list of one plays its only name).
  void playRandom();
};

class RotateZ : public engine::Component {
 public:
  /// Degrees per frame (so the turn follows the frame rate).
  float speed = 0.0f;

 protected:
  void update() override;
};

}  // namespace com::ostrevan::ui
