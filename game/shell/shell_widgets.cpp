/*
 * Reads and writes single widget properties on a game object, looking the component up on that
 * object at each call and never on its children. Nothing is cached, so a widget added later is
 * found. Setters skip a null object, and getters answer it with a neutral value, so callers can
 * pass the result of an empty handle.
 */
#include "game/shell/shell_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace com::ostrevan::system::widgets {

float alpha(const engine::GameObject* object) {
  auto* group = object ? object->getComponent<engine::ui::CanvasGroup>() : nullptr;
  return group ? group->alpha() : 1.0f;
}

void setAlpha(engine::GameObject* object, float alpha) {
  if (auto* group = object ? object->getComponent<engine::ui::CanvasGroup>() : nullptr) group->setAlpha(alpha);
}

// Both lookups run, so an object with a group and a selectable gets both switched. A disabled
// group also stops blocking raycasts, which lets taps through to what lies behind it.
void setInteractable(engine::GameObject* object, bool interactable) {
  if (!object) return;
  if (auto* group = object->getComponent<engine::ui::CanvasGroup>()) {
    group->setInteractable(interactable);
    group->setBlocksRaycasts(interactable);
  }
  if (auto* selectable = object->getComponent<engine::ui::Selectable>()) selectable->setInteractable(interactable);
}

// The selectable's answer comes before the group's. An object with neither counts as interactable,
// a null one does not.
bool interactable(const engine::GameObject* object) {
  if (!object) return false;
  if (auto* selectable = object->getComponent<engine::ui::Selectable>()) return selectable->interactable();
  if (auto* group = object->getComponent<engine::ui::CanvasGroup>()) return group->interactable();
  return true;
}

void setText(engine::GameObject* object, const std::string& text) {
  if (auto* t = object ? object->getComponent<engine::ui::Text>() : nullptr) t->setText(text);
}

std::string text(const engine::GameObject* object) {
  auto* t = object ? object->getComponent<engine::ui::Text>() : nullptr;
  return t ? t->text() : std::string();
}

void setColor(engine::GameObject* object, engine::Color color) {
  if (auto* g = object ? object->getComponent<engine::ui::Graphic>() : nullptr) g->setColor(color);
}

void placeOnto(engine::GameObject* object, const engine::GameObject* anchor) {
  if (!object || !anchor) return;
  engine::ui::RectMath::setPosition(*object, engine::ui::RectMath::position(*anchor));
}

}  // namespace com::ostrevan::system::widgets
