#pragma once
// The reply of the mailbox request and of a message update.

#include <vector>

#include "game/server/message_response.h"

namespace com::ostrevan::server {

class MailboxMessageResponse : public MessageResponse {
 public:
  std::vector<Json> messages;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("messages", messages);
  }
};

}  // namespace com::ostrevan::server
