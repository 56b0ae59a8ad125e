/*
 * Pins down what one Engine::tick does and in which order, along with posted work, application
 * events, time counters and local time. Hooks, the Stage component, a coroutine, a tween and a
 * posted closure all append to one global list, which is then compared with the expected sequence.
 * The list is shared by the tests, so the fixture empties it before each one, and tests clear it
 * again between phases.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> order;

struct Stage : Component {
  void start() override { order.push_back("start"); }
  void update() override { order.push_back("update"); }
  void lateUpdate() override { order.push_back("lateUpdate"); }
  void onDestroy() override { order.push_back("onDestroy"); }
  void onApplicationPause(bool p) override { order.push_back(p ? "pause" : "resume"); }
  void onApplicationFocus(bool f) override { order.push_back(f ? "focus" : "blur"); }
  void onApplicationQuit() override { order.push_back("quit"); }
};

Coroutine stages() {
  co_await WaitForNextFrame{};
  order.push_back("coroutine");
  co_await WaitForEndOfFrame{};
  order.push_back("endOfFrame");
}

class EngineLoop : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so anything it might cause to be logged is dropped by the
    // clear.
    EngineTest::SetUp();
    order.clear();
  }
};

TEST_F(EngineLoop, PassesRunInFrameOrder) {
  Engine::setInputHook([] { order.push_back("input"); });
  int hook = Engine::addPollHook([] { order.push_back("poll"); });
  Engine::setDrawHook([] { order.push_back("draw"); });
  auto* o = GameObject::create("o");
  auto* stage = o->addComponent<Stage>();
  stage->startCoroutine(stages());
  Tween::delayedCall(o, 0.0f, [] { order.push_back("tween"); });
  Engine::post([o] {
    order.push_back("posted");
    // The delay is shorter than the 0.016 s frame but starts in the middle of it, so the object
    // still gets the whole of frame 1 and is destroyed in frame 2.
    destroy(o, 0.01f);
  });
  Engine::tick(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "poll", "posted", "start", "update", "coroutine", "tween",
                                             "lateUpdate", "draw", "endOfFrame"}));
  Engine::removePollHook(hook);
  order.clear();
  Engine::tick(0.016f);  // the delayed destroy falls due
  // The object still gets update and lateUpdate in the frame its destroy falls due; onDestroy
  // follows the draw. "poll" is missing because its hook was removed.
  EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "lateUpdate", "draw", "onDestroy"}));
  order.clear();
  Engine::tick(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "draw"}));
}

TEST_F(EngineLoop, WorkPostedFromOtherThreadsRunsOnTheNextFrame) {
  int sum = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&sum] {
      for (int i = 0; i < 100; ++i) Engine::post([&sum] { ++sum; });
    });
  for (auto& t : threads) t.join();
  // Posting runs nothing by itself. The closures run inside tick, after the threads are joined, so
  // a plain int is enough for the 4 x 100 increments.
  EXPECT_EQ(sum, 0);
  Engine::tick(0.016f);
  EXPECT_EQ(sum, 400);
}

TEST_F(EngineLoop, ApplicationEventsReachActiveComponentsAndQuitTearsDown) {
  GameObject::create("a")->addComponent<Stage>();
  auto* off = GameObject::create("off");
  off->addComponent<Stage>();
  // Switched off after its component was added, so the component has already woken: it gets no
  // pause, blur or quit but still gets onDestroy, which is why that appears twice below.
  off->setActive(false);
  Engine::tick(0.016f);
  order.clear();
  Engine::sendApplicationPause(true);
  Engine::sendApplicationPause(false);
  Engine::sendApplicationFocus(false);
  Engine::shutdown();
  EXPECT_EQ(order, (std::vector<std::string>{"pause", "resume", "blur", "quit", "onDestroy", "onDestroy"}));
  EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(EngineLoop, TimeCountersFollowTicksAndTimeScale) {
  Engine::tick(0.5f);
  Time::setTimeScale(2.0f);
  Engine::tick(0.25f);
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  // Scaled time is 0.5 x 1 + 0.25 x 2 = 1.0, because the scale applies to ticks after it is set;
  // unscaled time is 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  Engine::reset();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EngineLoop, LocalTimeUsesTheProcessTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
  // serves only to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  Clock::refreshTimeZone();
  Clock::setFake(1'704'067'200'000);  // 2024-01-01 00:00 UTC
  std::tm local = Clock::localNow();
  EXPECT_EQ(local.tm_year + 1900, 2023);
  // New York is five hours behind UTC in January, so UTC midnight is 19:00 on the day before.
  EXPECT_EQ(local.tm_hour, 19);
  std::tm midnight = local;
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  // A negative value leaves it to the conversion to work out whether daylight saving applies.
  midnight.tm_isdst = -1;
  EXPECT_EQ(Clock::fromLocal(midnight), 1'704'067'200'000 - 19LL * 3600 * 1000);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // The variable belongs to the whole process, so it is put back and read again for later tests.
  // The checks above are EXPECTs, which do not return early, so a failure still reaches this.
  Clock::refreshTimeZone();
}

}  // namespace
