#pragma once
// The first-time tutorial: short messages from the game's mascot, one at a time, each with an
// optional arrow that points at a control (popup FTUX), and the one-time introduction flags
// kept in the profile as one integer. Any feature queues messages; the popup plays them in
// order. Also the lobby tour, the walk through the top bar and the lobby's bottom bar.
//
// Paths: Ftux (the popup's root), Ftux/TapArea (a tap moves on), Ftux/SkipButton,
// Ftux/MessageBox/Text, Ftux/Arrow, Ftux/Mascot.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/shell/popup.h"

namespace com::ostrevan::system {

class Ftux : public Popup {
 public:
  enum class MessageFlags : int {
    NONE = 0, LOBBY_WELCOME = 1, CARD_SELECT_WELCOME = 2, IN_GAME_INTRO = 4, IN_GAME_POWERUP_CHARGED = 16,
    IN_GAME_ROUND_OVER = 32, STAMPS_ADD_PIECES = 64, STAMPS_COMPLETE_COLLECTION = 128,
    FIRST_UNLOCKED_AVATAR = 256, UNLOCKED_LEADERBOARDS = 512, UNLOCKED_TEAMS_BUDDIES = 1024, FIRST_CHEST = 2048,
    FIRST_EPIC_CHEST = 4096, GAIN_DAUB = 8192, FIRST_UNLOCKED_DAUB = 16384, VIP_POPUP = 32768,
  };
  enum class Position : int { TOP = 0, BOTTOM = 1 };
  using FtuxPosition = Position;

  /// Every flag but VIP_POPUP.
  static constexpr int ALL_BUT_VIP_POPUP = 32759;
  // Local y positions; + for TOP, - for BOTTOM.
  static constexpr float MESSAGE_Y_POS = 369.0f, MASCOT_Y_POS = 242.0f, SHADOW_Y_POS = 500.0f, SKIP_Y_POS = 200.0f;
  /// Seconds per character of the typing effect.
  static constexpr float SECONDS_PER_CHARACTER = 0.01f;

  /// One mascot message; the record stays in the queue until it has been shown.
  struct FtuxMessage {
    std::string message;
    Position position = Position::BOTTOM;
    bool bypassSkip = false;
    /// Runs when the message is closed by a tap or the skip button, not when a game-state
    /// change drops the queue.
    std::function<void()> onComplete;
    /// Runs when the message comes on screen.
    std::function<void()> onStart = nullptr;
    /// What the arrow points at; no arrow when empty.
    engine::Handle<engine::GameObject> arrowPos;
  };
  using Message = std::shared_ptr<FtuxMessage>;

  /// True when at least one of the bits is not yet set in the profile.
  static bool shouldShow(MessageFlags flags);
  /// Sets the bits and saves the profile with an upload, when one was not yet set.
  static void markComplete(MessageFlags flags);
  /// Marks every message but VIP_POPUP complete (32759); does not save.
  static void markAllComplete();
  /// Queues a record; the same record twice is ignored. The first message opens the popup,
  /// which closes the open popups first when `closeOpenPopups`.
  static void queueMessage(Message message, bool closeOpenPopups);
  /// Queues a new record made from the value.
  static void queueMessage(FtuxMessage message, bool closeOpenPopups);
  /// The eleven-step walk through the top bar and the bottom bar; only in the lobby.
  static void showLobbyFTUX();

  static const std::vector<Message>& messageQueue();
  /// Empties the queue without running anything (the restart, and tests).
  static void clearQueue();

  void onClick();
  void onSkipClick();
  void close() override;
  void closeMessage(bool ignoreNext);
  void showMessage();
  void bindUI(const FtuxMessage& message);
  void animateMessage(const FtuxMessage& message);

  bool fullyShowingMessage() const { return _fullyShowingMessage; }
  /// How many characters of the message text (markup included) are visible.
  int visibleCharacters() const { return _visibleCharacters; }
  /// The text drawn for the first `visible` characters: the rest stays in place, transparent.
  static std::string typedText(const std::string& message, int visible);

  // Scene wiring.
  engine::Handle<engine::GameObject> messageRect, mascotRect, shadowRect, skipButton, messageText, arrow;

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void setVisible(int count);

  std::string _typing;
  int _visibleCharacters = 0;
  bool _fullyShowingMessage = false;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::system
