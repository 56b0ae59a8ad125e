// The game's executable: parses the options, prepares the data directory, and runs the
// frame loop until the game quits or --run-for game seconds have passed.
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/app_options.h"
#include "app/pack_verb.h"
#include "app/presentation.h"
#include "engine/core/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/round/round_scene_preview.h"
#include "game/shell/shell_scenes.h"
#include "platform/config/platform_setup.h"

namespace {

std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// The game's start-up: registers its scenes and loads the first. With none registered the
// loop runs empty frames.
void startGame() {
  com::ostrevan::system::registerShellScenes();
  com::ostrevan::round::RoundScenePreview::registerScene();
  if (app::scriptOpensItsOwnScene()) return;
  if (engine::SceneManager::isRegistered("Loading")) engine::SceneManager::loadScene("Loading");
}

int run(const engine::CommandLine& options) {
  using Clock = std::chrono::steady_clock;
  constexpr double kMaxRealStep = 0.1;      // a stalled machine does not jump the game ahead
  constexpr double kRealFrame = 1.0 / 60.0;  // real-time runs pace themselves at 60 frames/s

  if (options.seed) engine::Random::seed(*options.seed);
  // A fixed-step run is a simulation: the wall clock moves with the frames, not the machine.
  if (options.fixedStep > 0) engine::Clock::setFake(engine::Clock::utcNowMs(), true);
  engine::Log::info("Starting ({}), data directory {}.", options.headless ? "headless" : "window",
                    options.dataDir);
  std::string error;
  if (!app::startPresentation(options, error)) {
    std::cerr << "bingo: " << error << "\n";
    return 1;
  }
  startGame();

  auto last = Clock::now();
  while (!engine::Engine::quitRequested() && !interrupted) {
    if (options.runFor >= 0 && engine::Time::unscaledTimeAsDouble() + 1e-9 >= options.runFor) break;
    double dt = options.fixedStep;
    if (dt <= 0) {
      auto next = last + std::chrono::duration<double>(kRealFrame);
      std::this_thread::sleep_until(next);
      auto now = Clock::now();
      dt = std::min(kMaxRealStep, std::chrono::duration<double>(now - last).count());
      last = now;
    }
    engine::Engine::tick(static_cast<float>(dt));
  }
  engine::Log::info("Quitting after {} frames and {:.3f} s of game time.", engine::Time::frameCount(),
                    engine::Time::unscaledTimeAsDouble());
  engine::Engine::shutdown();
  // Uploads started by the quit (the profile's) get a few seconds to finish. The wait is logged
  // so that a run can be checked for how long it held the exit, apart from how long it took to start.
  auto quitStart = Clock::now();
  platform::stopPlatform(3.0);
  engine::Log::info("Quit waited {:.3f} s for requests in flight.",
                    std::chrono::duration<double>(Clock::now() - quitStart).count());
  return app::stopPresentation(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (app::isPackVerb(argc, argv)) return app::runPackVerb(argc, argv);
  engine::CommandLine options;
  if (int code = app::parseCommandLine(argc, argv, options); code >= 0) return code;
  std::string error;
  if (!app::prepareDataDir(options.dataDir, error)) {
    std::cerr << "bingo: " << error << "\n";
    return 2;
  }
  engine::CommandLine::setCurrent(options);
  engine::Log::setVerbose(options.verbose);
  platform::PlatformOptions platformOptions;
  platformOptions.dataDir = options.dataDir;
  if (!options.server.empty()) platformOptions.server = options.server;
  platformOptions.proxy = options.proxy;
  platformOptions.deviceId = options.deviceId;
  if (std::string platformError = platform::startPlatform(platformOptions); !platformError.empty()) {
    std::cerr << "bingo: " << platformError << "\n";
    return 2;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  return run(engine::CommandLine::current());
}
