// What the round reads of a live event: its payload, its currencies' names and pictures, and
// what an event square pays.

#include <gtest/gtest.h>

#include "engine/render/sprite_registry.h"
#include "game/events/event_context.h"
#include "game/events/event_payload_context.h"

namespace {

using com::ostrevan::events::EventContext;
using com::ostrevan::events::EventCurrencyContext;
using com::ostrevan::events::EventPayloadContext;

TEST(EventCurrencyContext, TheDisplayNameShowsUnderscoresAsBlanks) {
  // Each underscore is replaced on its own: "_a__b_" keeps its leading, doubled and trailing
  // blanks, so nothing is trimmed or merged.
  const std::pair<const char*, const char*> cases[] = {
      {"Gold_Egg", "Gold Egg"}, {"Gem", "Gem"}, {"_a__b_", " a  b "}, {"", ""}};
  for (const auto& [name, shown] : cases) {
    EventCurrencyContext currency;
    currency.name = name;
    EXPECT_EQ(currency.displayName(), shown) << name;
  }
}

TEST(EventCurrencyContext, ThePictureIsTheBuiltInOneOrNoneAndIsKeptOnceHeld) {
  auto& registry = engine::render::SpriteRegistry::instance();
  // Registered under "Events/" plus the currency's name, which is the key the first case expects
  // back. A tiny bitmap will do, since the test compares names and not pixels.
  registry.registerBuilder("Events/Test_Coin", [] {
    engine::render::Sprite s;
    s.bitmap = std::make_shared<engine::render::Bitmap>(4, 4);
    return s;
  });
  struct Case {
    const char* name;
    const char* iconUrl;
    const char* picture;
  };
  // No file cache runs here, so an icon address gives no picture, as a failed download would.
  const Case cases[] = {{"Test_Coin", "", "Events/Test_Coin"},
                        {"No_Such_Picture", "", ""},
                        {"Test_Coin", "http://127.0.0.1:1/coin.png", ""}};
  // An icon address takes precedence over the built-in picture: the third case has a registered
  // name yet expects an empty answer.
  for (const Case& c : cases) {
    EventCurrencyContext currency;
    currency.name = c.name;
    currency.iconUrl = c.iconUrl;
    std::vector<std::string> answers;
    currency.getCurrencySprite([&](std::string s) { answers.push_back(s); });
    // Copying after the first answer checks that the copy can answer too. Both callbacks must have
    // run by the comparison below, and "no picture" is still reported, as an empty string, rather
    // than left unanswered.
    EventCurrencyContext copy = currency;
    copy.getCurrencySprite([&](std::string s) { answers.push_back(s); });
    EXPECT_EQ(answers, (std::vector<std::string>{c.picture, c.picture})) << c.name << " " << c.iconUrl;
  }
}

TEST(EventPayloadContext, ASquarePaysTheRatePerTicketSharedAmongTheCardsSquares) {
  struct Case {
    int perTicket;
    float vipBonus;
    int squares;
    int tickets;
    bool vip;
    int perSquare, perCard;
  };
  // The VIP bonus is applied and cut to a whole number per ticket before multiplying, so 20
  // tickets give 13 * 20 = 260 and not 266. The split among squares rounds up, and the card's
  // total is the rounded share times the squares: 67 * 3 = 201, one more than the 200 that was
  // shared.
  const Case cases[] = {
      {10, 1.3333f, 1, 20, false, 200, 200},
      {10, 1.3333f, 1, 20, true, 260, 260},  // 13.333 per ticket cut to 13
      {10, 1.3333f, 3, 20, false, 67, 201},  // 200 / 3 rounded up
      {7, 1.5f, 2, 5, true, 25, 50},         // 10 per ticket in the VIP room, 50 / 2
      {10, 1.3333f, 0, 20, false, 200, 0},   // a payload without squares pays no square
  };
  for (const Case& c : cases) {
    EventPayloadContext payload;
    payload.currencyPerTicket = c.perTicket;
    payload.vipLocationBonusPercentage = c.vipBonus;
    payload.squaresPerCard = c.squares;
    EXPECT_EQ(payload.getCurrencySquareAmount(c.tickets, c.vip), c.perSquare) << c.squares << " " << c.vip;
    EXPECT_EQ(payload.getPerCardCurrencyAmount(c.tickets, c.vip), c.perCard) << c.squares << " " << c.vip;
  }
}

TEST(EventContext, ThePayloadIsReadOnceAndABadTextIsTriedAgain) {
  EventContext event;
  EXPECT_EQ(event.getPayload(), nullptr) << "no payload text";
  // The closing brackets are missing on purpose. The text appended below completes this same
  // string, which shows that a failed read is not remembered as the final answer.
  event.payload = "{\"_currencies\": [{\"_name\": \"Gold_Egg\"}, {\"_name\": \"Ruby\", \"_iconUrl\": \"x\"}";
  EXPECT_EQ(event.getPayload(), nullptr) << "cut short";
  event.payload += "], \"_squaresPerCard\": 2}";
  const EventPayloadContext* payload = event.getPayload();
  ASSERT_NE(payload, nullptr);
  ASSERT_EQ(payload->currencies.size(), 2u);
  EXPECT_EQ(payload->currencies[1].iconUrl, "x");
  EXPECT_EQ(payload->squaresPerCard, 2);
  EXPECT_EQ(payload->currencyPerTicket, 10) << "a key left out keeps its default";
  // Changing the text after a successful read has no effect. Callers can rely on the pointer
  // staying the same, with the two currencies read earlier.
  event.payload = "{}";
  EXPECT_EQ(event.getPayload(), payload) << "kept once read";
  // The copy returns the very same object, so a payload already read is shared and not parsed
  // again.
  EventContext copy = event;
  EXPECT_EQ(copy.getPayload(), payload);
}

}  // namespace
