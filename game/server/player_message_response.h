#pragma once
// The reply of the profile save and restore.

#include "game/server/message_response.h"

namespace com::ostrevan::server {

class PlayerMessageResponse : public MessageResponse {
 public:
  /// The server copy of the profile as it arrived (null when the reply has none).
  Json player;
  int userGroup = 0;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("player", player);
    v("userGroup", userGroup);
  }
};

}  // namespace com::ostrevan::server
