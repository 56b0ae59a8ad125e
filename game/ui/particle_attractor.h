#pragma once
// ParticleAttractor: steers a particle system's particles towards a target, such as the top
// bar's coin counter for coins that fly there, and can shrink and fade them by how far along
// they are (their squared distance over the squared distance at the start).

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/particle_system.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::ui {

class ParticleAttractor : public engine::Component {
 public:
  enum class ParticleType : int { NONE = 0, TICKETS = 1, COINS = 2, POWERUPS = 3, KEYS = 4 };
  /// A curve over the distance ratio (1 at the start, 0 at the target).
  using Curve = std::function<float(float)>;

  /// Any but NONE takes the matching top bar counter's attractor as the target at start.
  ParticleType particleType = ParticleType::NONE;
  engine::Handle<engine::GameObject> attractor;
  /// Steering rate: frame time / dampening when set, else also times strength / distance.
  bool gravitational = false;
  float strength = 1.0f;
  float distance = 1.0f;
  float dampening = 1.0f;
  bool scaleWithDistance = false;
  Curve scaleCurve = [](float t) { return t; };
  float minimumScale = 0.0f;
  float scaleModifier = 1.0f;
  bool fadeWithDistance = false;
  Curve fadeCurve = [](float t) { return t; };
  float minimumFade = 0.0f;

  /// Takes the target from the top bar by particleType; without a top bar keeps the one set.
  void bindAttractor();
  /// One steering step over the live particles.
  void step(float frameSeconds);
  engine::Vector2 startDist() const { return _startDist; }

 protected:
  void start() override;
  void update() override;

 private:
  engine::Vector2 targetInSystemSpace() const;

  engine::Handle<engine::ui::ParticleSystem> m_System;
  std::vector<engine::ui::Particle> m_Particles;
  engine::Vector2 _startDist{0.0f, 0.0f};
  bool _dirty = false;
};

}  // namespace com::ostrevan::ui
