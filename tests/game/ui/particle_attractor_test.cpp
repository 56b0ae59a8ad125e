// Steering, size and fade of attracted particles, and the target kept without a top bar.
#include "game/ui/particle_attractor.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/particle_system.h"
#include "tests/support/ui_fixture.h"

using com::ostrevan::ui::ParticleAttractor;
using engine::GameObject;
using engine::ui::Particle;
using engine::ui::ParticleSystem;

namespace {

// The particle system and the attractor share one object at the origin and the target lies at
// (300, 400), so a particle at (0, 0) starts 500 away from it, a 3-4-5 triangle that keeps the
// expected values round.
class ParticleAttractorTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = canvas();
    target = box(root, "Coins", {300, 400}, {10, 10});
    GameObject* o = box(root, "Burst", {0, 0}, {10, 10});
    system = o->addComponent<ParticleSystem>();
    // With automatic play off, a test has just the particles it hands in through setParticles.
    system->playOnAwake = false;
    system->maxParticles = 8;
    attractor = o->addComponent<ParticleAttractor>();
    attractor->attractor = target;
  }
  Particle at(float x, float y) {
    Particle p;
    p.position = {x, y, 0};
    // Ten seconds outlast the steps of 0.4 s and 0.1 s taken here, so no particle expires before
    // it is read back.
    p.startLifetime = p.remainingLifetime = 10.0f;
    return p;
  }
  GameObject* root = nullptr;
  GameObject* target = nullptr;
  ParticleSystem* system = nullptr;
  ParticleAttractor* attractor = nullptr;
};

TEST_F(ParticleAttractorTest, WithoutATopBarTheTargetSetStaysAndSteeringBlendsTowardsIt) {
  attractor->particleType = ParticleAttractor::ParticleType::COINS;
  attractor->strength = 100.0f;
  attractor->distance = 2.0f;
  attractor->dampening = 4.0f;
  attractor->gravitational = true;
  tick(1, 0.0f);  // start: no top bar here
  EXPECT_EQ(attractor->attractor.get(), target);
  EXPECT_FLOAT_EQ(attractor->startDist().x, 300.0f);
  EXPECT_FLOAT_EQ(attractor->startDist().y, 400.0f);

  system->setParticles({at(0, 0)}, 1);
  attractor->step(0.4f);  // rate 0.4 / 4 = 0.1
  // curPos (300, 400), dist 500 / 2 = 250: wanted (300, 400) * 100 / 250 = (120, 160)
  const auto v = system->particles()[0].velocity;
  // The particle starts at rest, so a blend of 0.1 towards (120, 160) gives a tenth of it, (12,
  // 16).
  EXPECT_NEAR(v.x, 12.0f, 1e-4f);
  EXPECT_NEAR(v.y, 16.0f, 1e-4f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST_F(ParticleAttractorTest, SizeAndFadeFollowTheDistanceRatioWithTheirFloors) {
  attractor->scaleWithDistance = true;
  attractor->minimumScale = 0.1f;
  attractor->scaleModifier = 2.0f;
  attractor->fadeWithDistance = true;
  attractor->minimumFade = 0.1f;
  tick(1, 0.0f);
  struct Case {
    float x, y, size, alpha;
  };
  // ratio = remaining squared distance over the starting one (500 squared)
  const Case cases[] = {
      {0, 0, 2.0f, 1.0f},                                  // at the start: ratio 1
      {150, 200, 0.5f, std::nearbyint(0.25f * 255) / 255},  // half way: ratio 0.25
      {300, 400, 0.2f, std::nearbyint(0.1f * 255) / 255},   // on the target: the floors
  };
  // Size is the modifier times the ratio, held at its floor. At (150, 200) the distance left is
  // 250, so the ratio is 250² / 500² = 0.25 and the size 2 * 0.25 = 0.5. On the target the floor
  // of 0.1 gives 0.2. Alpha is kept in steps of 1/255, which is why the expected fades are
  // rounded.
  for (const auto& c : cases) {
    system->setParticles({at(c.x, c.y)}, 1);
    attractor->step(0.1f);
    EXPECT_NEAR(system->particles()[0].size, c.size, 1e-5f) << c.x;
    EXPECT_NEAR(system->particles()[0].color.a, c.alpha, 1e-6f) << c.x;
    // In the last case the distance is zero, and dividing by it without a guard would turn the
    // velocity into NaN.
    EXPECT_FALSE(std::isnan(system->particles()[0].velocity.x)) << c.x;
  }
}

}  // namespace
