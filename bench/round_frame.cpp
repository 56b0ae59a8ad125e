// The frame cost of the round screen at its busiest: a four-card round whose four cards all
// celebrate a line at once (every square shrinking and springing back, the banners and the
// star bursts), with balls being called and daubed. Measured through the window build (run it
// under SDL_VIDEODRIVER=offscreen) and headless. A 60 Hz frame is 16.7 ms; the windowed frame
// should stay within a quarter of it. Beside wall and main-thread time, each run reports the
// CPU time of all threads (a software GL driver rasterises on its own) and the share of the
// window repainted.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/render_system.h"
#include "engine/ui/particle_system.h"
#include "game/data/user_info.h"
#include "game/round/bingo_board.h"
#include "game/round/bingo_game.h"
#include "game/round/round_scene_preview.h"
#include "game/shell/ftux.h"
#include "platform/prefs/preference_store.h"

namespace {

using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoGame;

constexpr float kFrame = 1.0f / 60.0f;

/// CPU time of every thread of the process, in milliseconds: with a software GL driver the
/// drawing runs on its own threads, and on a busy machine this says how much work a frame
/// is better than the wall time does.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// Reports the frame's CPU time over all threads, from `start` (taken before the timed loop).
void reportAllThreads(benchmark::State& state, double start) {
  state.counters["all_threads_ms"] =
      benchmark::Counter(processCpuMs() - start, benchmark::Counter::kAvgIterations);
}

struct BusyRound {
  explicit BusyRound(bool headless) {
    engine::Engine::reset();
    engine::Random::seed(5);
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    com::ostrevan::data::UserInfo::instance().collections.ftuxFlags = ~0;
    engine::render::RenderSystem::Options options;
    options.headless = headless;
    options.width = 1920;
    options.height = 1080;
    options.sound = false;
    engine::render::RenderSystem::start(options);
    com::ostrevan::round::RoundScenePreview::build(4);
    // Into play, with a few balls called and daubed.
    for (int i = 0; i < 60 * 20; ++i) engine::Engine::tick(kFrame);
  }
  ~BusyRound() {
    engine::render::RenderSystem::stop();
    engine::Engine::reset();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
  }

  /// Every card wins a line at once (a different one each time), with its burst.
  void celebrate() {
    // Asked each time: a long run outlives a round, and the next round has its own controller.
    BingoGame* game = BingoGame::instance();
    if (!game || static_cast<int>(game->boards().size()) < game->numberOfCards()) return;
    for (int c = 0; c < game->numberOfCards(); ++c) {
      BingoBoard& board = game->board(c);
      BingoBoard::Positions line;
      int row = round % 5;
      for (int col = 0; col < 5; ++col) line.set(static_cast<std::size_t>(row * 5 + col));
      board.testWinner(line, true);
      board.BingoAnimEvent.invoke();
    }
    ++round;
  }

  int round = 0;
};

void roundFrame(benchmark::State& state, bool headless) {
  BusyRound busy(headless);
  if (!BingoGame::instance()) {
    state.SkipWithError("the round did not start");
    return;
  }
  int frame = 0;
  int particles = 0;
  double repainted = 0;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    // A new celebration every 1.6 s keeps every card busy for the whole run.
    if (frame++ % 96 == 0) busy.celebrate();
    engine::Engine::tick(kFrame);
    if (frame % 96 == 30) {
      particles = 0;
      for (auto* p : engine::GameObject::findInScenes("Round")->getComponentsInChildren<engine::ui::ParticleSystem>())
        particles += p->particleCount();
    }
    repainted += engine::render::RenderSystem::lastRepaintShare();
  }
  reportAllThreads(state, cpuStart);
  state.counters["particles"] = particles;
  state.counters["repainted"] = benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
  state.counters["windowed"] = engine::render::RenderSystem::headless() ? 0 : 1;
}

// The same four-card round between celebrations: the screen at rest, balls still called.
void BM_RoundFrameWindowedAtRest(benchmark::State& state) {
  BusyRound round(false);
  double repainted = 0;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    engine::Engine::tick(kFrame);
    repainted += engine::render::RenderSystem::lastRepaintShare();
  }
  reportAllThreads(state, cpuStart);
  state.counters["repainted"] = benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
  state.counters["windowed"] = engine::render::RenderSystem::headless() ? 0 : 1;
}

void BM_RoundFrameWindowed(benchmark::State& state) { roundFrame(state, false); }
void BM_RoundFrameHeadless(benchmark::State& state) { roundFrame(state, true); }

// A fixed stretch of the round (15 s of play after the 20 s run-in) for every variant, so they
// time the same frames and the round is still in play at the end.
BENCHMARK(BM_RoundFrameWindowedAtRest)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_RoundFrameWindowed)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_RoundFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(900);

}  // namespace
