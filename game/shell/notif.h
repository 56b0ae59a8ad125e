#pragma once
// Two small helpers of the top bar's kind: `Notif`, a notice bubble that pops in and hides
// itself after a few seconds or on a tap, and `HudIconAttractorDisplay`, the icon pop of a
// particle target outside the counters.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system {

class Notif : public engine::Component {
 public:
  /// A tap closes the bubble only this long after it showed.
  static constexpr float INITIAL_WAIT_CLICK_BUFFER_SECONDS = 0.25f;

  /// Seconds of the pop in and out, and of the wait before hiding (scene data).
  float _time = 0.15f;
  float _showSeconds = 3.0f;
  engine::Handle<engine::GameObject> _canvasGroup;

  void show();
  void hide();
  /// Once per frame while the bubble waits for a tap.
  void onClickWaitUpdate();
  bool up() const { return _timer != 0; }

 protected:
  void update() override;

 private:
  float _startTime = 0.0f;
  int _timer = 0;
  bool _waitingForClick = false;
  bool _wasDown = false;
  bool _releasedThisFrame = false;
};

class HudIconAttractorDisplay : public engine::Component {
 public:
  engine::Handle<engine::GameObject> _icon;
  /// Reward particles reached the target: the icon grows and settles, once at a time.
  void onParticleCollision();
  bool popping() const { return _iconScaled; }

 private:
  bool _iconScaled = false;
};

}  // namespace com::ostrevan::system
