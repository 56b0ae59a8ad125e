#include "engine/ui/ui_tween_access.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// Installed again by every widget made, not once: a test (or a tool) that swaps in its own
// accessors for a while leaves the next widgets with working fades. Captureless lambdas make
// this a few stores.
void installUiTweenAccess() {
  Tween::setCanvasAlphaAccess(
      [](GameObject& o) {
        CanvasGroup* g = o.getComponent<CanvasGroup>();
        return g ? g->alpha() : 1.0f;
      },
      [](GameObject& o, float a) {
        if (CanvasGroup* g = o.getComponent<CanvasGroup>()) g->setAlpha(a);
      });
  Tween::setGraphicColorAccess(
      [](GameObject& o) {
        Graphic* g = o.getComponent<Graphic>();
        return g ? g->color() : Color::white();
      },
      [](GameObject& o, Color c) {
        if (Graphic* g = o.getComponent<Graphic>()) g->setColor(c);
      });
}

}  // namespace engine::ui
