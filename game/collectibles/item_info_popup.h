#pragma once
// The item-info panel (popup ITEM_INFO): a picture, a title, a type line and a rich-text
// description explaining an item. Until the panel itself is laid out, a request is kept (the
// last one) so that what asked for it can be seen, and nothing opens.

#include <string>

namespace com::ostrevan::collectibles {

class ItemInfoPopup {
 public:
  struct Request {
    std::string sprite, title, type, description;
    std::string eventName;
    int currencyId = -1;
  };
  static void open(const std::string& sprite, const std::string& title, const std::string& type,
                   const std::string& description);
  /// The currency of that index of a live event.
  static void open(const std::string& eventName, int currencyId);
  static const Request& lastRequest();
  static int requestCount();
  static void clearRequests();
};

}  // namespace com::ostrevan::collectibles
