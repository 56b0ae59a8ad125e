#pragma once
// The first-time tutorial's one-off flags (kept in the profile as one integer) and its queue
// of mascot messages. The lobby tour and the message popup itself come with the tutorial.

#include <functional>
#include <string>

namespace com::ostrevan::system {

class Ftux {
 public:
  enum class MessageFlags : int {
    NONE = 0, LOBBY_WELCOME = 1, CARD_SELECT_WELCOME = 2, IN_GAME_INTRO = 4, IN_GAME_POWERUP_CHARGED = 16,
    IN_GAME_ROUND_OVER = 32, STAMPS_ADD_PIECES = 64, STAMPS_COMPLETE_COLLECTION = 128,
    FIRST_UNLOCKED_AVATAR = 256, UNLOCKED_LEADERBOARDS = 512, UNLOCKED_TEAMS_BUDDIES = 1024, FIRST_CHEST = 2048,
    FIRST_EPIC_CHEST = 4096, GAIN_DAUB = 8192, FIRST_UNLOCKED_DAUB = 16384, VIP_POPUP = 32768,
  };
  enum class Position : int { TOP = 0, BOTTOM = 1 };

  struct FtuxMessage {
    std::string message;
    Position position = Position::BOTTOM;
    bool bypassSkip = false;
    std::function<void()> onComplete;
    /// Runs when the message starts showing.
    std::function<void()> onStart = nullptr;
  };

  /// True when at least one of the bits is not yet set in the profile.
  static bool shouldShow(MessageFlags flags);
  /// Sets the bits and saves the profile with an upload, when one was not yet set.
  static void markComplete(MessageFlags flags);
  /// Marks every message but VIP_POPUP complete (32759); does not save.
  static void markAllComplete();
  /// Shows a mascot message after the ones before it; `onComplete` runs when it is dismissed.
  static void queueMessage(FtuxMessage message, bool closeOpenPopups);
};

}  // namespace com::ostrevan::system
