// The waiting room between the play button and the round: its countdown and hand-over on the
// game clock, the game room it creates, a round controller or sound set that comes late, and
// the giving up when one never comes.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/resources/resources.h"
#include "engine/core/tween.h"
#include "game/content/asset_bundle_manager.h"
#include "game/progression/vip_transition.h"
#include "game/round/bingo_game.h"
#include "game/round/waiting_room.h"
#include "game/shell/error.h"
#include "game/shell/shell_widgets.h"
#include "tests/game/round/round_entry_fixture.h"

namespace com::ostrevan::round::testing {
namespace {

namespace widgets = system::widgets;

// Plays rounds on the test clock and records every state entered since SetUp, so a test can check
// both when a state came and how often.
class WaitingRoomTest : public RoundEntryTest {
 protected:
  void SetUp() override {
    RoundEntryTest::SetUp();
    game->StateChangedEvent.add(this, [this](MainGame::GameState, MainGame::GameState now) { states.push_back(now); });
  }
  void TearDown() override {
    // The loader is static, so one that returns nothing must not outlast its test.
    content::AssetBundleManager::setSoundLoader(nullptr);
    // Popups register again from their own table when next needed; a template a test made must not stay.
    engine::Resources::reset();
    RoundEntryTest::TearDown();
  }
  // Null when the popup is not open; timer() follows it without a check and is only for an open
  // waiting room.
  WaitingRoom* room() const { return manager->getOpenPopup<WaitingRoom>(PopupManager::PopupId::WAITING_ROOM); }
  std::string timer() const { return widgets::text(room()->timerText.get()); }
  /// Plays 2 cards at 1 ticket from the first room.
  void play() {
    prefs().setInt("LastCardAmountAlpha", 2);
    CardSelect* p = open(rooms[0]);
    ASSERT_NE(p, nullptr);
    p->onPlayClick();
    // Set after the click, so since() counts from the start of the waiting room.
    started = engine::Time::time();
  }
  float since() const { return engine::Time::time() - started; }
  // Ticks one step at a time until the condition holds. The limit counts from started and not from
  // this call, and a condition that never holds returns a time at the limit, which an EXPECT_NEAR
  // on an earlier time then rejects.
  template <class F>
  float runUntil(F condition, float limit) {
    while (since() < limit && !condition()) tick(1, kStep);
    return since();
  }
  int count(MainGame::GameState state) const { return static_cast<int>(std::count(states.begin(), states.end(), state)); }

  std::vector<MainGame::GameState> states;
  float started = 0;
};

TEST_F(WaitingRoomTest, CountsDownFromThreeThenHandsTheRoundOver) {
  play();
  run(0.1f);
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(timer(), "3");
  EXPECT_NE(std::find(WaitingRoom::tips().begin(), WaitingRoom::tips().end(), widgets::text(room()->tipText.get())),
            WaitingRoom::tips().end());
  EXPECT_EQ(BingoGame::instance(), nullptr) << "made after the fade-in";
  runUntil([] { return BingoGame::instance() != nullptr; }, 2.0f);
  EXPECT_NEAR(since(), 0.75f, 0.11f);
  // 0.75 + 0.45 is 1.2 s, just before the countdown starts at 1.25 s; the next 0.2 s goes past it.
  // Three seconds from 1.25 give the hand-over at 4.25.
  run(0.45f);
  EXPECT_EQ(timer(), "3") << "still during the half-second pause";
  run(0.2f);
  EXPECT_EQ(timer(), "2") << "as soon as the countdown runs";
  // Read while the countdown runs: the charge comes only with the round.
  const int tickets = profile().Tickets();
  float inGame = runUntil([this] { return game->state() == MainGame::GameState::IN_GAME; }, 8.0f);
  EXPECT_NEAR(inGame, 4.25f + 0.75f, 0.16f) << "hand-over after the countdown, the round 0.75 s later";
  ASSERT_NE(BingoGame::instance(), nullptr);
  EXPECT_EQ(profile().Tickets(), tickets - 2) << "the round took 2 cards at 1 ticket";
  run(0.6f);
  EXPECT_EQ(room(), nullptr) << "faded out and closed";
  EXPECT_EQ(count(MainGame::GameState::WAITING_ROOM), 1);
  EXPECT_EQ(count(MainGame::GameState::IN_GAME), 1);
}

TEST_F(WaitingRoomTest, TheBackKeyInTheWaitingRoomStartsNothingMore) {
  play();
  const int tickets = profile().Tickets();
  // Three seconds of presses, all within the 4.25 s before the hand-over.
  for (int i = 0; i < 6; ++i) {
    engine::input::EventSystem::keyDown(engine::input::Key::Back);
    run(0.5f);
  }
  runUntil([this] { return game->state() == MainGame::GameState::IN_GAME; }, 8.0f);
  run(1.0f);
  EXPECT_EQ(count(MainGame::GameState::WAITING_ROOM), 1);
  EXPECT_EQ(count(MainGame::GameState::IN_GAME), 1);
  EXPECT_EQ(profile().Tickets(), tickets - 2) << "charged once";
}

TEST_F(WaitingRoomTest, ALateRoundControllerDelaysTheHandOverToTheFirstFrameWithBoth) {
  // A game room whose controller wakes 6 s after the room is made.
  engine::Resources::registerPrefab(WaitingRoom::GAME_ROOM_PATH, [](engine::GameObject* parent) {
    auto* o = engine::GameObject::create("Template", parent);
    // BingoGame::instance() stays null until this call adds the component, at about 6.75 s. The
    // countdown is over by then, so only the controller holds the hand-over back.
    engine::Tween::delayedCall(o, 6.0f, [o] { o->addComponent<BingoGame>(); });
    return o;
  });
  play();
  float handOver = runUntil([this] { return game->state() == MainGame::GameState::IN_GAME; }, 12.0f);
  EXPECT_NEAR(handOver, 0.75f + 6.0f + 0.75f, 0.2f);
  // 6.75 s is short of the 15 s at which the waiting room gives up.
  EXPECT_EQ(manager->getOpenPopup<system::Error>(PopupManager::PopupId::ERROR), nullptr);
}

TEST_F(WaitingRoomTest, WithoutASoundSetItGivesUpAfterFifteenSecondsAndChargesNothing) {
  // The set never arrives, so the countdown ends without a hand-over. The checks at 14.5 and 15.5
  // s enclose the limit.
  content::AssetBundleManager::setSoundLoader([](const std::string&, bool) { return nullptr; });
  const int tickets = profile().Tickets();
  play();
  run(14.5f);
  EXPECT_EQ(game->state(), MainGame::GameState::WAITING_ROOM) << "still waiting";
  run(1.0f);
  EXPECT_EQ(game->state(), MainGame::GameState::MAIN_LOBBY);
  auto* dialog = manager->getOpenPopup<system::Error>(PopupManager::PopupId::ERROR);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(widgets::text(dialog->titleText.get()), "UH OH!");
  run(1.0f);
  EXPECT_EQ(room(), nullptr);
  EXPECT_EQ(BingoGame::instance(), nullptr) << "its game room went too";
  // Leaves time for a hand-over still pending to show itself.
  run(5.0f);
  EXPECT_EQ(count(MainGame::GameState::IN_GAME), 0) << "no round after the giving up";
  EXPECT_EQ(profile().Tickets(), tickets);
}

TEST_F(WaitingRoomTest, InTheVipLobbyTheVipCurtainCoversTheLastSecondAndLiftsAfter) {
  using progression::VipTransition;
  auto* lobby = engine::GameObject::create("MainLobby")->addComponent<system::MainLobby>();
  // The normal lobby must go first: nothing in the loop switches the lobby back from VIP.
  for (bool vip : {false, true}) {
    SCOPED_TRACE(vip);
    if (vip) {
      lobby->switchLobbyState(system::MainLobby::LobbyState::VIP);
      run(3.0f);
      ASSERT_EQ(lobby->lobbyState(), system::MainLobby::LobbyState::VIP);
    }
    std::vector<std::pair<float, bool>> backdrop;
    auto& hooks = system::FeatureHooks::instance();
    // Kept so that the recording hook can pass the call on, and put back at the end of each pass:
    // the new hook refers to backdrop, which lives only for one pass.
    auto show = hooks.showVipRoundBackground;
    hooks.showVipRoundBackground = [this, &backdrop, show](bool on) {
      backdrop.emplace_back(since(), on);
      if (show) show(on);
    };
    game->startBingoGame(rooms[0], 2, 1, false);
    started = engine::Time::time();
    // The 0.75 s fade-in and the half-second pause, plus a step.
    float countdown = 1.25f + kStep;
    // The curtain is due at countdown + 2, so a normal room runs to the limit without one.
    runUntil([] { return VipTransition::instance() && VipTransition::instance()->showing(); }, countdown + 2.5f);
    if (!vip) {
      EXPECT_EQ(VipTransition::instance(), nullptr) << "nothing covers a normal room";
      EXPECT_TRUE(backdrop.empty());
      runUntil([this] { return game->state() == MainGame::GameState::IN_GAME; }, 8.0f);
      hooks.showVipRoundBackground = show;
      // Ends the first round so that the second pass starts from the lobby with no controller
      // left.
      if (auto* controller = BingoGame::instance()) engine::destroy(controller->gameObject());
      game->switchState(MainGame::GameState::MAIN_LOBBY);
      run(1.0f);
      continue;
    }
    VipTransition* curtain = VipTransition::instance();
    ASSERT_NE(curtain, nullptr);
    EXPECT_NEAR(since(), countdown + 2.0f, 0.11f) << "a second before the countdown ends";
    EXPECT_TRUE(backdrop.empty()) << "the backdrop stays until the screen is covered";
    // Progress 0 means fully covered and 1 fully lifted.
    runUntil([curtain] { return curtain->normalizedProgress() == 0.0f; }, 8.0f);
    EXPECT_NEAR(since(), countdown + 3.0f, 0.11f) << "covered in a second";
    run(kStep);
    ASSERT_EQ(backdrop.size(), 1u);
    EXPECT_FALSE(backdrop[0].second) << "the VIP backdrop layer goes once covered";
    ASSERT_NE(room(), nullptr);
    runUntil([this] { return room() == nullptr; }, 8.0f);
    EXPECT_FALSE(curtain->showing()) << "the waiting room's fade-out lifts it";
    runUntil([curtain] { return curtain->normalizedProgress() == 1.0f; }, 10.0f);
    // Hand-over at 4.25 s, the room gone 0.5 s later, the curtain up 1.5 s after that: 6.25 s.
    EXPECT_NEAR(since(), 4.25f + 0.5f + 1.5f, 0.2f) << "lifted 1.5 s after the fade-out";
    hooks.showVipRoundBackground = show;
  }
}

TEST_F(WaitingRoomTest, ASecondRoundStartsTheCountdownAfresh) {
  engine::Random::seed(3);
  play();
  runUntil([this] { return game->state() == MainGame::GameState::IN_GAME; }, 8.0f);
  run(1.0f);
  ASSERT_EQ(room(), nullptr);
  // BingoGame::instance() would otherwise still give the first round's controller.
  if (auto* controller = BingoGame::instance()) engine::destroy(controller->gameObject());
  game->switchState(MainGame::GameState::MAIN_LOBBY);
  run(0.2f);
  play();
  run(0.1f);
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(timer(), "3");
  float inGame = runUntil([this] {
    return game->state() == MainGame::GameState::IN_GAME; }, 8.0f);
  // The same 4.25 + 0.75 s as a first round.
  EXPECT_NEAR(inGame, 5.0f, 0.16f);
}

}  // namespace
}  // namespace com::ostrevan::round::testing
