/*
 * Checks the easing curves against closed-form values, then drives tweens frame by frame through
 * the engine fixture. The tween tests start tweens on an object, call tick with a number of frames
 * and a step in seconds, and read back the transform, a captured counter or the number of live
 * tweens. Tweens, name lookup and recorder are reached through static calls, so what is left
 * running matters as much as what has completed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class Tweens : public testing_support::EngineTest {};

TEST(Easing, MatchesTheClosedFormCurves) {
  const float pi = std::numbers::pi_v<float>;
  struct Point {
    Ease ease;
    float t;
    float expected;
  };
  // The bounce rows depend on the arc that t falls in: OutBounce at 0.2 is below 1 / 2.75, so it
  // is 7.5625 * 0.04 = 0.3025, while at 0.5 the second arc gives about 0.7656. InBounce at 0.8
  // mirrors the first, 1 - 0.3025.
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
      {Ease::InOutCubic, 0.25f, 4 * 0.25f * 0.25f * 0.25f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InOutSine, 0.25f, (1.0f - std::cos(pi / 4)) / 2},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {Ease::OutExpo, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
      {Ease::InCirc, 0.6f, 1.0f - std::sqrt(1.0f - 0.36f)},
      {Ease::OutCirc, 0.4f, std::sqrt(1.0f - 0.36f)},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::OutElastic, 0.1f, std::pow(2.0f, -1.0f) * std::sin((1.0f - 0.75f) * 2 * pi / 3) + 1.0f},
      {Ease::InElastic, 0.9f, -std::pow(2.0f, -1.0f) * std::sin((9.0f - 10.75f) * 2 * pi / 3)},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
      {Ease::InBounce, 0.8f, 1.0f - 7.5625f * 0.04f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Point& p : points)
    EXPECT_NEAR(evaluateEase(p.ease, p.t), p.expected, 1e-5f) << easeName(p.ease) << " at " << p.t;
  // Walks the enum by number up to InOutBounce, so an ease placed after it would go unchecked
  // here. The ends are compared exactly, because a finished tween has to land on its target.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f) << easeName(static_cast<Ease>(e));
    EXPECT_EQ(evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f) << easeName(static_cast<Ease>(e));
  }
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST_F(Tweens, MoveReachesItsTargetAndCompletesOnce) {
  auto* o = GameObject::create("o");
  o->rectTransform().setAnchoredPosition({10, 0});
  int completions = 0;
  Tween::move(o, {20, 40}, 1.0f).setOnComplete([&] { ++completions; });
  tick(5, 0.1f);
  EXPECT_NEAR(o->rectTransform().anchoredPosition().x, 15.0f, 1e-4f);
  EXPECT_NEAR(o->rectTransform().anchoredPosition().y, 20.0f, 1e-4f);
  tick(6, 0.1f);
  EXPECT_EQ(o->rectTransform().anchoredPosition(), Vector2(20, 40));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(Tweens, DelayedStartReadsTheValueWhenTheDelayEnds) {
  auto* o = GameObject::create("o");
  Tween::moveY(o, 0.0f, 0.5f).setDelay(1.0f);
  tick(5, 0.1f);
  o->rectTransform().setAnchoredPosition({0, -150});  // moved meanwhile
  tick(5, 0.1f);                                        // delay over; starts from -150
  // Three steps are 0.3 of 0.5 seconds, so 60% of the way from -150 to 0, which is -60. A start
  // value read at creation would have ignored the move made during the delay.
  tick(3, 0.1f);
  EXPECT_NEAR(o->rectTransform().anchoredPosition().y, -150.0f + 150.0f * 0.6f, 1e-3f);
}

TEST_F(Tweens, DelayedCallOfZeroRunsOnTheNextPassAndNotBefore) {
  auto* o = GameObject::create("o");
  int calls = 0;
  Tween::delayedCall(o, 0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  tick();
  EXPECT_EQ(calls, 1);
  // Started from a completion: waits for the next frame's pass.
  Tween::delayedCall(o, 0.0f, [&] { Tween::delayedCall(o, 0.0f, [&] { ++calls; }); });
  tick();
  EXPECT_EQ(calls, 1);
  // The outer call ran in the previous pass and started the inner one there. Running both in one
  // pass would let a zero-delay call that restarts itself loop without end.
  tick();
  EXPECT_EQ(calls, 2);
}

TEST_F(Tweens, DelayedCallCountsGameTime) {
  auto* o = GameObject::create("o");
  int calls = 0;
  Tween::delayedCall(o, 0.75f, [&] { ++calls; });
  tick(7, 0.1f);
  // Seven steps make 0.7 seconds, short of 0.75; the eighth makes 0.8.
  EXPECT_EQ(calls, 0);
  tick(1, 0.1f);
  EXPECT_EQ(calls, 1);
  Time::setTimeScale(0.0f);
  Tween::delayedCall(o, 0.1f, [&] { ++calls; });
  auto unscaled = Tween::delayedCall(o, 0.1f, [&] { calls += 10; });
  // With the time scale at 0 only this call sees time pass. It adds 10 where the scaled one adds
  // 1, so the total tells which of the two ran.
  unscaled.setIgnoreTimeScale();
  tick(3, 0.1f);
  EXPECT_EQ(calls, 11) << "a paused game holds the scaled call only";
}

TEST_F(Tweens, CancelsStopWithoutRunningCompletions) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  int completions = 0;
  auto bump = [&] { ++completions; };
  Tween::delayedCall(a, 0.2f, bump).setName("purchaseLoadTimeout");
  Tween::scale(b, 2.0f, 0.2f).setName("purchaseLoadTimeout").setOnComplete(bump);
  Tween::delayedCall(b, 0.2f, bump).setName("xptext");
  int byId = Tween::delayedCall(a, 0.2f, bump).id();
  int owned = Tween::delayedCall(b, 0.2f, bump).id();
  // The name is shared by a call on a and a scale on b, so names match across objects and kinds of
  // tween.
  EXPECT_EQ(Tween::cancelByName("purchaseLoadTimeout"), 2);
  EXPECT_TRUE(Tween::cancel(byId));
  EXPECT_FALSE(Tween::cancel(byId));
  EXPECT_TRUE(Tween::isTweening(owned));
  tick(5, 0.1f);
  EXPECT_EQ(completions, 2) << "only the xptext call and the owned one remain";
  Tween::delayedCall(b, 0.2f, bump);
  Tween::delayedCall(b, 0.2f, bump);
  // Counts only what still runs on b: the earlier xptext and owned calls have finished, which
  // leaves the two new ones.
  EXPECT_EQ(Tween::cancel(b), 2);
  tick(5, 0.1f);
  EXPECT_EQ(completions, 2);
}

TEST_F(Tweens, ATweenBoundToADestroyedObjectNeverFires) {
  auto* o = GameObject::create("popup");
  int calls = 0;
  float last = -1;
  Tween::delayedCall(o, 0.0f, [&] { ++calls; });
  Tween::value(o, 0.0f, 1.0f, 1.0f, [&](float v) { last = v; }).setOnComplete([&] { ++calls; });
  destroy(o);
  tick(20, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(last, -1.0f);
  EXPECT_EQ(Tween::count(), 0);
  // Destroyed after the pass of its frame, the same holds.
  auto* p = GameObject::create("late");
  // Destroys its victim in lateUpdate, after that frame's tween pass. The 0.15-second call falls
  // due in the second step of 0.1, when its object is already gone.
  struct Killer : Component {
    Handle<GameObject> victim;
    void lateUpdate() override {
      if (auto* v = victim.get()) destroy(v);
    }
  };
  GameObject::create("k")->addComponent<Killer>()->victim = p;
  Tween::delayedCall(p, 0.15f, [&] { ++calls; });
  tick(5, 0.1f);
  EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, AHandleOutlivingItsTweenLeavesTheNextTweenInItsPlaceAlone) {
  auto* o = GameObject::create("o");
  auto finished = Tween::delayedCall(o, 0.0f, [] {});
  tick(1);
  ASSERT_FALSE(finished.isRunning());
  int completions = 0;
  auto next = Tween::delayedCall(o, 0.2f, [&] { ++completions; });  // takes the freed place
  // Each setter would leave a trace if it reached the new tween: cancelByName would find the name,
  // the completion would add 100, and the delay would hold the tween back past the three ticks.
  finished.setName("stale").setOnComplete([&] { completions += 100; }).setDelay(5.0f);
  EXPECT_EQ(Tween::cancelByName("stale"), 0);
  EXPECT_FALSE(Tween::cancel(finished.id()));
  EXPECT_TRUE(next.isRunning());
  tick(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, AnEmptyUpdateCallbackIsNoCallback) {
  auto* o = GameObject::create("o");
  int completions = 0;
  Tween::value(o, 0.0f, 1.0f, 0.2f).setOnUpdate({}).setOnComplete([&] { ++completions; });
  Tween::value(o, Vector2(0, 0), Vector2(1, 1), 0.2f).setOnUpdateVector2({});
  tick(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(Tweens, RepeatAndPingPong) {
  auto* o = GameObject::create("o");
  std::vector<float> seen;
  int done = 0;
  Tween::value(o, 0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); })
      .setPingPong(1)
      .setOnComplete([&] { ++done; });
  // A ping-pong count of 1 adds one way back: steps of 0.25 over legs of 0.5 seconds give 0.5, 1,
  // then 0.5, 0. The remaining eight ticks must add no values.
  tick(12, 0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(done, 1);
  seen.clear();
  // The repeat count is the total number of runs, unlike the ping-pong count above, which is the
  // extra leg.
  Tween::value(o, 0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); }).setRepeat(2);
  tick(6, 0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
  auto endless = Tween::scale(o, 1.1f, 1.0f).setPingPong().setEase(Ease::InOutSine);
  tick(100, 0.1f);
  EXPECT_TRUE(endless.isRunning());
}

TEST_F(Tweens, SetFromOverridesTheStartValue) {
  auto* o = GameObject::create("o");
  Tween::scale(o, 1.0f, 0.25f).setFrom(Vector3(0, 0, 0)).setEase(Ease::OutBack);
  // A step of zero seconds still applies the start value, so the object shows it from the first
  // pass.
  tick(1, 0.0f);
  EXPECT_EQ(o->rectTransform().localScale(), Vector3(0, 0, 0));
  tick(1, 0.25f);
  EXPECT_EQ(o->rectTransform().localScale(), Vector3(1, 1, 1));
}

TEST_F(Tweens, UiPropertiesGoThroughTheInstalledAccessors) {
  auto* o = GameObject::create("o");
  float alpha = 0.0f;
  Color colour = Color::white();
  Tween::setCanvasAlphaAccess([&](GameObject&) { return alpha; }, [&](GameObject&, float a) { alpha = a; });
  Tween::setGraphicColorAccess([&](GameObject&) { return colour; }, [&](GameObject&, Color c) { colour = c; });
  Tween::alphaCanvas(o, 1.0f, 0.5f);
  Tween::alpha(o, 0.0f, 0.5f);
  tick(1, 0.25f);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  // The accessors capture locals of this test by reference and the tweens are only halfway, so
  // both pairs must be taken out before the test returns.
  Tween::setCanvasAlphaAccess({}, {});
  Tween::setGraphicColorAccess({}, {});
}

TEST_F(Tweens, ThePoolRefusesTweensBeyondItsMaximum) {
  Tween::init(2);
  auto* o = GameObject::create("o");
  EXPECT_NE(Tween::delayedCall(o, 1, [] {}).id(), 0);
  EXPECT_NE(Tween::delayedCall(o, 1, [] {}).id(), 0);
  auto refused = Tween::delayedCall(o, 1, [] {});
  EXPECT_EQ(refused.id(), 0);
  // A refused handle still accepts chained setters, so a caller can configure a tween without
  // checking its id first.
  EXPECT_FALSE(refused.setEase(Ease::OutQuad).isRunning());
  tick(11, 0.1f);
  EXPECT_NE(Tween::delayedCall(o, 1, [] {}).id(), 0) << "finished tweens free their places";
}

TEST_F(Tweens, TheRecorderListsTheTimeline) {
  TweenRecorder::start();
  auto* bar = GameObject::create("Reset")->addChild("bottomBar");
  bar->rectTransform().setAnchoredPosition({0, -150});
  Tween::moveY(bar, 0.0f, 0.5f).setDelay(1.0f).setEase(Ease::OutQuad).setName("bar");
  Tween::delayedCall(bar, 0.1f, [] {});
  // Records exist as soon as the tweens are created, before any tick, and the ease, delay and name
  // chained on afterwards reach them too.
  ASSERT_EQ(TweenRecorder::records().size(), 2u);
  const TweenRecord& r = TweenRecorder::records()[0];
  EXPECT_EQ(r.target, "Reset/bottomBar");
  EXPECT_EQ(r.property, "moveY");
  EXPECT_EQ(r.from, std::vector<float>{-150.0f});
  EXPECT_EQ(r.to, std::vector<float>{0.0f});
  EXPECT_EQ(r.duration, 0.5f);
  EXPECT_EQ(r.delay, 1.0f);
  EXPECT_EQ(r.ease, Ease::OutQuad);
  EXPECT_EQ(r.name, "bar");
  EXPECT_EQ(TweenRecorder::records()[1].property, "delayedCall");
  EXPECT_EQ(TweenRecorder::records()[1].duration, 0.1f);
}

}  // namespace
