#pragma once
// A round screen on the headless engine: the state machine in its round state, the game room
// built as the shell builds it, and a room with known payouts. Helpers run frames, find the
// views by their object paths and the called numbers on a card.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_card_view.h"
#include "game/round/bingo_game.h"
#include "game/round/round_scene.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "run_until.h"

namespace round_test {

using com::ostrevan::round::BingoCardView;
using com::ostrevan::round::BingoGame;
using com::ostrevan::round::BingoSquareView;

class RoundSceneTest : public testing_support::EngineTest {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    EngineTest::SetUp();
    engine::input::EventSystem::reset();
    engine::ui::Canvas::setScreenSize({1920, 1080});
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    engine::Random::seed(7);
    auto& profile = com::ostrevan::data::UserInfo::instance();
    profile.setTickets(1000);
    profile.collections.cardsPlayed = 100;
    profile.collections.bingosWon = 35;
    // No tutorial bubbles over the cards.
    profile.collections.ftuxFlags = ~0;
    shell = engine::GameObject::create("MainGame")->addComponent<com::ostrevan::system::MainGame>();
    tick(1, kStep);
    shell->switchState(com::ostrevan::system::MainGame::GameState::IN_GAME);
    room = std::make_shared<com::ostrevan::data::LocationContext>();
    room->_name = "Hotsprings";
    room->_location = com::ostrevan::data::LocationContext::Location::HOTSPRINGS;
    room->_cardTicketCosts = {10, 20, 50, 100};
    room->_xpPerDaub = 10;
    room->_xpPerXpSquare = 20;
    room->_coinsPerCoinSquare = 50;
  }
  void TearDown() override {
    engine::TweenRecorder::stop();
    EngineTest::TearDown();
    engine::input::EventSystem::reset();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    engine::Random::seed(1);
  }

  /// Builds the game room and starts a round of `cards` cards in it.
  void startRound(int cards) {
    gameRoom = com::ostrevan::round::RoundScene::createGameRoom();
    game = gameRoom->getComponent<BingoGame>();
    tick(1, kStep);
    ASSERT_TRUE(game->init(room, cards, 10, false));
  }
  /// Runs frames until the condition holds or `seconds` of game time have passed.
  template <class F>
  bool runUntil(F condition, float seconds) {
    return runFramesUntil([this] { tick(1, kStep); }, condition, seconds, kStep);
  }
  void run(float seconds) {
    for (float t = 0; t < seconds - kStep / 2; t += kStep) tick(1, kStep);
  }
  bool waitForCalls(int calls) {
    return runUntil([&] { return static_cast<int>(game->calledNumbers().size()) >= calls; }, 20.0f * calls);
  }
  static engine::GameObject* find(const std::string& path) { return engine::GameObject::findInScenes(path); }
  BingoCardView* card(int index) {
    auto* o = find(com::ostrevan::round::RoundScene::cardPath(index));
    return o ? o->getComponent<BingoCardView>() : nullptr;
  }
  /// The path of the square that holds `number` on card `index` ("" when it is not there).
  std::string squarePath(int index, int number) {
    int p = game->board(index).positionOf(number);
    if (p < 0) return "";
    return com::ostrevan::round::RoundScene::cardPath(index) + "/Square_" + std::to_string(p % 5) + "_" +
           std::to_string(p / 5);
  }
  /// A called number on the card that is not daubed yet (0 when there is none).
  int calledUndaubed(int index) {
    for (int n : game->calledNumbers()) {
      BingoSquareView* s = card(index)->squareOfNumber(n);
      if (s && !s->Daubbed() && !s->FreeDaubbed()) return n;
    }
    return 0;
  }
  /// A number of the card that has not been called.
  int uncalled(int index) {
    const auto& called = game->calledNumbers();
    for (int n : game->board(index).boardNumbers())
      if (n > 0 && std::find(called.begin(), called.end(), n) == called.end()) return n;
    return 0;
  }

  com::ostrevan::system::MainGame* shell = nullptr;
  engine::GameObject* gameRoom = nullptr;
  BingoGame* game = nullptr;
  std::shared_ptr<com::ostrevan::data::LocationContext> room;
};

}  // namespace round_test
