#include "game/ui/sound_manager.h"

namespace com::ostrevan::ui {

void SoundManager::playSound(Sound) {}

}  // namespace com::ostrevan::ui
