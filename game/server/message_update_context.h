#pragma once
// The body of a mailbox message update: which of read, unread, delete and collect to apply.


namespace com::ostrevan::server {

class MessageUpdateContext {
 public:
  MessageUpdateContext() = default;
  MessageUpdateContext(bool read, bool unread, bool deleted, bool collect)
      : read(read), unread(unread), delete_(deleted), collect(collect) {}

  bool read = false;
  bool unread = false;
  bool delete_ = false;
  bool collect = false;

  template <class V>
  void fields(V& v) {
    v("read", read);
    v("unread", unread);
    v("delete", delete_);
    v("collect", collect);
  }
};

}  // namespace com::ostrevan::server
