#pragma once
// The chrome most of the game's popups share, at the 1920 x 1080 reference: a canvas at the
// popup layer, a dimmer over the screen, a rounded panel with its shadow, the header band with
// the white title, and a round close button on the band's right end. A popup's builder adds
// its own content to `panel` and wires the close button to its own close.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace com::ostrevan::system {

class Popup;

struct PopupFrame {
  engine::GameObject* root = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* title = nullptr;
  engine::GameObject* closeButton = nullptr;
  /// The panel's half height less the header: where content may start at the top.
  float contentTop = 0;
};

/// A text input in the game's look: a light rounded field with its text and a muted
/// placeholder, accepting at most `characterLimit` characters.
engine::GameObject* buildInputField(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                    engine::Vector2 size, const std::string& placeholder, int characterLimit,
                                    bool multiLine = false);

/// Gives `popup`'s object its own canvas at `sortingOrder` and a canvas group, and wires both
/// to the popup: what every popup starts from, with the shared chrome or without it.
void buildPopupCanvas(Popup* popup, int sortingOrder);

/// Gives `popup`'s object (`root`, already carrying the popup component) the shared chrome and
/// wires the popup's canvas, canvas group and main panel. The popup starts transparent.
PopupFrame buildPopupFrame(Popup* popup, engine::Vector2 panelSize, const std::string& title, int sortingOrder = 400);

}  // namespace com::ostrevan::system

#include "engine/ui/button.h"

namespace com::ostrevan::system {

/// Ties a button's tap to a member of a component, through a handle so that a tap arriving
/// after the component is gone does nothing.
template <class T>
void onTap(engine::GameObject* button, T* target, void (T::*method)()) {
  if (!button) return;
  auto* b = button->getComponent<engine::ui::Button>();
  if (!b) return;
  engine::Handle<T> handle(target);
  b->onClick().addListener([handle, method] {
    if (T* t = handle.get()) (t->*method)();
  });
}

}  // namespace com::ostrevan::system
