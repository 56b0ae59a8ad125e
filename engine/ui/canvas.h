#pragma once
// A canvas is a layer of UI drawn over the screen. The top canvas of a tree covers the
// whole window in reference units: 1920 x 1080 scaled so that the reference rectangle
// always fits (the window's shorter side, relative to the reference, decides), so squarer
// or wider windows gain room at the sides or top rather than losing content. Canvases draw
// in ascending sort order; a nested canvas draws with its parent unless it overrides sorting.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class Canvas : public Cloneable<Canvas> {
 public:
  static constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};

  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;

  int sortingOrder() const { return _sortingOrder; }
  void setSortingOrder(int order) { _sortingOrder = order; }
  /// A nested canvas with its own sort order draws as a layer of its own.
  bool overrideSorting() const { return _overrideSorting; }
  void setOverrideSorting(bool v) { _overrideSorting = v; }
  Vector2 referenceResolution() const { return _referenceResolution; }
  void setReferenceResolution(Vector2 r);

  /// No canvas above it: it covers the screen and lays out its tree.
  bool isRootCanvas() const;
  /// The canvas this one belongs to for drawing order: itself when root or overriding.
  const Canvas* sortingCanvas() const;
  /// Screen pixels per reference unit.
  float scaleFactor() const;
  /// The sort order this canvas draws with (its own, or its sorting canvas's).
  int effectiveSortingOrder() const;

  /// Places a top canvas over the screen at its scale. Runs on enable and every frame.
  void fitToScreen();

  /// The window's size in pixels; the renderer keeps it current (1920 x 1080 headless).
  static Vector2 screenSize();
  static void setScreenSize(Vector2 pixels);
  /// Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& activeCanvases();

 protected:
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  Vector2 _referenceResolution = kReferenceResolution;
};

/// Lets taps reach the graphics of its canvas. A canvas without one takes taps; disabling
/// the raycaster of a canvas turns its input off while it still draws.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {};

}  // namespace engine::ui
