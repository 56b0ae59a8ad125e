// One engine frame over 10,000 objects, each with a component that updates, while 2,000 move
// tweens run, beside a bare loop that does the same arithmetic over plain arrays (the same
// per-object update and the same easing and interpolation). The engine's own overhead is
// the gap between the two; the goal is a frame within three times the bare loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/easing.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kTweens = 2000;
constexpr int kEvery = kObjects / kTweens;  // every fifth object carries a tween
constexpr float kStep = 0.016f;
constexpr engine::Ease kEases[] = {engine::Ease::OutQuad, engine::Ease::InOutSine, engine::Ease::OutBack,
                                   engine::Ease::Linear};

float speedOf(int i) { return 10.0f + static_cast<float>(i % 17); }
float durationOf(int i) { return 0.5f + 0.1f * static_cast<float>(i % 11); }
engine::Ease easeOf(int i) { return kEases[i % 4]; }

// The per-object work: a phase that drifts and wraps.
class Drifter : public engine::Component {
 public:
  explicit Drifter(float speed) : _speed(speed) {}
  float phase() const { return _phase; }

 protected:
  void update() override {
    _phase += _speed * engine::Time::deltaTime();
    if (_phase > 360.0f) _phase -= 360.0f;
  }

 private:
  float _speed;
  float _phase = 0.0f;
};

void BM_EngineFrame(benchmark::State& state) {
  engine::Engine::reset();
  engine::Tween::init(kTweens + 100);
  auto* root = engine::GameObject::create("Root");
  std::vector<engine::GameObject*> objects;
  objects.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    auto* o = root->addChild("O" + std::to_string(i));
    o->addComponent<Drifter>(speedOf(i));
    objects.push_back(o);
  }
  for (int k = 0; k < kTweens; ++k)
    engine::Tween::moveX(objects[k * kEvery], 100.0f, durationOf(k)).setEase(easeOf(k)).setPingPong(-1);
  engine::Engine::tick(kStep);  // starts run, tweens read their start values
  for (auto _ : state) engine::Engine::tick(kStep);
  if (engine::Tween::count() != kTweens) state.SkipWithError("tweens stopped running");
  benchmark::DoNotOptimize(objects[1]->getComponent<Drifter>()->phase());
  engine::Engine::reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

struct BareTweens {
  std::vector<float> elapsed, duration, from, to;
  std::vector<engine::Ease> ease;
  std::vector<char> backwards;
};

void BM_BareLoop(benchmark::State& state) {
  std::vector<float> phase(kObjects, 0.0f), speed(kObjects), x(kObjects, 0.0f);
  for (int i = 0; i < kObjects; ++i) speed[i] = speedOf(i);
  BareTweens tw;
  for (int k = 0; k < kTweens; ++k) {
    tw.elapsed.push_back(0.0f);
    tw.duration.push_back(durationOf(k));
    tw.from.push_back(0.0f);
    tw.to.push_back(100.0f);
    tw.ease.push_back(easeOf(k));
    tw.backwards.push_back(0);
  }
  float dt = kStep;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dt);  // read per frame, as the engine reads its delta time
    for (int i = 0; i < kObjects; ++i) {
      phase[i] += speed[i] * dt;
      if (phase[i] > 360.0f) phase[i] -= 360.0f;
    }
    for (int k = 0; k < kTweens; ++k) {
      tw.elapsed[k] += dt;
      const bool legDone = tw.elapsed[k] >= tw.duration[k];
      const float t = legDone ? 1.0f : tw.elapsed[k] / tw.duration[k];
      const float eased = engine::evaluateEase(tw.ease[k], tw.backwards[k] ? 1.0f - t : t);
      x[k * kEvery] = eased == 1.0f ? tw.to[k] : tw.from[k] + (tw.to[k] - tw.from[k]) * eased;
      if (legDone) {
        tw.backwards[k] = !tw.backwards[k];
        tw.elapsed[k] = tw.elapsed[k] - tw.duration[k] > 0.0f ? tw.elapsed[k] - tw.duration[k] : 0.0f;
      }
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(phase.data());
  benchmark::DoNotOptimize(x.data());
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
