#pragma once
// Connects the core's alpha and colour tweens to the UI: canvas-group alpha and the colour
// of an object's graphic. Installed by every canvas, group and graphic made.

namespace engine::ui {

void installUiTweenAccess();

}  // namespace engine::ui
