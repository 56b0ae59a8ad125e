#pragma once
// The game's three scenes: "Loading" (the login under its loading bar, the device identifier and
// the curtain), "Lobby" (the state machine, the popup manager and the lobby screen) and "Reset"
// (the restart's countdown). The executable registers them at start-up and loads "Loading".

namespace com::ostrevan::system {

void registerShellScenes();

/// Drops the session's content catalogue and VIP tier holder (the restart's tear-down).
void dropSessionManagers();

}  // namespace com::ostrevan::system
