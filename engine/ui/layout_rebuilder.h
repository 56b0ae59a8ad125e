#pragma once
// The layout pass. Each top canvas runs it over its tree once per frame, before drawing:
// sizes along x are gathered bottom-up and applied top-down (self-sizers, then groups),
// then the same along y, so texts that wrap know their width before reporting a height.

namespace engine {
class GameObject;
}

namespace engine::ui {

class LayoutRebuilder {
 public:
  /// Lays out the active subtree of `root`.
  static void rebuild(GameObject& root);
  /// The same, at once, for code that reads sizes in the frame it changed them.
  static void forceRebuildLayoutImmediate(GameObject& root) { rebuild(root); }
};

}  // namespace engine::ui
