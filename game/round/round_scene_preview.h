#pragma once
// "RoundPreview": a round of the first built-in room played by itself, for looking at the
// round screen by eye and by script (`load-scene RoundPreview`), and for timing its frames. It
// makes the state machine, enters the round with four cards (or the count set before it
// loads), lays a few special squares out as the round's layout would, and daubs every called
// number on the cards half a second after its call; "RoundPreview/LineWon" becomes active at
// the first line win. "RoundPreview1" to "RoundPreview4" play that many cards. Nothing in the
// game opens them.

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class RoundScenePreview {
 public:
  /// Registers the scene (the game's start-up does it with the shell's scenes).
  static void registerScene();
  /// Builds the preview into the current scene: the state machine, the game room and the
  /// automatic dauber; returns the game room.
  static engine::GameObject* build(int cards);
  static void setCards(int cards);
};

}  // namespace com::ostrevan::round
