/*
 * Owns the one mailbox manager, fetches the player's mail through the web services and keeps the
 * message count and the time of the last success. Hooks set during static initialisation let the
 * shell ask for an unforced refresh and drop the manager on a restart. Since replies can outlive
 * the manager, each one checks that its manager is still current before touching it.
 */
#include "game/social/mailbox_manager.h"

#include <cmath>
#include <cstdint>

#include "game/server/mailbox_message_response.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/ui/utils.h"

namespace com::ostrevan::social {

namespace {
// A function-local static, so the slot is constructed on first use whatever the order of static
// initialisation between source files.
std::unique_ptr<MailboxManager>& slot() {
  static std::unique_ptr<MailboxManager> s;
  return s;
}
// Rises with every new manager, so a reply for a dropped one is recognised.
std::uint64_t g_generation = 0;

const bool kShellHooks = [] {
  auto& hooks = system::FeatureHooks::instance();
  hooks.refreshMailbox = [] { MailboxManager::instance().refreshMailbox(nullptr, false); };
  hooks.restartTeardown.push_back([] { MailboxManager::dropInstance(); });
  return true;
}();
}  // namespace

MailboxMessage::MailboxMessage(std::string message_, Type type, engine::DateTime createdAt, long long id_,
                               std::string attachment_)
    : message(std::move(message_)),
      msgType(type),
      created(ui::Utils::ConvertToUnixTimestamp(createdAt)),
      id(id_),
      attachment(std::move(attachment_)) {}

MailboxManager& MailboxManager::instance() {
  if (!slot()) {
    slot() = std::make_unique<MailboxManager>();
    ++g_generation;
  }
  return *slot();
}

void MailboxManager::dropInstance() { slot().reset(); }

void MailboxManager::refreshMailbox(OnComplete onComplete, bool force) {
  engine::DateTime now = engine::DateTime::utcNow();
  // Zero ticks mean that no refresh has succeeded yet. The absolute value covers a clock that was
  // set back: a last refresh 90 s in the future counts as 90 s away and fetches again.
  if (!force && _lastRefresh.ticks != 0 &&
      std::abs(engine::TimeSpan{now.ticks - _lastRefresh.ticks}.totalSeconds()) < 60.0) {
    if (onComplete) onComplete(true);
    return;
  }
  // The reply may come after a restart dropped this manager: it then finds nothing.
  MailboxManager* self = this;
  std::uint64_t generation = g_generation;
  // Both tests are needed: the pointer fails while the slot is empty, and the generation fails
  // when a new manager happens to get the old one's address. In either case onComplete is not
  // called.
  auto alive = [self, generation] { return slot().get() == self && g_generation == generation; };
  server::OstrevanWebServices::instance().getMail(
      [alive, self, onComplete](const server::MailboxMessageResponse& reply) {
        if (!alive()) return;
        // Only a reply moves this time, so a failed fetch does not start a new 60 s pause.
        self->_lastRefresh = engine::DateTime::utcNow();
        self->_messageCount = static_cast<int>(reply.messages.size());
        if (onComplete) onComplete(true);
      },
      [alive, onComplete](const std::string&, const std::string&, server::MessageResponse::ErrorID) {
        if (alive() && onComplete) onComplete(false);
      });
}

}  // namespace com::ostrevan::social
