/*
 * Runs an animator and a particle system in fixed steps and checks the state they reach. The clips
 * come from a helper that writes time over length into a canvas group's alpha, so the alpha shows
 * how far a clip has played. The particle tests rely on counts instead, which follow from bursts,
 * lifetimes and the number of ticks.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rect_math.h"
#include "tests/support/ui_fixture.h"

using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

namespace {

class AnimationTest : public testing_support::UiTest {};

// A clip that fades the object's group in over `length` seconds.
AnimationClip fade(float length, bool loop = false) {
  AnimationClip c;
  c.length = length;
  c.loop = loop;
  // The length is captured by value because the clip outlives this call. The object it plays on
  // must have a CanvasGroup, since the lookup is dereferenced directly, and the length must not be
  // 0.
  c.sample = [length](GameObject& o, float t) { o.getComponent<CanvasGroup>()->setAlpha(t / length); };
  return c;
}

TEST_F(AnimationTest, AnimatorPlaysStatesTriggersAndEvents) {
  auto* root = canvas();
  auto* chest = box(root, "Chest", {0, 0}, {100, 100});
  auto* group = chest->addComponent<CanvasGroup>();
  auto* anim = chest->addComponent<Animator>();
  std::vector<std::string> events;
  AnimationClip open = fade(1.0f);
  open.events.push_back({0.5f, [&](GameObject&) { events.push_back("half"); }});
  anim->addState("Idle", fade(2.0f, true));
  anim->addState("Chest_Open", open);
  anim->addState("chest_glow_idle", fade(1.0f, true));
  anim->addTransition("Idle", "Chest_Open", "Open");
  anim->addTransition("Chest_Open", "chest_glow_idle");  // when the opening has played
  tick(1, 0.5f);
  EXPECT_EQ(anim->currentState(), "Idle") << "the first state is the default";
  // Half a second into a clip of two seconds gives 0.25.
  EXPECT_NEAR(group->alpha(), 0.25f, 1e-4);

  anim->setTrigger("Open");
  tick(1, 0.25f);
  EXPECT_EQ(anim->currentState(), "Chest_Open");
  EXPECT_FALSE(anim->isTriggerSet("Open")) << "the transition used the trigger up";
  tick(1, 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"half"}));
  tick(1, 0.5f);
  EXPECT_EQ(anim->currentState(), "chest_glow_idle") << "a finished clip moves on by itself";

  anim->play("Chest_Open", 0.75f);
  EXPECT_NEAR(group->alpha(), 0.75f, 1e-4) << "play poses at once";
  anim->play("no such state");
  EXPECT_EQ(anim->currentState(), "Chest_Open");

  anim->setEnabled(false);
  float before = group->alpha();
  // Left enabled, the clip would move on from 0.75 during these 0.3 seconds.
  tick(3, 0.1f);
  EXPECT_FLOAT_EQ(group->alpha(), before) << "a disabled animator holds still";
}

TEST_F(AnimationTest, ParticlesEmitInBurstsAgeAndStop) {
  engine::Random::seed(7);
  auto* root = canvas();
  auto* fx = box(root, "Coins", {0, 0}, {10, 10});
  auto* ps = fx->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->duration = 1.0f;
  ps->startLifetime = MinMax(0.5f);
  ps->startSpeed = MinMax(100.0f, 200.0f);
  ps->bursts = {{0.0f, 10, 1, 0.0f}, {0.5f, 5, 2, 0.1f}};
  ps->endSizeFactor = 0.0f;
  ps->play();
  tick(1, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10);
  for (const auto& p : ps->particles()) EXPECT_LT(p.size, p.startSize) << "shrinks over its life";
  tick(12, 0.05f);  // t = 0.65: both repeats of the second burst went out, the first died
  // The count is 10 again, but of other particles: the first ten lived 0.5 seconds, and the second
  // burst sent 5 at 0.5 and 5 more at 0.6.
  EXPECT_EQ(ps->particleCount(), 10);
  // Two more seconds outlast both the duration of 1 and the last lifetime of 0.5.
  tick(40, 0.05f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive()) << "a one-shot system ends when its last particle dies";

  ps->emit(3);
  EXPECT_EQ(ps->particleCount(), 3) << "emit works while stopped";
  ps->stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->maxParticles = 4;
  ps->emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(AnimationTest, AttractedParticlesArriveAtTheirTarget) {
  engine::Random::seed(3);
  auto* root = canvas();
  auto* counter = box(root, "CoinCounter", {700, 400}, {80, 80});
  auto* fx = box(root, "Burst", {0, 0}, {10, 10});
  auto* ps = fx->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startLifetime = MinMax(10.0f);
  ps->startSpeed = MinMax(300.0f);
  ps->setAttractor(counter);
  int arrived = 0;
  ps->onParticleArrived().addListener([&] { ++arrived; });
  ps->emit(25);
  // Five seconds is half the lifetime of 10, so no particle can have gone by age, and an empty
  // system means that all 25 arrived.
  tick(300, 1.0f / 60);
  EXPECT_EQ(arrived, 25);
  EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
