#pragma once
// The reply of the live-event request.

#include <vector>

#include "game/events/event_context.h"
#include "game/server/message_response.h"

namespace com::ostrevan::server {

class EventMessageResponse : public MessageResponse {
 public:
  std::vector<events::EventContext> events;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("events", events);
  }
};

}  // namespace com::ostrevan::server
