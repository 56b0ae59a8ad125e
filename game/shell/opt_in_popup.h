#pragma once
// The monthly prompt to opt in to offers by e-mail (popup OPT_IN).

#include <functional>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class OptInPopup : public Popup {
 public:
  /// `onComplete` runs when the player is done with it.
  static void open(std::function<void()> onComplete);
};

}  // namespace com::ostrevan::system
