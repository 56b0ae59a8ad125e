#pragma once
// A round controller on the headless engine, without the round screen: a profile with tickets
// and a record of wins that gives the standard odds, the state machine in its round state, a
// game room holding the controller, and a room with known costs. Hooks let a test dress the
// profile before the shell starts and add components to the game room before it wakes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
#include "game/round/bingo_settings.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "run_until.h"

namespace round_test {

class RoundControllerTest : public testing_support::EngineTest {
 protected:
  static constexpr float kStep = 1.0f / 64.0f;

  void SetUp() override {
    EngineTest::SetUp();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    engine::Random::seed(11);
    profile().setTickets(1000);
    profile().collections.cardsPlayed = 100;
    profile().collections.bingosWon = 35;  // a win ratio between the thresholds: the standard column
    prepareProfile();

    shell = engine::GameObject::create("MainGame")->addComponent<com::ostrevan::system::MainGame>();
    tick(1, kStep);
    shell->switchState(com::ostrevan::system::MainGame::GameState::IN_GAME);

    auto* roomObject = engine::GameObject::create("GameRoom");
    game = roomObject->addComponent<com::ostrevan::round::BingoGame>();
    addToGameRoom(*roomObject);
    tick(1, kStep);

    room = std::make_shared<com::ostrevan::data::LocationContext>();
    room->_name = "Hotsprings";
    room->_location = com::ostrevan::data::LocationContext::Location::HOTSPRINGS;
    room->_cardTicketCosts = {10, 20, 50, 100};
    room->_xpPerDaub = 10;
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Without a popup manager the mascot's messages of a round are never shown, so they stay
    // queued; a later round in this process would wait behind them for ever.
    com::ostrevan::system::Ftux::clearQueue();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    engine::Random::seed(1);
  }

  /// Runs before the shell is made: the place for tutorial flags and the like.
  virtual void prepareProfile() {}
  /// Runs once the controller is on the game room, before the room's first frame.
  virtual void addToGameRoom(engine::GameObject&) {}

  static com::ostrevan::data::UserInfo& profile() { return com::ostrevan::data::UserInfo::instance(); }
  static platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }

  /// Replaces part of the tuning table, as a game room's data would.
  void tune(const char* json) {
    com::ostrevan::round::BingoSettings settings;
    ASSERT_EQ(platform::json::readInto(settings, json), "");
    game->setBingoSettings(settings);
  }
  /// Runs frames until the condition holds or `seconds` of game time have passed.
  template <class F>
  bool runUntil(F condition, float seconds) {
    return runFramesUntil([this] { tick(1, kStep); }, condition, seconds, kStep);
  }

  com::ostrevan::system::MainGame* shell = nullptr;
  com::ostrevan::round::BingoGame* game = nullptr;
  std::shared_ptr<com::ostrevan::data::LocationContext> room;
};

}  // namespace round_test
