#pragma once
// A sprite drawn in its rectangle: whole, nine-sliced, tiled or partly filled (a bar or a
// clock-wise wipe), tinted by its colour and optionally kept to its sprite's proportions.
// Sprites are named; the renderer's registry turns a name into a drawing or a picture.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  /// Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; radial fills
  /// start at Bottom 0, Right 1, Top 2, Left 3 (Radial90: the corner BottomLeft 0 ... ).
  using FillOrigin = int;

  const std::string& sprite() const { return _sprite; }
  void setSprite(std::string name) { _sprite = std::move(name); }
  Type type() const { return _type; }
  void setType(Type t) { _type = t; }
  FillMethod fillMethod() const { return _fillMethod; }
  void setFillMethod(FillMethod m) { _fillMethod = m; }
  FillOrigin fillOrigin() const { return _fillOrigin; }
  void setFillOrigin(FillOrigin o) { _fillOrigin = o; }
  bool fillClockwise() const { return _fillClockwise; }
  void setFillClockwise(bool v) { _fillClockwise = v; }
  /// 0 to 1 (clamped); what share of a filled image shows.
  float fillAmount() const { return _fillAmount; }
  void setFillAmount(float v) { _fillAmount = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  bool preserveAspect() const { return _preserveAspect; }
  void setPreserveAspect(bool v) { _preserveAspect = v; }
  /// Whether a sliced image draws its middle.
  bool fillCenter() const { return _fillCenter; }
  void setFillCenter(bool v) { _fillCenter = v; }

  /// Sizes the rectangle to the sprite's own size.
  void setNativeSize();
  /// The sprite's size in layout units, when the registry knows it.
  std::optional<Vector2> spriteSize() const;

  /// Where sprite sizes come from (the renderer's registry installs it).
  using SpriteSizeSource = std::function<std::optional<Vector2>(const std::string& sprite)>;
  static void setSpriteSizeSource(SpriteSizeSource source);

  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  std::string _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  FillOrigin _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
  bool _fillCenter = true;
};

}  // namespace engine::ui
