#pragma once
// What layout asks of an object along each axis: its min, preferred and flexible sizes.
// Texts and images answer from their content, layout groups from their children, and a
// LayoutElement overrides any of them. Where several components answer, the one with the
// highest priority wins; a negative value means "no answer".

#include "engine/core/component.h"
#include "engine/ui/layout_math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class LayoutProvider {
 public:
  virtual ~LayoutProvider() = default;
  /// Called bottom-up before the sizes along an axis are read, so groups can total their children.
  virtual void calculateLayoutInputHorizontal() {}
  virtual void calculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.0f; }
  virtual float preferredWidth() const { return -1.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
};

/// Hand-set layout sizes for one object, or its removal from its parent's layout.
class LayoutElement : public Cloneable<LayoutElement>, public LayoutProvider {
 public:
  bool ignoreLayout() const { return _ignoreLayout; }
  void setIgnoreLayout(bool v) { _ignoreLayout = v; }
  float minWidth() const override { return _minWidth; }
  void setMinWidth(float v) { _minWidth = v; }
  float minHeight() const override { return _minHeight; }
  void setMinHeight(float v) { _minHeight = v; }
  float preferredWidth() const override { return _preferredWidth; }
  void setPreferredWidth(float v) { _preferredWidth = v; }
  float preferredHeight() const override { return _preferredHeight; }
  void setPreferredHeight(float v) { _preferredHeight = v; }
  float flexibleWidth() const override { return _flexibleWidth; }
  void setFlexibleWidth(float v) { _flexibleWidth = v; }
  float flexibleHeight() const override { return _flexibleHeight; }
  void setFlexibleHeight(float v) { _flexibleHeight = v; }
  int layoutPriority() const override { return _layoutPriority; }
  void setLayoutPriority(int v) { _layoutPriority = v; }

 private:
  bool _ignoreLayout = false;
  float _minWidth = -1, _minHeight = -1;
  float _preferredWidth = -1, _preferredHeight = -1;
  float _flexibleWidth = -1, _flexibleHeight = -1;
  int _layoutPriority = 1;
};

/// Reads an object's layout sizes from its enabled providers.
class LayoutUtility {
 public:
  static float minSize(const GameObject& o, int axis);
  static float preferredSize(const GameObject& o, int axis);
  static float flexibleSize(const GameObject& o, int axis);
  /// All three at once (preferred at least min).
  static LayoutSizes sizes(const GameObject& o, int axis);
  /// True when a LayoutElement on the object asks to be left out of its parent's layout.
  static bool ignoresLayout(const GameObject& o);
};

}  // namespace engine::ui
