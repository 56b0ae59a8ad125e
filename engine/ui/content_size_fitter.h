#pragma once
// Self-sizing: a ContentSizeFitter sizes its own rectangle to its content's min or
// preferred size (a list that grows with its rows, a label that fits its text); an
// AspectRatioFitter keeps its rectangle to a width-to-height ratio.

#include "engine/core/component.h"
#include "engine/ui/layout_math.h"

namespace engine::ui {

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit() const { return _fit[0]; }
  void setHorizontalFit(FitMode m) { _fit[0] = m; }
  FitMode verticalFit() const { return _fit[1]; }
  void setVerticalFit(FitMode m) { _fit[1] = m; }

  /// The layout pass calls these top-down, before the object's own layout group.
  void setLayoutHorizontal() { fit(0); }
  void setLayoutVertical() { fit(1); }

 private:
  void fit(int axis);
  FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

class AspectRatioFitter : public Cloneable<AspectRatioFitter> {
 public:
  using AspectMode = engine::ui::AspectMode;
  AspectMode aspectMode() const { return _mode; }
  void setAspectMode(AspectMode m) { _mode = m; }
  /// Width divided by height.
  float aspectRatio() const { return _ratio; }
  void setAspectRatio(float r) { _ratio = r > 0.001f ? r : 0.001f; }

  /// Applies the ratio now (the layout pass calls it with the other self-sizers).
  void apply();

 private:
  AspectMode _mode = AspectMode::None;
  float _ratio = 1.0f;
};

}  // namespace engine::ui
