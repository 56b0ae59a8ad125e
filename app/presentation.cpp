/*
 * Brackets the frame loop with the renderer and an optional script driver. The functions share the
 * driver through one static slot, filled at the start and emptied at the stop.
 */
#include "app/presentation.h"

#include <memory>

#include "app/demo_scene.h"
#include "app/script_driver.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace app {
namespace {
std::unique_ptr<ScriptDriver>& driver() {
  static std::unique_ptr<ScriptDriver> d;
  return d;
}
}  // namespace

bool startPresentation(const engine::CommandLine& options, std::string& error) {
  registerDemoScene();
  if (!options.script.empty()) {
    auto d = std::make_unique<ScriptDriver>();
    // The script is loaded before the renderer starts, so a bad one ends the run with the slot
    // still empty.
    if (!d->load(options.script, error)) return false;
    d->attach();
    driver() = std::move(d);
  }
  engine::render::RenderSystem::Options o;
  o.headless = options.headless;
  engine::render::RenderSystem::start(o);
  return true;
}

bool scriptOpensItsOwnScene() {
  auto& d = driver();
  return d && !d->commands().empty() && d->commands().front().verb == "load-scene";
}

int stopPresentation(int code) {
  if (auto& d = driver()) {
    if (d->exitCode() != 0) code = d->exitCode();
    // Destroying the driver also removes its frame hook.
    d.reset();
  }
  engine::render::RenderSystem::stop();
  return code;
}

}  // namespace app
