#pragma once
// The mailbox: the player's messages from the game server, refreshed on a return to the lobby
// and on a resume, at most once a minute unless forced. The mailbox popup and its messages'
// actions come with the social features.

#include <functional>
#include <memory>

#include "engine/core/date_time.h"

namespace com::ostrevan::social {

class MailboxManager {
 public:
  using OnComplete = std::function<void(bool success)>;

  /// Created on first use; the restart drops it.
  static MailboxManager& instance();
  static void dropInstance();

  /// Unless forced, answers at once (true) within 60 s of the last successful refresh;
  /// otherwise fetches the mailbox from the game server.
  void refreshMailbox(OnComplete onComplete, bool force);
  int messageCount() const { return _messageCount; }

 private:
  engine::DateTime _lastRefresh;
  int _messageCount = 0;
};

}  // namespace com::ostrevan::social
