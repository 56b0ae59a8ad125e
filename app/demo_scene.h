#pragma once
// "Demo": a canvas showing the engine's look with no game behind it (panels, a header band,
// texts with markup, balls, icons and a button), for checking the renderer by eye and by
// script: `bingo --headless --script docs/demo_script.txt`.

namespace app {

/// Registers the "Demo" scene (scripts open it with `load-scene Demo`).
void registerDemoScene();

}  // namespace app
