// A whole round from a fresh start on the headless game: the lobby's first room, four cards at
// the highest bet the player's level allows, play, every called number daubed as it is called,
// and back in the lobby with the profile paid as the round's rules say.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_driver.h"
#include "game/data/user_info.h"
#include "game/events/event_manager.h"
#include "game/round/bingo_game.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select.h"
#include "game/round/round_earnings_context.h"
#include "game/round/ticket_bet_panel.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/device_unique_identifier.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/shell_scenes.h"
#include "platform/http/curl_http_client.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {
namespace {

using engine::input::PointerDriver;
using server::OstrevanWebServices;
using system::MainGame;
using State = MainGame::GameState;

class RoundFromLobby : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Clock::setFake(1'709'287'200'000, true);
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    OstrevanWebServices::resetConfiguration();
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::setServerAddress("http://127.0.0.1:9");  // nothing listens: the game plays offline
    data::UserInfo::setInstance(nullptr);
    system::PostLoginManager::dropInstance();
    system::Ftux::clearQueue();  // the mascot's messages left by an earlier test would come first
    system::DeviceUniqueIdentifier::setSource([] { return std::optional<std::string>("device42"); });
    engine::Random::seed(5);
    system::registerShellScenes();
  }
  void TearDown() override {
    engine::Engine::reset();
    system::dropSessionManagers();
    events::EventManager::dropInstance();
    system::DeviceUniqueIdentifier::setSource(nullptr);
    system::PostLoginManager::dropInstance();
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::resetConfiguration();
    data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    engine::Clock::useSystem();
    engine::Random::seed(1);
  }
  static void frame() {
    platform::http::HttpClient::instance().poll();
    engine::Engine::tick(0.05f);
    // The mascot's messages of a first game (welcome, card selection, round) are read as they
    // come: a tap finishes the typing, the next one moves on.
    if (auto* pm = system::PopupManager::instance())
      if (auto* mascot = pm->getOpenPopup<system::Ftux>(system::PopupManager::PopupId::FTUX)) mascot->onClick();
  }
  template <class F>
  static bool runUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  static void run(float seconds) {
    runUntil([] { return false; }, seconds);
  }
  static State state() { return MainGame::instance() ? MainGame::instance()->state() : State::NONE; }
  static void tap(const std::string& path) {
    ASSERT_EQ(PointerDriver::tap(path), "") << path;
    frame();
  }
  static data::UserInfo& profile() { return data::UserInfo::instance(); }
};

TEST_F(RoundFromLobby, FourCardsAtTheHighestAllowedBetPlayedToTheEndAndBackToTheLobby) {
  const std::string tile = "Lobby/Content/Rooms/Grid/Tile_BingoAcademy";
  engine::SceneManager::loadScene("Loading");
  ASSERT_TRUE(runUntil([&] { return state() == State::MAIN_LOBBY && PointerDriver::findActive(tile); }, 60));
  run(2);
  const int tickets = profile().Tickets();
  const auto coins = profile().coins;
  const int experience = profile().experience;
  ASSERT_EQ(profile().Level(), 1);

  tap(tile);
  run(1.5f);
  auto* popup = system::PopupManager::instance()->getOpenPopup<CardSelect>(system::PopupManager::PopupId::CARD_SELECT);
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 3; ++i) tap("CardSelect/Content/Panels/CardSelectPanel/PlusButton");
  for (int i = 0; i < 3; ++i) tap("CardSelect/Content/Panels/TicketBetPanel/PlusButton");
  ASSERT_EQ(popup->cardPanel()->currentCards(), 4);
  ASSERT_EQ(popup->betPanel()->currentIndex(), 1) << "a level-1 player's highest bet";
  const int bet = popup->betPanel()->currentTicketAmount();
  tap("CardSelect/Content/PlayButton");
  tap("CardSelect/Content/PlayButton");
  ASSERT_EQ(state(), State::WAITING_ROOM);

  ASSERT_TRUE(runUntil([] { return state() == State::IN_GAME && BingoGame::instance(); }, 10));
  BingoGame* game = BingoGame::instance();
  EXPECT_EQ(profile().Tickets(), tickets - 4 * bet) << "charged once for four cards";
  // Every called number is daubed on every card as it is called, the way a player taps it.
  game->NumberCalledEvent.add(game, [game](int number) {
    for (BingoBoard* board : game->boards()) board->selectNumber(number, true);
  });
  int lines = 0;
  game->BingoIncrementedEvent.add(game, [&lines](bool self, int, int) { lines += self ? 1 : 0; });
  // The round's record, copied before the post-round chain clears it: what it says was won is
  // what the profile must have gained.
  RoundEarningsContext earnings;
  game->BingoGameStateChangedEvent.add(game, [game, &earnings](BingoGame::BingoGameState now) {
    if (now == BingoGame::BingoGameState::GAME_OVER) earnings = game->roundEarnings();
  });
  ASSERT_TRUE(runUntil([] { return state() != State::IN_GAME; }, 600)) << "the round ends by itself";
  ASSERT_TRUE(runUntil([] { return state() == State::MAIN_LOBBY; }, 60));
  run(2);
  EXPECT_TRUE(PointerDriver::findActive(tile)) << "the lobby shows its rooms again";
  EXPECT_FALSE(platform::PreferenceStore::instance().hasKey(RoundEarningsContext::PLAYER_PREF_KEY));
  EXPECT_EQ(earnings.cardsPlayed, 4);
  EXPECT_EQ(earnings.betPerCard, bet);
  EXPECT_EQ(earnings.bingos, lines);
  EXPECT_GT(earnings.xp, 0) << "every daub pays experience";
  EXPECT_EQ(profile().Tickets(), tickets - 4 * bet + earnings.tickets) << lines << " lines won";
  EXPECT_EQ(profile().coins, coins + earnings.coins);
  EXPECT_EQ(profile().Level(), 1);
  EXPECT_EQ(profile().experience, experience + earnings.xp);
}

}  // namespace
}  // namespace com::ostrevan::round
