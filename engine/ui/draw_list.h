#pragma once
// The canvases flattened into what is drawn, back to front: every visible graphic with its
// transform to the screen, its rectangle, the alpha of the canvas groups above it, its clip
// rectangle and whether it takes taps. The renderer draws this list as it stands; input
// ray-casts it from the front.
//
// Screen space here is pixels with the origin at the bottom left and y up. A text's pieces
// are laid out from its rectangle's top-left corner downwards: a piece at (x, y) sits at
// the local point (rect.x + x, rect.yMax() - y).

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;
class ParticleSystem;

struct DrawItem {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;            ///< an image or text, or
  ParticleSystem* particles = nullptr;   ///< a particle system (positions in its local space unless it simulates in world space)
  const Canvas* canvas = nullptr;  ///< the layer it draws in
  Affine2 toScreen;                ///< the object's local space to the screen
  Rect rect;                       ///< the object's rectangle in its local space
  float groupAlpha = 1.0f;         ///< canvas groups above, multiplied
  bool clipped = false;            ///< a mask above limits it to `clip`
  Rect clip;                       ///< screen rectangle
  bool raycastable = false;        ///< a raycast target its canvas and groups let taps reach
  bool interactable = true;        ///< its canvas groups allow interaction
};

class DrawList {
 public:
  /// Every graphic of every active canvas, in drawing order.
  static std::vector<DrawItem> collect();
  /// The objects whose graphics take a tap at a screen point, front first.
  static std::vector<GameObject*> raycast(Vector2 screenPoint);
};

}  // namespace engine::ui
