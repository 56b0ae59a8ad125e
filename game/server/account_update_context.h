#pragma once
// The body of an account update: who the player is, the device, its time zone and language, and
// the push-notification settings.

#include <optional>
#include <string>

#include "game/server/message_response.h"

namespace com::ostrevan::server {

class AccountUpdateContext {
 public:
  std::string name;
  std::string email;
  std::string device_name;
  bool opt_in = false;
  int utc_offset = 0;
  std::string locale;
  /// The push-notification settings {token, opt_out, extra}; none when there are none.
  std::optional<Json> push_notif;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("email", email);
    v("device_name", device_name);
    v("opt_in", opt_in);
    v("utc_offset", utc_offset);
    v("locale", locale);
    v("push_notif", push_notif);
  }
};

}  // namespace com::ostrevan::server
