/*
 * Switches the count sound on or off and shows the new state as a speaker picture and a
 * short-lived bubble. A click flips the stored setting, then toggleSound reads it back and updates
 * both. The bubble appears only during play, while the picture changes in any game state.
 */
#include "game/round/countdown_toggle_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/player_settings_context.h"
#include "game/round/bingo_game.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;

CountdownToggle::CountdownToggle() = default;
CountdownToggle::~CountdownToggle() = default;

// Settings supplied from outside win; otherwise a private copy is created and loaded once, then
// reused.
data::PlayerSettingsContext& CountdownToggle::settings() {
  if (playerSettings) return *playerSettings;
  if (!_ownSettings) {
    _ownSettings = std::make_unique<data::PlayerSettingsContext>();
    _ownSettings->load();
  }
  return *_ownSettings;
}

void CountdownToggle::onClick() {
  data::PlayerSettingsContext& s = settings();
  s.setCountSound(!s.countSound());
  toggleSound();
}

void CountdownToggle::toggleSound(std::optional<bool>) {
  bool on = settings().countSound();
  if (speakerImage)
    if (auto* image = speakerImage->getComponent<engine::ui::Image>()) image->setSprite(on ? speakerOnImage : speakerOffImage);
  showNotif(on ? ON_TEXT : OFF_TEXT);
}

void CountdownToggle::showNotif(const std::string& message) {
  BingoGame* game = BingoGame::instance();
  if (!notif || !game || game->state() != BingoGame::BingoGameState::PLAYING) return;
  if (notifText)
    if (auto* text = notifText->getComponent<engine::ui::Text>()) text->setText(message);
  notif->setActive(true);
  // A hide still pending from an earlier click would close the new bubble early: after clicks at 0
  // and 2 s, it would start at 3 s instead of 5 s.
  Tween::cancelByName("leaderboardSoundScale");
  Tween::cancelByName("leaderboardSoundScale2");
  ui::SoundManager::playSound(ui::SoundManager::Sound::POP);
  Tween::scale(notif, engine::Vector3{1, 1, 1}, 0.15f).setEase(Ease::OutBack).setName("leaderboardSoundScale");
  engine::GameObject* bubble = notif;
  Tween::scale(bubble, engine::Vector3{0, 0, 0}, 0.25f)
      .setDelay(3.0f)
      .setEase(Ease::OutSine)
      .setName("leaderboardSoundScale2")
      .setOnComplete([bubble] { bubble->setActive(false); });
}

}  // namespace com::ostrevan::round
