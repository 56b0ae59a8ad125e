#include "game/shell/shell_widgets.h"

#include "engine/core/game_object.h"

namespace com::ostrevan::system::widgets {

// Until the widget layer is in, the shell's screens have no widgets to drive: these keep the
// components' logic running headless.
float alpha(const engine::GameObject*) { return 1.0f; }
void setAlpha(engine::GameObject*, float) {}
void setInteractable(engine::GameObject*, bool) {}
bool interactable(const engine::GameObject*) { return true; }
void setText(engine::GameObject*, const std::string&) {}
std::string text(const engine::GameObject*) { return {}; }
void setColor(engine::GameObject*, engine::Color) {}
void placeOnto(engine::GameObject*, const engine::GameObject*) {}

}  // namespace com::ostrevan::system::widgets
