#pragma once
// Fades and gates a whole subtree: its alpha multiplies into every graphic below it, and it
// can make the subtree non-interactable or let taps pass through it. Nested groups multiply
// their alphas and combine their flags, unless a group ignores the groups above it.

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  CanvasGroup();
  CanvasGroup(const CanvasGroup& other) = default;

  float alpha() const { return _alpha; }
  void setAlpha(float a);
  bool interactable() const { return _interactable; }
  void setInteractable(bool v) { _interactable = v; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void setBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void setIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  /// The product of the enabled groups' alphas from `o` up to the first that ignores its parents.
  static float effectiveAlpha(const GameObject& o);
  /// False when any of those groups is not interactable.
  static bool allowsInteraction(const GameObject& o);
  /// False when any of those groups lets taps through.
  static bool allowsRaycasts(const GameObject& o);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
