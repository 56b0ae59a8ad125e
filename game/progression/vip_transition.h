#pragma once
// The full-screen transition between the normal and the VIP look: a VIP curtain that covers the
// screen while the game moves into or out of the VIP lobby and its rounds. Its progress runs
// from 0 (the screen covered) to 1 (nothing shown); one instance, made on first use above the
// round and the waiting room.
//
// Paths: VipTransition (the root), VipTransition/Curtain, VipTransition/Curtain/Emblem.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::progression {

class VipTransition : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 1.0f;
  static constexpr float HIDE_SECONDS = 1.5f;

  /// The instance; none until one is made.
  static VipTransition* instance();
  /// The instance, made on first use.
  static VipTransition& ensure();

  /// Stops a running transition and moves the progress from where it stands to 0 (covering,
  /// 1 s) or to 1 (clear, 1.5 s); `onComplete` (may be none) runs at the end.
  void show(bool shouldShow, std::function<void()> onComplete = nullptr);

  float normalizedProgress() const { return _progress; }
  bool showing() const { return _showing; }

  static engine::GameObject* build(engine::GameObject* parent);

  engine::Handle<engine::GameObject> _transitionImage, _emblem;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void apply(float progress);

  float _progress = 1.0f;
  int _showTweenId = 0;
  bool _showing = false;
};

}  // namespace com::ostrevan::progression
