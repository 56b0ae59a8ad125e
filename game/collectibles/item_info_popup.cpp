/*
 * Keeps the latest request and a running count in file-level state, which both open() overloads
 * write and the static accessors read.
 */
#include "game/collectibles/item_info_popup.h"

namespace com::ostrevan::collectibles {

namespace {
ItemInfoPopup::Request g_last;
int g_count = 0;
}  // namespace

void ItemInfoPopup::open(const std::string& sprite, const std::string& title, const std::string& type,
                         const std::string& description) {
  g_last = Request{sprite, title, type, description, "", -1};
  ++g_count;
}

void ItemInfoPopup::open(const std::string& eventName, int currencyId) {
  // Reset first, so that no picture or text of an earlier item request stays beside the event's
  // name.
  g_last = Request{};
  g_last.eventName = eventName;
  g_last.currencyId = currencyId;
  ++g_count;
}

const ItemInfoPopup::Request& ItemInfoPopup::lastRequest() { return g_last; }
int ItemInfoPopup::requestCount() { return g_count; }
void ItemInfoPopup::clearRequests() {
  g_last = Request{};
  g_count = 0;
}

}  // namespace com::ostrevan::collectibles
