/*
 * Checks how routines started on a component are resumed, stopped and nested while the tests step
 * frames by hand with Engine::tick. The small coroutines write to a log or a counter, and Host
 * adds "late" in its lateUpdate, so its log shows both the frame and the place within it where a
 * routine went on. startCoroutine runs a body at once up to its first wait; the later steps come
 * from ticks. Tests that loop over a table call Engine::reset for each case, so frame numbers and
 * objects start afresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class Coroutines : public testing_support::EngineTest {};

struct Host : Component {
  std::vector<std::string> log;
  void lateUpdate() override { log.push_back("late"); }
};


// One routine per kind of wait: it notes the frame it resumed in.
Coroutine afterSeconds(Host* h, float s) {
  co_await WaitForSeconds{s};
  h->log.push_back("resumed@" + std::to_string(Time::frameCount()));
}
Coroutine afterRealSeconds(Host* h, float s) {
  co_await WaitForSecondsRealtime{s};
  h->log.push_back("resumed@" + std::to_string(Time::frameCount()));
}
Coroutine afterNextFrame(Host* h) {
  co_await WaitForNextFrame{};
  h->log.push_back("resumed@" + std::to_string(Time::frameCount()));
}
Coroutine afterEndOfFrame(Host* h) {
  co_await WaitForEndOfFrame{};
  h->log.push_back("eof@" + std::to_string(Time::frameCount()));
  co_await WaitForEndOfFrame{};
  h->log.push_back("eof@" + std::to_string(Time::frameCount()));
}
Coroutine untilFlag(Host* h, const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  h->log.push_back("resumed@" + std::to_string(Time::frameCount()));
}

TEST_F(Coroutines, WaitsResumeInTheExpectedFrame) {
  // Frames of 0.1 s; the routine starts before frame 1.
  struct Case {
    const char* name;
    std::function<Coroutine(Host*)> make;
    float timeScale;
    // The whole log over four frames: one "late" per frame plus whatever the routine wrote. For
    // the 0.25 s wait, game time reads 0.1, 0.2, then 0.3, so the resume lands in frame 3, ahead
    // of that frame's "late".
    std::vector<std::string> expected;
  };
  // Static, because the table's lambdas capture nothing and yet pass its address to untilFlag. The
  // loop sets it back to false for each case.
  static bool flag = false;
  const Case cases[] = {
      {"seconds count game time", [](Host* h) { return afterSeconds(h, 0.25f); }, 1.0f,
       {"late", "late", "resumed@3", "late", "late"}},
      {"seconds stop while time is paused", [](Host* h) { return afterSeconds(h, 0.1f); }, 0.0f,
       {"late", "late", "late", "late"}},
      {"unscaled seconds ignore the time scale", [](Host* h) { return afterRealSeconds(h, 0.2f); }, 0.0f,
       {"late", "resumed@2", "late", "late", "late"}},
      {"zero seconds still wait a frame", [](Host* h) { return afterSeconds(h, 0.0f); }, 1.0f,
       {"resumed@1", "late", "late", "late", "late"}},
      {"next frame", [](Host* h) { return afterNextFrame(h); }, 1.0f, {"resumed@1", "late", "late", "late", "late"}},
      {"end of frame runs after lateUpdate, then the next frame's end",
       [](Host* h) { return afterEndOfFrame(h); }, 1.0f, {"late", "eof@1", "late", "eof@2", "late", "late"}},
      {"until a condition set in frame 3", [](Host* h) { return untilFlag(h, &flag); }, 1.0f,
       {"late", "late", "late", "resumed@4", "late"}},
  };
  for (const Case& c : cases) {
    Engine::reset();
    flag = false;
    Time::setTimeScale(c.timeScale);
    auto* host = GameObject::create("host")->addComponent<Host>();
    EXPECT_NE(host->startCoroutine(c.make(host)), 0u);
    for (int f = 1; f <= 4; ++f) {
      Engine::tick(0.1f);
      // Set after tick 3 has finished, so WaitUntil can first see it in frame 4.
      if (f == 3) flag = true;
    }
    EXPECT_EQ(host->log, c.expected) << c.name;
  }
}

// Two ticks of 1800 s cover the 3600 s wait and also move the fake clock by 3,600,000 ms, without
// any real waiting.
TEST_F(Coroutines, AFakeWallClockFollowsTheFrames) {
  Clock::setFake(1'700'000'000'000);
  auto* host = GameObject::create("host")->addComponent<Host>();
  host->startCoroutine(afterRealSeconds(host, 3600.0f));
  Engine::tick(1800.0f);
  EXPECT_TRUE(host->log.back() == "late");
  Engine::tick(1800.0f);
  // Index 0 is the "late" of frame 1; the routine resumes ahead of frame 2's "late", which puts it
  // at index 1.
  EXPECT_EQ(host->log[1], "resumed@2");
  EXPECT_EQ(Clock::utcNowMs(), 1'700'000'000'000 + 3'600'000);
  Clock::advanceMs(7LL * 24 * 3600 * 1000);
  EXPECT_EQ(Clock::utcNowMs(), 1'700'000'000'000 + 3'600'000 + 7LL * 24 * 3600 * 1000);
}

// Counts entries into the loop body: one at the start, then one for each resume. The counter is
// written through a pointer, so it must outlive the last step.
Coroutine forever(int* steps) {
  for (;;) {
    ++*steps;
    co_await WaitForNextFrame{};
  }
}

TEST_F(Coroutines, StopWithTheirObject) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Host*)> act;
  };
  const Case cases[] = {
      {"destroyed", [](GameObject* o, Host*) { destroy(o); }},
      {"deactivated", [](GameObject* o, Host*) { o->setActive(false); }},
      {"parent destroyed", [](GameObject* o, Host*) { destroy(o->parent()); }},
      {"component destroyed", [](GameObject*, Host* h) { destroy(h); }},
      {"stopped by hand", [](GameObject*, Host* h) { h->stopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    Engine::reset();
    int steps = 0;
    auto* o = GameObject::create("parent")->addChild("child");
    auto* host = o->addComponent<Host>();
    host->startCoroutine(forever(&steps));
    Engine::tick(0.1f);
    // One step came from startCoroutine and one from the first tick.
    EXPECT_EQ(steps, 2) << c.name;
    c.act(o, host);
    Engine::tick(0.1f);
    Engine::tick(0.1f);
    // Two more ticks add no step, whichever way the routine was ended.
    EXPECT_EQ(steps, 2) << c.name;
  }
}

// Logs to a vector owned by the test, because the host's own log goes away with the host. destroy
// does not cut the running step short: the body goes on to its next co_await and is not resumed
// from there.
Coroutine selfDestroying(Host* h, std::vector<std::string>* log) {
  co_await WaitForNextFrame{};
  destroy(h->gameObject());
  log->push_back("went on after destroy");
  co_await WaitForNextFrame{};
  log->push_back("never");
}

TEST_F(Coroutines, ARoutineMayDestroyItsOwnObject) {
  auto* host = GameObject::create("host")->addComponent<Host>();
  std::vector<std::string> log;
  host->startCoroutine(selfDestroying(host, &log));
  Handle<Host> h = host;
  Engine::tick(0.1f);
  EXPECT_FALSE(h);
  Engine::tick(0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"went on after destroy"});
}

TEST_F(Coroutines, StartingOnAnInactiveObjectRunsNothing) {
  auto* o = GameObject::create("o");
  auto* host = o->addComponent<Host>();
  o->setActive(false);
  int steps = 0;
  // A refused start shows as id 0, and the body does not run even as far as its first wait.
  EXPECT_EQ(host->startCoroutine(forever(&steps)), 0u);
  EXPECT_EQ(steps, 0);
}

Coroutine child(Host* h) {
  h->log.push_back("child start");
  co_await WaitForSeconds{0.15f};
  h->log.push_back("child end");
}
// Goes on only when the child's body has ended. The child's 0.15 s are over in the second 0.1 s
// frame, and the wait for the load starts after that.
Coroutine parent(Host* h, std::shared_ptr<AsyncOperation> op) {
  co_await child(h);
  h->log.push_back("after child");
  co_await op;
  h->log.push_back("after load");
}

TEST_F(Coroutines, AwaitANestedRoutineAndAnAsyncOperation) {
  SceneManager::registerScene("Lobby", [](Scene&) { GameObject::create("lobbyRoot"); });
  auto* o = GameObject::create("o");
  auto* host = o->addComponent<Host>();
  dontDestroyOnLoad(o);
  auto op = SceneManager::loadSceneAsync("Lobby", LoadSceneMode::Additive);
  host->startCoroutine(parent(host, op));
  for (int i = 0; i < 6; ++i) Engine::tick(0.1f);
  // How many frames the load takes does not matter here, so the per-frame marks are dropped and
  // just the order of the routines' entries is compared.
  std::erase(host->log, "late");
  EXPECT_EQ(host->log, (std::vector<std::string>{"child start", "child end", "after child", "after load"}));
}

}  // namespace
