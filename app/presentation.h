#pragma once
// What the executable shows and plays: the window or the headless screen, the sound device,
// and the script driver when --script names one. main() starts it before the game's first
// scene and stops it after the loop.

#include <string>

#include "engine/core/command_line.h"

namespace app {

/// False, with a one-line reason, when the script cannot be read or checked.
bool startPresentation(const engine::CommandLine& options, std::string& error);
/// True when the script opens a scene of its own with its first command (a developer's
/// screen), so the game's start-up scene is not loaded under it.
bool scriptOpensItsOwnScene();
/// The exit code of the run: the script's when one ran, otherwise `code`.
int stopPresentation(int code);

}  // namespace app
