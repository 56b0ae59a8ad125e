/*
 * Gives popups short calls for a sound, a toggle lookup and an account update.
 */
#include "game/shell/popup_helpers.h"

#include "game/server/ostrevan_web_services.h"
#include "game/ui/sound_manager.h"
#include "game/ui/toggle_button.h"

namespace com::ostrevan::system {

void daub() { ui::SoundManager::playSound(ui::SoundManager::Sound::DAUB); }

// Yields null both for an empty handle and for another component type, so callers must check.
ui::ToggleButton* toggleOf(const engine::Handle<engine::Component>& toggle) {
  return dynamic_cast<ui::ToggleButton*>(toggle.get());
}

void sendAccountUpdate() { server::OstrevanWebServices::instance().updateAccount(nullptr, nullptr); }

}  // namespace com::ostrevan::system
