/*
 * Pulls live particles towards a target by copying them out of the particle system, changing their
 * velocity, size and colour, and writing them back once per frame. The start step sizes the copy
 * buffer, finds the target and measures the starting distance, which later steps use to judge
 * progress. Without a system or a target, a step does nothing.
 */
#include "game/ui/particle_attractor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_math.h"
#include "game/shell/hud_counters.h"
#include "game/shell/top_hud.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::Vector2;
using engine::ui::ParticleSystem;
using engine::ui::RectMath;

void ParticleAttractor::start() {
  m_System = gameObject()->getComponent<ParticleSystem>();
  // The buffer's size caps how many particles a step handles; a negative maximum counts as zero.
  if (m_System) m_Particles.resize(static_cast<std::size_t>(std::max(0, m_System->maxParticles)));
  if (particleType != ParticleType::NONE) bindAttractor();
  if (attractor) {
    const Vector2 target = RectMath::position(*attractor);
    const Vector2 here = RectMath::position(*gameObject());
    _startDist = {target.x - here.x, target.y - here.y};
  }
}

void ParticleAttractor::bindAttractor() {
  system::TopHUD* hud = system::TopHUD::instance();
  if (!hud) {
    Utils::log("Top Hud NULL, not binding attractor!");
    return;
  }
  system::CurrencyDisplay* counter = nullptr;
  switch (particleType) {
    case ParticleType::TICKETS: counter = hud->ticketDisplay(); break;
    case ParticleType::COINS: counter = hud->coinDisplay(); break;
    case ParticleType::POWERUPS: counter = hud->powerupDisplay(); break;
    case ParticleType::KEYS: counter = hud->keyDisplay(); break;
    case ParticleType::NONE: break;
  }
  if (counter && counter->particleAttractor()) attractor = counter->particleAttractor();
}

// Needs both the system and the target, which step checks first. World-space particles use the
// target's position as it is; others need it in this object's local space, with the unconverted
// point as fallback.
Vector2 ParticleAttractor::targetInSystemSpace() const {
  const Vector2 screen = RectMath::position(*attractor);
  if (m_System->simulationSpace == ParticleSystem::SimulationSpace::World) return screen;
  auto local = RectMath::screenPointToLocal(*gameObject(), screen);
  return local ? *local : screen;
}

void ParticleAttractor::update() { step(engine::Time::deltaTime()); }

void ParticleAttractor::step(float dt) {
  if (!m_System || !attractor) return;
  const auto& live = m_System->particles();
  const int count = static_cast<int>(std::min(live.size(), m_Particles.size()));
  if (count == 0) {
    // The last particles' changes reach the system once after they are gone.
    if (_dirty) m_System->setParticles(m_Particles, 0);
    _dirty = false;
    return;
  }
  std::copy(live.begin(), live.begin() + count, m_Particles.begin());
  const Vector2 target = targetInSystemSpace();
  const float startSq = _startDist.x * _startDist.x + _startDist.y * _startDist.y;
  // With a frame of 0.02, strength 5, distance 2 and dampening 0.5 the rate is 0.1, or 0.04 when
  // gravitational. The clamp to 1 stops a long frame from overshooting the wanted velocity.
  float rate = gravitational ? dt / dampening : dt * (strength / distance) / dampening;
  rate = std::clamp(rate, 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    auto& p = m_Particles[static_cast<std::size_t>(i)];
    const Vector2 curPos{target.x - p.position.x, target.y - p.position.y};
    const float planar = std::sqrt(curPos.x * curPos.x + curPos.y * curPos.y);
    // The progress ratio is squared: 100 left of a starting 200 gives 0.25, not 0.5.
    const float dist = planar / distance;
    // A start on the target leaves nothing to measure progress by: count it as arrived.
    const float ratio = startSq > 0.0f ? (curPos.x * curPos.x + curPos.y * curPos.y) / startSq : 0.0f;
    if (scaleWithDistance) p.size = std::max(scaleCurve(ratio), minimumScale) * scaleModifier;
    if (fadeWithDistance) {
      // Alpha is rounded to steps of 1/255, and the particle's own colour is replaced by white.
      const float a = std::clamp(std::max(fadeCurve(ratio), minimumFade), 0.0f, 1.0f);
      p.color = engine::Color{1.0f, 1.0f, 1.0f, std::nearbyint(a * 255.0f) / 255.0f};
    }
    if (dist > 0.0f) {
      // The wanted speed is strength times distance however far the particle is. An offset of (30,
      // 40) with distance 2 gives dist 25, and strength 5 then gives (6, 8), a speed of 10.
      const Vector2 wanted{curPos.x * strength / dist, curPos.y * strength / dist};
      p.velocity = {p.velocity.x + (wanted.x - p.velocity.x) * rate, p.velocity.y + (wanted.y - p.velocity.y) * rate,
                    0.0f};
    }
  }
  m_System->setParticles(m_Particles, count);
  _dirty = true;
}

}  // namespace com::ostrevan::ui
