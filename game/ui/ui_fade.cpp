/*
 * Changes the alpha of widgets, either over time or at once. The subtree versions walk down from
 * the object and stop at a canvas group, which stands for everything below it.
 */
#include "game/ui/ui_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace com::ostrevan::ui::fade {

using engine::GameObject;

void graphic(GameObject* object, float to, float seconds) {
  if (!object || !object->alive() || !object->getComponent<engine::ui::Graphic>()) return;
  engine::Tween::alpha(object, to, seconds);
}

void tree(GameObject* object, float to, float seconds, bool ignoreTimeScale) {
  if (!object || !object->alive()) return;
  if (object->getComponent<engine::ui::CanvasGroup>()) {
    engine::Tween::alphaCanvas(object, to, seconds).setIgnoreTimeScale(ignoreTimeScale);
    // The group's alpha already multiplies into its children; fading them as well would show 0.5
    // as 0.25.
    return;
  }
  if (object->getComponent<engine::ui::Graphic>())
    engine::Tween::alpha(object, to, seconds).setIgnoreTimeScale(ignoreTimeScale);
  for (const auto& child : object->children())
    if (child->alive()) tree(child.get(), to, seconds, ignoreTimeScale);
}

void setTree(GameObject* object, float alpha) {
  if (!object || !object->alive()) return;
  if (auto* group = object->getComponent<engine::ui::CanvasGroup>()) {
    group->setAlpha(alpha);
    return;
  }
  // The alpha is absolute, not a factor: a graphic drawn at 0.4 comes back at 1 after
  // setTree(object, 1).
  if (auto* g = object->getComponent<engine::ui::Graphic>()) g->setColor(g->color().withAlpha(alpha));
  for (const auto& child : object->children()) setTree(child.get(), alpha);
}

}  // namespace com::ostrevan::ui::fade
