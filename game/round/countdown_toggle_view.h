#pragma once
// The round's speaker button: switches the winner sounds (the spoken count of the bingos left,
// played whenever a bingo is counted) on and off, and says which in a small bubble while a
// round is being played.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}
namespace com::ostrevan::data {
class PlayerSettingsContext;
}

namespace com::ostrevan::round {

class CountdownToggle : public engine::Component {
 public:
  static constexpr const char* ON_TEXT = "Winner sounds are \n<color=green>ON</color>";
  static constexpr const char* OFF_TEXT = "Winner sounds are \n<color=red>OFF</color>";

  CountdownToggle();
  ~CountdownToggle() override;

  void onClick();
  /// Shows the current setting, whatever the flag.
  void toggleSound(std::optional<bool> enable = std::nullopt);
  void showNotif(const std::string& message);
  /// The setting shown; the player's saved settings unless a holder was given.
  data::PlayerSettingsContext& settings();

  // Editor data.
  engine::GameObject* notif = nullptr;
  engine::GameObject* notifText = nullptr;
  engine::GameObject* speakerImage = nullptr;
  std::string speakerOnImage = "round_speaker_on";
  std::string speakerOffImage = "round_speaker_off";
  data::PlayerSettingsContext* playerSettings = nullptr;

 protected:
  void start() override { toggleSound(); }

 private:
  std::unique_ptr<data::PlayerSettingsContext> _ownSettings;
};

}  // namespace com::ostrevan::round
