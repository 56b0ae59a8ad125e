#pragma once
// The sliding notice of the lobby scene: a short message slides in from the right edge, stays
// a few seconds and slides out; messages that arrive meanwhile wait, without duplicates, and
// follow one by one. Nothing shows while the player has switched in-game notices off.

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system {

class ToastNotif : public engine::Component {
 public:
  static constexpr float SHOWING_X_POS = 0.0f;
  static constexpr float HIDING_X_POS = 750.0f;
  static constexpr float SECONDS_TO_DISPLAY = 4.0f;

  static ToastNotif* instance();

  void showNotif(const std::string& message, float showSeconds = SECONDS_TO_DISPLAY);
  void onClick();

  bool showing() const { return _showing; }
  const std::deque<std::string>& queue() const { return _queue; }

  // Scene wiring.
  engine::Handle<engine::GameObject> mainRect, messageText;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void present(const std::string& message, float showSeconds);
  void slideOut(float delay);

  bool _showing = false;
  bool _subscribedToBoosts = false;
  std::deque<std::string> _queue;
  int _slideInId = 0;
  int _slideOutId = 0;
};

}  // namespace com::ostrevan::system
