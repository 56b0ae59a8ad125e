#pragma once
// The chain of checks that runs once right after the lobby first shows: the version-update
// prompt, the privacy prompt, the resumption (or refund) of a round a crash cut short, the
// e-mail reminder or monthly opt-in prompt, the tracking prompt, the live events' promotion,
// and last the lobby tutorial or a pending deep link. Each step may open one popup and waits
// for it to close; steps run 0.1 s apart, each after any early store purchase is finished.

#include <functional>
#include <memory>

#include "game/shell/popup_manager.h"

namespace com::ostrevan::system {

class PostLoginManager {
 public:
  enum class State : int {
    NONE = 0, VERSION_CHECK = 1, PRIVACY_POLICY = 2, GAME_RESTORE = 3, EMAIL_REMINDER_POPUP = 4,
    APP_TRACKING_TRANSPARENCY = 5, PROMO = 6, COMPLETE = 7,
  };

  /// Created on first use; the restart drops it so that the next start runs the chain again.
  static PostLoginManager& instance();
  static bool exists();
  static void dropInstance();

  /// Starts the chain; does nothing unless the state is NONE.
  void init();
  bool complete() const { return _state == State::COMPLETE; }
  State state() const { return _state; }

  /// The opening text of the refund notice for a round that was left without a daub.
  static const char* const REFUND_TITLE;
  static const char* const REFUND_MESSAGE;

 private:
  void processNext();
  void handleState();
  void stepVersionCheck();
  void stepPrivacyPolicy();
  void stepGameRestore();
  void stepEmailReminder();
  void stepTracking();
  void stepPromo();
  void stepComplete();
  void resumeUnfinishedRound();
  /// A close callback for a step's popup that advances the chain exactly once, however the
  /// popup was closed.
  std::function<void()> stepDone();
  /// Also counts the close (or failed load) of the step's popup as the step's end.
  void awaitPopup(PopupManager::PopupId id);

  State _state = State::NONE;
  /// Rises with every step so that a late close of an earlier step's popup moves nothing.
  int _step = 0;
};

}  // namespace com::ostrevan::system
