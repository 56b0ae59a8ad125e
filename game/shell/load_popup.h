#pragma once
// The full-screen spinner (popup POPUP_LOAD) that the popup manager shows while a popup's
// resource loads. A load that ends within half a second never shows the spinner itself: only
// the dimmer fades in at once, the spinner after a delay.

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class LoadPopup : public Popup {
 public:
  static constexpr float FADE_SECONDS = 0.25f;
  static constexpr float DELAY_SECONDS = 0.5f;

  /// Opens the spinner; `closeOpenPopups` becomes its close-all-on-open setting.
  static void show(bool closeOpenPopups = true);
  /// Closes it (without a fade) when it is open.
  static void hide();

  void reset() override;

  /// The object carrying the spinner's canvas group.
  engine::Handle<engine::GameObject> _content;
  engine::Handle<engine::GameObject> _spinner;

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void update() override;

 private:
  int _alphaTweenId = 0;
  int _spinnerTweenId = 0;
  bool _spinning = false;
};

}  // namespace com::ostrevan::system
