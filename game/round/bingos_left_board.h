#pragma once
// The bingos-left board: how many bingos the round still allows, with its two-line title, and
// a pop when the number drops. When the round controller runs out of bingos and enters its
// ending state the same panel becomes the end countdown, with the end text beside it; a tap on
// the panel then ends the round at once. With the extra-ball boost it first shows "ONE MORE!"
// for five seconds, during which taps do nothing.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoGame;

class BingosLeftBoard : public engine::Component {
 public:
  static constexpr const char* ONE_MORE_TEXT = "<size=56>ONE MORE!</size>";

  void onInit();
  void onBingoIncremented(bool wasLocalUserBingo, int place, int boardIndex);
  void onBingoGameStateChanged(int newState);
  void onRoundEndCountdownTick(int tick);
  void onEarlyEndClick();

  /// The pop's start factor for a number of bingos left.
  static float popFactor(int bingosLeft);
  /// The title that goes with a number of bingos left.
  static const char* titleFor(int bingosLeft);

  bool oneMoreDelaying() const { return _oneMoreDelaying; }
  int lastNumber() const { return _lastNumber; }
  int lastCountdownTick() const { return _lastCountdownTick; }

  /// Follows this round controller's events (none: the view attaches nothing).
  void bind(BingoGame* game);

  // Editor data.
  BingoGame* _bingoGame = nullptr;
  engine::GameObject* bingosLeftText = nullptr;
  engine::GameObject* bingosLeftTitleText = nullptr;
  engine::GameObject* roundEndCountdownText = nullptr;
  engine::GameObject* roundEndText = nullptr;
  /// Whether the extra-ball boost runs; empty asks the boost manager (none: not active).
  std::function<bool()> extraBallActive;

 protected:
  void awake() override { subscribeToEvents(true); }
  void onDestroy() override { subscribeToEvents(false); }

 private:
  void subscribeToEvents(bool subscribe);
  void showCountdown();

  bool _oneMoreDelaying = false;
  bool _subscribedToEvents = false;
  int _lastNumber = -1;
  int _lastCountdownTick = -1;
  /// Bumped by every ENDING step, so that a stale switch to the countdown does nothing.
  int _endingGeneration = 0;
};

}  // namespace com::ostrevan::round
