#pragma once
// A minimal particle system for the UI's bursts and sparkles: particles are emitted over
// time or in bursts from a circle, fly with a start speed in a spread of directions under
// gravity, change size and colour over their life, and may be pulled towards a target
// object (coins flying to a counter), dying on arrival. Positions are in the system's own
// space (or screen space when simulating in world space); the renderer draws each particle
// as its sprite at its size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/material.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;
  Color startColor = Color::white();
  Color color = Color::white();
  float rotation = 0.0f;  ///< degrees
  std::uint32_t seed = 0;
};

/// A value drawn uniformly between two constants each time it is needed.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads like a number
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  float draw() const;
};

struct ParticleBurst {
  float time = 0.0f;  ///< seconds into the system's cycle
  int count = 10;
  int cycles = 1;          ///< how many times it repeats
  float interval = 0.01f;  ///< seconds between repeats
};

class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  enum class SimulationSpace { Local, World };

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // --- main settings ------------------------------------------------------------
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  MinMax startLifetime{1.0f};
  MinMax startSpeed{200.0f};
  MinMax startSize{32.0f};
  MinMax startRotation{0.0f};
  Color startColor = Color::white();
  /// Units per second squared, downwards (negative y) when positive.
  float gravity = 0.0f;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;

  // --- emission and shape -------------------------------------------------------
  float rateOverTime = 0.0f;  ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0.0f;       ///< emit from a random point of this circle
  float directionAngle = 90.0f;   ///< degrees, 90 = up
  float spreadAngle = 360.0f;     ///< degrees of the arc around the direction

  // --- over the lifetime ----------------------------------------------------------
  float endSizeFactor = 1.0f;      ///< size at death as a share of the start size
  Color endColor = Color::white(); ///< multiplies in towards the end of life
  bool fadeColorOverLifetime = false;

  // --- drawing ------------------------------------------------------------------
  std::string sprite;  ///< the particles' sprite name (empty: a soft dot)
  std::shared_ptr<Material> material;  ///< how the renderer tints them (a colour row, a shine)

  // --- attraction ---------------------------------------------------------------
  /// Pulls live particles towards an object's pivot; they die within `arrivalRadius`.
  void setAttractor(GameObject* target, float strength = 3000.0f, float arrivalRadius = 24.0f);
  GameObject* attractor() const { return _attractor.get(); }
  /// Raised once for each particle that reaches the attractor.
  UiEvent<>& onParticleArrived() { return _onParticleArrived; }

  // --- control ------------------------------------------------------------------
  void play();
  /// Stops emitting; with clear the live particles go too.
  void stop(bool clear = false);
  void pause() { _paused = true; }
  void clear() { _particles.clear(); }
  /// Emits `count` particles at once, whether playing or not.
  void emit(int count);
  bool isPlaying() const { return _playing && !_paused; }
  bool isEmitting() const { return _emitting; }
  bool isPaused() const { return _paused; }
  /// Playing, or particles still alive.
  bool isAlive() const { return isPlaying() || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  /// Seconds into the current cycle.
  float time() const { return _time; }

  /// The live particles; a caller may change them and write them back.
  const std::vector<Particle>& particles() const { return _particles; }
  std::vector<Particle>& mutableParticles() { return _particles; }
  /// Replaces the live particles with the first `count` of the buffer (as effects that steer particles do).
  void setParticles(const std::vector<Particle>& buffer, int count);

  /// Moves the simulation on by `dt` seconds (the frame does this while enabled).
  void simulate(float dt);
  void onCloned(const CloneMap& map) override { _attractor = map.map(_attractor); }

 protected:
  void start() override;
  void update() override;

 private:
  void emitOne();
  Vector3 attractorPosition() const;

  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  bool _paused = false;
  float _time = 0.0f;
  float _delayLeft = 0.0f;
  float _emitCarry = 0.0f;
  std::vector<int> _burstsDone;
  Handle<GameObject> _attractor;
  float _attractStrength = 3000.0f;
  float _arrivalRadius = 24.0f;
  UiEvent<> _onParticleArrived;
};

}  // namespace engine::ui
