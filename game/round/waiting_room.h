#pragma once
// The waiting room (popup WAITING_ROOM): the short screen between the play button and the first
// ball. Behind a title, a gameplay tip and a three-second countdown it creates the game-room
// object that carries the round controller and lets the room's sounds finish loading; when the
// countdown has run out and both are ready it hands over to the state machine and fades out.
// When either is still missing 15 seconds after it opened, it gives up: it closes, takes the
// game back to the lobby and says so (no ticket has been taken by then).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/shell/popup.h"

namespace com::ostrevan::round {

class WaitingRoom : public com::ostrevan::system::Popup {
 public:
  static constexpr float FADE_DURATION = 0.5f;
  static constexpr float GIVE_UP_SECONDS = 15.0f;
  /// The game-room template's resource path; without a registration the room is the round
  /// screen's own game room.
  static constexpr const char* GAME_ROOM_PATH = "Prefabs/GAME_ROOM";
  static constexpr const char* GIVE_UP_TITLE = "UH OH!";
  static constexpr const char* GIVE_UP_MESSAGE =
      "The bingo room could not get ready in time.\nYou have not been charged any tickets.\n\n"
      "<color=#FFD23F>Please try again!</color>";

  /// The six tips, in their order.
  static const std::vector<std::string>& tips();
  /// Opens the popup; `onComplete` runs when the round can start.
  static void openBingoGame(std::function<void()> onComplete);

  void init();
  std::string randomTip() const;
  void StartAfterFade();
  void StartCountDown(int startTime);
  void close() override;

  /// True from the opening until the hand-over or the giving up.
  bool waiting() const { return _opened && !_finished; }
  int countDownTime() const { return _countDownTime; }

  static engine::GameObject* build(engine::GameObject* parent);

  engine::Handle<engine::GameObject> _titleContainer, tipText, timerText, roomText;

 protected:
  void update() override;

 private:
  void LoadBingoGameRoom();
  void handOver();
  void giveUp();
  bool roundReady() const;

  std::function<void()> _onComplete;
  int _countDownTime = 3;
  /// Rises with every opening: the timers of an earlier opening find themselves stale.
  int _run = 0;
  float _openedAt = 0;
  bool _opened = false;
  bool _waitingForRound = false;
  bool _finished = false;
  bool _closing = false;
  engine::Handle<engine::GameObject> _gameRoom;
};

}  // namespace com::ostrevan::round
