/*
 * Simulates UI particles on the CPU, one step per frame. update() picks the scaled or unscaled
 * frame time and hands it to simulate(), which first emits what the cycle clock calls for and then
 * moves, ages and removes the live particles. play() and stop() only set flags and counters that
 * the next step reads. Emission depends on those flags, while motion does not, so particles
 * already in flight finish their lives after a stop.
 */
#include "engine/ui/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

float MinMax::draw() const { return min == max ? min : Random::range(min, max); }

// Copies the settings and the attractor, but no live particles, clock, play state or event
// listeners, so a clone begins empty and stopped. A new setting must be added to this list by
// hand, or clones will get its default. The attractor still refers to the source's target until
// onCloned() maps it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Cloneable(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      startColor(o.startColor),
      gravity(o.gravity),
      maxParticles(o.maxParticles),
      simulationSpace(o.simulationSpace),
      useUnscaledTime(o.useUnscaledTime),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shapeRadius(o.shapeRadius),
      directionAngle(o.directionAngle),
      spreadAngle(o.spreadAngle),
      endSizeFactor(o.endSizeFactor),
      endColor(o.endColor),
      fadeColorOverLifetime(o.fadeColorOverLifetime),
      sprite(o.sprite),
      material(o.material),
      _attractor(o._attractor),
      _attractStrength(o._attractStrength),
      _arrivalRadius(o._arrivalRadius) {}

// Playing starts with the first frame rather than at creation, so that code which adds the
// system and then sets it up plays it as set up.
void ParticleSystem::start() {
  if (playOnAwake) play();
}

void ParticleSystem::setAttractor(GameObject* target, float strength, float arrivalRadius) {
  _attractor = target;
  _attractStrength = strength;
  _arrivalRadius = arrivalRadius;
}

// A running system that was paused goes on from where it was, with its clock and remaining delay
// kept. While a one-shot still has live particles it counts as playing, and a call changes
// nothing.
void ParticleSystem::play() {
  if (_paused) {
    _paused = false;
    return;
  }
  if (_playing) return;
  _playing = true;
  _emitting = true;
  _time = 0.0f;
  _delayLeft = startDelay;
  _emitCarry = 0.0f;
  _burstsDone.assign(bursts.size(), 0);
}

void ParticleSystem::stop(bool clearParticles) {
  _playing = false;
  _emitting = false;
  _paused = false;
  if (clearParticles) _particles.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

// The count is held between zero and the buffer's size, so a larger count takes the whole buffer.
void ParticleSystem::setParticles(const std::vector<Particle>& buffer, int count) {
  count = std::clamp(count, 0, static_cast<int>(buffer.size()));
  _particles.assign(buffer.begin(), buffer.begin() + count);
}

void ParticleSystem::emitOne() {
  // At the limit the particle is dropped, not postponed: simulate() has already counted it as
  // emitted.
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  Particle p;
  // The spread is centred on the direction: 90 degrees with a spread of 40 gives angles from 70 to
  // 110.
  float a = (directionAngle + (Random::value() - 0.5f) * spreadAngle) * kDegToRad;
  // The square root spreads the points evenly over the circle's area. A draw of 0.25 gives half
  // the radius, and that inner circle holds a quarter of the area.
  float r = shapeRadius > 0.0f ? shapeRadius * std::sqrt(Random::value()) : 0.0f;
  float pa = Random::value() * 360.0f * kDegToRad;
  Vector3 origin{r * std::cos(pa), r * std::sin(pa), 0.0f};
  // In world space the origin becomes a screen point once, at birth, so moving the object later
  // does not drag its flying particles along.
  if (simulationSpace == SimulationSpace::World && gameObject()) {
    origin = RectMath::localToScreen(*gameObject()).apply(origin.xy());
  }
  float speed = startSpeed.draw();
  p.position = origin;
  p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0.0f};
  // The lower bound keeps simulate() from dividing by a zero lifetime.
  p.startLifetime = p.remainingLifetime = std::max(0.001f, startLifetime.draw());
  p.startSize = p.size = startSize.draw();
  p.startColor = p.color = startColor;
  p.rotation = startRotation.draw();
  p.seed = static_cast<std::uint32_t>(Random::range(0, 1 << 30));
  _particles.push_back(p);
}

Vector3 ParticleSystem::attractorPosition() const {
  GameObject* target = _attractor.get();
  if (!target) return {};
  Vector2 screen = RectMath::position(*target);
  if (simulationSpace == SimulationSpace::World || !gameObject()) return screen;
  auto inv = RectMath::localToScreen(*gameObject()).inverse();
  return inv ? Vector3(inv->apply(screen)) : Vector3(screen);
}

void ParticleSystem::update() { simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::simulate(float dt) {
  if (_paused || dt <= 0.0f) return;
  // Emission.
  if (_playing && _emitting) {
    // The delay uses up its part of the step first: with 0.3 s of delay left and a step of 0.5 s,
    // 0.2 s goes to emission.
    float step = dt;
    if (_delayLeft > 0.0f) {
      float used = std::min(_delayLeft, step);
      _delayLeft -= used;
      step -= used;
    }
    if (step > 0.0f) {
      // Bursts may be added or removed after play(); added ones start with no repeats done.
      if (_burstsDone.size() != bursts.size()) _burstsDone.resize(bursts.size(), 0);
      float before = _time;
      _time += step;
      for (std::size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        // A long step catches up on each repeat it passed. With time 0.5, interval 0.1 and three
        // cycles, a step from 0.4 to 0.65 fires the repeats at 0.5 and 0.6.
        while (_burstsDone[b] < std::max(1, burst.cycles) && burst.time + _burstsDone[b] * burst.interval <= _time) {
          emit(burst.count);
          ++_burstsDone[b];
        }
      }
      // Fractions are carried between steps, or low rates would emit nothing. At 10 per second and
      // steps of 0.016 s each step adds 0.16, so the seventh reaches 1.12, emits one and keeps
      // 0.12.
      _emitCarry += rateOverTime * (std::min(_time, duration) - std::min(before, duration));
      int whole = static_cast<int>(_emitCarry);
      emit(whole);
      _emitCarry -= whole;
      if (_time >= duration) {
        if (loop) {
          // Keeps the overshoot, so a clock at 1.05 in a cycle of 1 s restarts at 0.05.
          _time = std::fmod(_time, std::max(duration, 0.001f));
          _burstsDone.assign(bursts.size(), 0);
        } else {
          _emitting = false;
        }
      }
    }
  }
  // Motion and ageing.
  bool attracting = static_cast<bool>(_attractor);
  Vector3 target = attracting ? attractorPosition() : Vector3{};
  int arrived = 0;
  for (auto& p : _particles) {
    p.remainingLifetime -= dt;
    if (attracting) {
      Vector3 to = target - p.position;
      float d = to.length();
      // An arrived particle is only marked here and erased after the loop. Testing the distance
      // first also keeps a particle right on the target away from the division below.
      if (d <= _arrivalRadius) {
        p.remainingLifetime = -1.0f;
        ++arrived;
        continue;
      }
      // Steer: accelerate towards the target and bleed off sideways speed.
      Vector3 dir = to / d;
      p.velocity = p.velocity + dir * (_attractStrength * dt);
      float damping = std::clamp(1.0f - 2.0f * dt, 0.0f, 1.0f);
      float along = p.velocity.x * dir.x + p.velocity.y * dir.y;
      Vector3 side = p.velocity - dir * along;
      p.velocity = dir * along + side * damping;
    }
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    // Runs from 0 at birth to 1 at death. Size and colour are worked out afresh from the start
    // values, so changes a caller makes to them last only until the next step. With an
    // endSizeFactor of 0.5, a particle halfway through life has 0.75 of its start size.
    float life = 1.0f - std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
    p.size = p.startSize * (1.0f + (endSizeFactor - 1.0f) * life);
    p.color = fadeColorOverLifetime ? Color{p.startColor.r * (1 + (endColor.r - 1) * life),
                                            p.startColor.g * (1 + (endColor.g - 1) * life),
                                            p.startColor.b * (1 + (endColor.b - 1) * life),
                                            p.startColor.a * (1 + (endColor.a - 1) * life)}
                                    : p.startColor;
  }
  _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                   _particles.end());
  // Raised after the loop and the erase, so a listener that emits or clears does not disturb the
  // iteration.
  for (int i = 0; i < arrived; ++i) _onParticleArrived.invoke();
  if (_playing && !_emitting && !loop && _particles.empty() && _time >= duration) _playing = false;
}

}  // namespace engine::ui
