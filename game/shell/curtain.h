#pragma once
// The theatre curtain that covers the screen while the lobby switches halves, while a round is
// built and ended, and while the daily spin opens and closes. One instance survives scene loads;
// a call made while it animates is dropped, its callback included.

#include <functional>

#include "engine/core/component.h"

namespace com::ostrevan::system {

class Curtain : public engine::Component {
 public:
  static Curtain* instance();

  void openCurtain(std::function<void()> onComplete = nullptr);
  void closeCurtain(std::function<void()> onComplete = nullptr);
  /// Alpha 1 or 0 at once.
  void show(bool shouldShow);
  bool animating() const { return _animating; }

  engine::Handle<engine::GameObject> curtainTop, curtainLeft, curtainLeftMiddle, curtainLeftCenter, curtainRight,
      curtainRightMiddle, curtainRightCenter;
  /// The object carrying the curtain's canvas group.
  engine::Handle<engine::GameObject> _canvasGroup;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  bool _animating = false;
};

}  // namespace com::ostrevan::system
