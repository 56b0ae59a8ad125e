#pragma once
// What every live event's payload shares that the round shows: the event's currencies, with the
// name and picture each currency square wears, and how much currency a square pays. The payload
// of each event type adds its own keys on top; the event feature reads them when it comes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace com::ostrevan::events {

/// One currency of an event; its index in the payload's list is its currency index everywhere.
class EventCurrencyContext {
 public:
  static constexpr const char* LOCAL_RESOURCES_PATH = "Events/";

  std::string name;
  std::string iconUrl;
  int startingAmount = 0;
  int storeAmountPerDollar = 10;

  /// The name with every underscore shown as a blank.
  std::string displayName() const;
  /// The built-in picture of a currency without an icon address.
  std::string localSpritePath() const { return LOCAL_RESOURCES_PATH + name; }
  /// Passes the currency's picture (a sprite name) to `onComplete`: at once when it is held,
  /// else once it is loaded, possibly later. "" when there is none: no built-in picture, no
  /// file cache, a failed download or an image that did not decode. A picture once held is
  /// kept, by copies of this record too.
  void getCurrencySprite(std::function<void(std::string)> onComplete) const;

  template <class V>
  void fields(V& v) {
    v("_name", name);
    v("_iconUrl", iconUrl);
    v("_startingAmount", startingAmount);
    v("_storeAmountPerDollar", storeAmountPerDollar);
  }

 private:
  std::shared_ptr<std::string> _sprite = std::make_shared<std::string>();
};

class EventPayloadContext {
 public:
  std::string displayName;
  std::vector<EventCurrencyContext> currencies;
  std::vector<float> currencyWeights;
  int squaresPerCard = 1;
  float usefulSquareChance = 0.5f;
  float vipLocationBonusPercentage = 1.3333f;
  int currencyPerTicket = 10;

  /// The currency one event square pays for `ticketsPlayed` on a card: the rate per ticket (in
  /// a VIP room raised by the bonus factor and cut to a whole number) times the tickets,
  /// shared among the card's squares and rounded up.
  virtual int getCurrencySquareAmount(int ticketsPlayed, bool isVipLocation) const;
  /// What all of a card's event squares pay together.
  virtual int getPerCardCurrencyAmount(int ticketsPlayed, bool isVipLocation) const;
  virtual ~EventPayloadContext() = default;

  template <class V>
  void fields(V& v) {
    v("_displayName", displayName);
    v("_currencies", currencies);
    v("_currencyWeights", currencyWeights);
    v("_squaresPerCard", squaresPerCard);
    v("_usefulSquareChance", usefulSquareChance);
    v("_vipLocationBonusPercentage", vipLocationBonusPercentage);
    v("_currencyPerTicket", currencyPerTicket);
  }
};

}  // namespace com::ostrevan::events
