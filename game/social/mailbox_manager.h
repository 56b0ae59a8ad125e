#pragma once
// The mailbox: the player's messages from the game server, refreshed on a return to the lobby
// and on a resume, at most once a minute unless forced. The mailbox popup and its messages'
// actions come with the social features.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/date_time.h"

namespace com::ostrevan::social {

/// One message of the mailbox: its text, kind, creation time (Unix milliseconds), id and the
/// attachment as JSON text (empty without one).
struct MailboxMessage {
  enum class Type : int { NONE = -1, USER_TO_SUPPORT = 0, SUPPORT_TO_USER = 1, PROMO = 2 };
  MailboxMessage() = default;
  MailboxMessage(std::string message_, Type type, engine::DateTime createdAt, long long id_, std::string attachment_ = {});

  std::string message;
  Type msgType = Type::NONE;
  double created = 0;
  long long id = 0;
  std::string attachment;
};

struct MailboxContext {
  /// Newest first.
  std::vector<MailboxMessage> messages;
};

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
  MailboxContext& context() { return _context; }

 private:
  engine::DateTime _lastRefresh;
  MailboxContext _context;
  int _messageCount = 0;
};

}  // namespace com::ostrevan::social
