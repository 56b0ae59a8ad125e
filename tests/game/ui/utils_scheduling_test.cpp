/*
 * Checks that calls scheduled through Utils run in a later frame, not while being scheduled. Each
 * test steps the frames by hand with tick, given a frame count and seconds per frame, and counts
 * how often its lambda ran. A scheduled call belongs to an object, or to the default owner if no
 * live one is given. That default is static state, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/ui/utils.h"
#include "tests/support/engine_fixture.h"

using com::ostrevan::ui::Utils;

namespace {
class Owner : public engine::Component {};

class UtilsScheduling : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // Without this, a later test would inherit a pointer to this test's component.
    Utils::setDefaultOwner(nullptr);
    EngineTest::TearDown();
  }
};
}  // namespace

TEST_F(UtilsScheduling, ZeroDelayRunsOnTheNextUpdateOnce) {
  auto* obj = engine::GameObject::create("owner");
  int calls = 0;
  Utils::leanSetTimeout(0.0f, [&] { ++calls; }, obj);
  EXPECT_EQ(calls, 0);
  tick(1, 0.016f);
  EXPECT_EQ(calls, 1);
  tick(5, 0.016f);
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilsScheduling, DelayIsCountedInFrameTime) {
  auto* obj = engine::GameObject::create("owner");
  int calls = 0;
  Utils::leanSetTimeout(0.5f, [&] { ++calls; }, obj);
  // Four frames reach 0.4 s, short of the delay; two more reach 0.6 s, far enough past 0.5 that
  // float rounding cannot decide the result.
  tick(4, 0.1f);
  EXPECT_EQ(calls, 0);
  tick(2, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilsScheduling, PendingCallDiesWithItsOwnerOrWhenCancelled) {
  auto* a = engine::GameObject::create("a");
  auto* b = engine::GameObject::create("b");
  int calls = 0;
  // The steps 1, 10 and 100 make a wrong total show which of the three calls ran.
  Utils::leanSetTimeout(0.2f, [&] { ++calls; }, a);
  auto t = Utils::leanSetTimeout(0.2f, [&] { calls += 10; }, b);
  auto named = Utils::leanSetTimeout(0.2f, [&] { calls += 100; }, b).setName("purchaseLoadTimeout");
  (void)named;
  engine::destroy(a);
  engine::Tween::cancel(t.id());
  engine::Tween::cancelByName("purchaseLoadTimeout");
  tick(5, 0.1f);
  EXPECT_EQ(calls, 0);
}

TEST_F(UtilsScheduling, WithoutALiveOwnerTheDefaultOwnerTakesTheCall) {
  auto* mainObj = engine::GameObject::create("MainGame");
  auto* main = mainObj->addComponent<Owner>();
  Utils::setDefaultOwner(main);
  // Destroyed in this frame: its memory lasts until the frame ends, but it is no owner.
  auto* gone = engine::GameObject::create("gone");
  engine::destroy(gone);
  int calls = 0;
  Utils::leanSetTimeout(0.1f, [&] { ++calls; });
  Utils::leanSetTimeout(0.1f, [&] { ++calls; }, gone);
  tick(2, 0.1f);
  EXPECT_EQ(calls, 2);

  // No owner at all: nothing is scheduled.
  engine::destroy(mainObj);
  tick();
  // An id of 0 marks a call that was not scheduled.
  EXPECT_EQ(Utils::leanSetTimeout(0.1f, [&] { ++calls; }).id(), 0);
  tick(2, 0.1f);
  EXPECT_EQ(calls, 2);
}

TEST_F(UtilsScheduling, FrameSetTimeoutRunsAtTheEndOfTheFrame) {
  auto* main = engine::GameObject::create("MainGame")->addComponent<Owner>();
  Utils::setDefaultOwner(main);
  int calls = 0;
  Utils::frameSetTimeout([&] { ++calls; });
  tick();
  EXPECT_EQ(calls, 1);
  tick();
  EXPECT_EQ(calls, 1);
}
