/*
 * Carries the values of one support message and passes them to a field visitor under key names
 * without the members' underscores.
 */
#pragma once
// The body of a support message from the player.

#include <string>

namespace com::ostrevan::server {

class SupportMessageContext {
 public:
  SupportMessageContext() = default;
  SupportMessageContext(std::string id, std::string name, std::string email, std::string msg)
      : _id(std::move(id)), _name(std::move(name)), _email(std::move(email)), _msg(std::move(msg)) {}

  bool isUnity = true;

  // The visitor gets non-const references, so one that assigns can fill the private strings as
  // well.
  template <class V>
  void fields(V& v) {
    v("id", _id);
    v("name", _name);
    v("email", _email);
    v("msg", _msg);
    v("isUnity", isUnity);
  }

 private:
  std::string _id;
  std::string _name;
  std::string _email;
  std::string _msg;
};

}  // namespace com::ostrevan::server
