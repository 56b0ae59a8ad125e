#include "game/shell/ftux.h"

#include "game/data/user_info.h"

namespace com::ostrevan::system {

bool Ftux::shouldShow(MessageFlags flags) {
  int bits = static_cast<int>(flags);
  return (com::ostrevan::data::UserInfo::instance().collections.ftuxFlags & bits) != bits;
}

void Ftux::markComplete(MessageFlags flags) {
  if (!shouldShow(flags)) return;
  auto& user = com::ostrevan::data::UserInfo::instance();
  user.collections.ftuxFlags |= static_cast<int>(flags);
  user.save(true);
}

void Ftux::queueMessage(FtuxMessage message, bool) {
  // Until the tutorial's message popup is in, a message is shown and read at once.
  if (message.onStart) message.onStart();
  if (message.onComplete) message.onComplete();
}

void Ftux::markAllComplete() { com::ostrevan::data::UserInfo::instance().collections.ftuxFlags = 32759; }

}  // namespace com::ostrevan::system
