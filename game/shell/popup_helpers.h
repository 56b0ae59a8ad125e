#pragma once
// Small pieces the account popups (settings, profile, support centre, push settings, opt-in)
// share: the tap sound of their buttons, reading a stored toggle back as its ToggleButton, and
// telling the server about an account change whose reply nobody waits for.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace com::ostrevan::ui {
class ToggleButton;
}

namespace com::ostrevan::system {

/// The DAUB sound every popup button plays when tapped.
void daub();

/// The ToggleButton a popup keeps as a plain component handle; null once it is gone or when
/// the component is something else.
ui::ToggleButton* toggleOf(const engine::Handle<engine::Component>& toggle);

/// Sends the account (name, e-mail, settings) to the server without waiting for the reply:
/// the profile already holds the change, and every later update sends the whole account again.
void sendAccountUpdate();

}  // namespace com::ostrevan::system
