/*
 * Runs the wait before a round as a chain of timed steps: `openBingoGame` stores the callback and
 * calls `init`, which fades the popup in; `StartAfterFade` creates the game room and, after a
 * pause, starts the countdown. When the countdown ends, the round is handed over at once if ready,
 * otherwise `update` polls until it is or the time limit passes. Two members guard the chain:
 * `_run` marks callbacks of an earlier opening as stale, and `_finished` stops whatever is still
 * pending after a hand-over, a give-up or a close.
 */
#include "game/round/waiting_room.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/data/location_context.h"
#include "game/round/bingo_game.h"
#include "game/round/card_select_widgets.h"
#include "game/round/round_scene.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using system::FeatureHooks;
using system::MainGame;
using system::PopupManager;
namespace widgets = system::widgets;

const std::vector<std::string>& WaitingRoom::tips() {
  static const std::vector<std::string> list = {
      "Get Bingo! on any horizontal, vertical, diagonal line or 4 corners.",
      "Winning 1st, 2nd, or 3rd place Bingo! earns bonus rewards!",
      "Tip: Trade your coins for powerups or keys in the lobby by using the '+' buttons!",
      "Tip: Powerups will help you win Bingo! Make sure to use them!",
      "Tip: Change your name, avatar and daubber from the lobby!",
      "Tip: Save your progress by entering your email in the profile page!",
  };
  return list;
}

// The index is used unchecked, so this relies on `range` excluding its upper bound: six tips need
// 0 to 5.
std::string WaitingRoom::randomTip() const {
  const auto& list = tips();
  return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

void WaitingRoom::openBingoGame(std::function<void()> onComplete) {
  PopupManager* manager = PopupManager::instance();
  // Without a popup manager nothing opens and `onComplete` is dropped without being run.
  if (!manager) return;
  manager->openPopup<WaitingRoom>(PopupManager::PopupId::WAITING_ROOM,
                                  [onComplete = std::move(onComplete)](WaitingRoom* room) {
                                    // Set before `init`, so the callback is in place before any
                                    // step of the chain can finish.
                                    room->_onComplete = onComplete;
                                    room->init();
                                  });
}

void WaitingRoom::init() {
  // The popup object can be opened again, so every flag is reset here. Raising `_run` first turns
  // callbacks that captured the earlier number into no-ops.
  int run = ++_run;
  _opened = true;
  _finished = false;
  _closing = false;
  _waitingForRound = false;
  // The give-up clock starts here, not at the countdown: the fade (0.5 s), the pause (0.5 s) and
  // the countdown (3 s) all count towards the 15 seconds.
  _openedAt = engine::Time::time();
  // Stops tweens an earlier opening left on this object, such as its countdown, which would
  // otherwise write to the same timer text.
  engine::Tween::cancel(gameObject());
  if (auto* title = _titleContainer.get()) {
    title->rectTransform().setLocalScale({2, 2, 2});
    engine::Tween::scale(title, 1.0f, 1.0f).setEase(engine::Ease::OutElastic);
  }
  _countDownTime = 3;
  entry::setText(tipText, randomTip());
  entry::setText(timerText, ui::Utils::groupThousands(_countDownTime));
  if (MainGame* game = MainGame::instance())
    if (const auto& room = game->currentLocation()) entry::setText(roomText, room->name());
  engine::Handle<WaitingRoom> self(this);
  ui::UIExtensions::fadeTo(
      canvasGroup(), 1.0f, FADE_DURATION,
      [self, run] {
        if (self && self->_run == run) self->StartAfterFade();
      },
      0.25f);
}

void WaitingRoom::StartAfterFade() {
  int run = _run;
  // Created only after the fade-in, when the popup already covers the screen.
  LoadBingoGameRoom();
  engine::Handle<WaitingRoom> self(this);
  // One frame for the room to wake, then the half-second pause before the countdown.
  engine::Tween::delayedCall(gameObject(), 0.0f, [self, run] {
    if (!self || self->_run != run) return;
    engine::Tween::delayedCall(self->gameObject(), 0.5f, [self, run] {
      // `_finished` is tested as well as the run, because the popup may have been closed or have
      // given up during the pause.
      if (self && self->_run == run && !self->_finished) self->StartCountDown(self->_countDownTime);
    });
  });
}

void WaitingRoom::LoadBingoGameRoom() {
  engine::GameObject* room = nullptr;
  // May still yield null, so the fallback below serves both a missing registration and a failed
  // creation.
  if (engine::Resources::has(GAME_ROOM_PATH)) room = engine::Resources::instantiate(GAME_ROOM_PATH);
  if (!room) room = RoundScene::createGameRoom();
  // Kept so that `giveUp` can destroy the room; after a hand-over the room is left alive for the
  // round.
  _gameRoom = room;
}

void WaitingRoom::StartCountDown(int startTime) {
  int run = _run;
  engine::Handle<WaitingRoom> self(this);
  auto* lobby = system::MainLobby::instance();
  if (lobby && lobby->lobbyState() == system::MainLobby::LobbyState::VIP) {
    // A second before the end the VIP curtain covers the screen; once it does, the round's VIP
    // backdrop layer goes, and the curtain lifts as the waiting room fades out.
    engine::Tween::delayedCall(gameObject(), static_cast<float>(startTime - 1), [] {
      // The hooks are looked up when the timer fires, 2 seconds into a countdown of 3, so they may
      // be registered or replaced until then.
      auto& hooks = FeatureHooks::instance();
      auto covered = [] {
        auto& h = FeatureHooks::instance();
        if (h.showVipRoundBackground) h.showVipRoundBackground(false);
      };
      // Without a transition to wait for, the backdrop is switched off directly.
      if (hooks.showVipTransition)
        hooks.showVipTransition(covered);
      else
        covered();
    });
  }
  // The text is captured through its own handle, so the tween's updates do not need the popup
  // pointer.
  engine::Handle<engine::GameObject> timer = timerText;
  // The duration equals the start value, so the number falls by one per second. Truncation makes
  // 2.9 show as 2 and 0.9 as 0: the last second reads 0.
  engine::Tween::value(gameObject(), static_cast<float>(startTime), 0.0f, static_cast<float>(startTime),
                       [timer](float v) {
                         entry::setText(timer, ui::Utils::groupThousands(static_cast<long long>(std::trunc(v))));
                       })
      .setEase(engine::Ease::Linear)
      .setOnComplete([self, run] {
        if (!self || self->_run != run || self->_finished) return;
        // Set before the check, so that if the round is not ready yet, `update` takes over the
        // polling from the next frame.
        self->_waitingForRound = true;
        if (self->roundReady()) self->handOver();
      });
}

// Needs both the round controller and the sound context; `giveUp` tells the two cases apart in its
// warning.
bool WaitingRoom::roundReady() const {
  MainGame* game = MainGame::instance();
  return BingoGame::instance() && game && game->currentSoundContext();
}

void WaitingRoom::update() {
  if (!_opened || _finished) return;
  // Readiness is checked before the time limit, so a round that becomes ready on the very frame
  // the limit is reached is still handed over. Before the countdown ends only the limit applies.
  if (_waitingForRound && roundReady()) {
    handOver();
    return;
  }
  if (engine::Time::time() - _openedAt >= GIVE_UP_SECONDS) giveUp();
}

// `_finished` is set and the callback moved out before it runs, so it cannot be run twice even if
// it calls back into this popup. The popup closes afterwards, so the new state starts while the
// waiting room still covers the screen.
void WaitingRoom::handOver() {
  _finished = true;
  _waitingForRound = false;
  auto onComplete = std::move(_onComplete);
  _onComplete = nullptr;
  if (onComplete) onComplete();
  close();
}

void WaitingRoom::giveUp() {
  _finished = true;
  _waitingForRound = false;
  // Dropped unrun: the round must not start once its room is destroyed.
  _onComplete = nullptr;
  // Logged before the room is destroyed, while the controller's presence still tells which part
  // was missing.
  engine::Log::warning("The waiting room gave up: {}.",
                       BingoGame::instance() ? "the room's sounds never loaded" : "no round controller was created");
  if (engine::GameObject* room = _gameRoom.get()) engine::destroy(room);
  _gameRoom = {};
  close();
  if (MainGame* game = MainGame::instance())
    if (game->state() == MainGame::GameState::WAITING_ROOM) game->switchState(MainGame::GameState::MAIN_LOBBY);
  system::Error::showMessage(GIVE_UP_TITLE, GIVE_UP_MESSAGE, "GOT IT!", "Cancel", nullptr, nullptr, false, 1.0f);
}

void WaitingRoom::close() {
  // `handOver`, `giveUp` and outside callers can all end up here; only the first call starts the
  // fade-out.
  if (_closing) return;
  _closing = true;
  // Also covers a close from outside: `update` and the countdown then do nothing, and
  // `_onComplete` is not run.
  _finished = true;
  int run = _run;
  engine::Handle<WaitingRoom> self(this);
  ui::UIExtensions::fadeTo(canvasGroup(), 0.0f, FADE_DURATION, [self, run] {
    auto& hooks = FeatureHooks::instance();
    // Comes before the stale check on purpose: the curtain has to lift even if the popup was
    // destroyed or reopened during the fade.
    if (hooks.hideVipTransition) hooks.hideVipTransition();
    WaitingRoom* room = self.get();
    if (!room || room->_run != run) return;
    room->_opened = false;
    // Names the base class explicitly; a plain `close()` would land in this override and return at
    // the `_closing` test.
    room->Popup::close();
  });
}

// ---- Layout --------------------------------------------------------------------------------

engine::GameObject* WaitingRoom::build(engine::GameObject* parent) {
  using namespace system::screen;
  engine::GameObject* root = engine::GameObject::create("WaitingRoom", parent);
  auto* canvas = root->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(350);
  // Starts invisible because `init` fades the group in.
  root->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  auto* popup = root->addComponent<WaitingRoom>();
  popup->addCanvas(canvas);
  popup->setCanvasGroup(root);

  // As a raycast target the background catches presses meant for the screen behind the popup.
  image(stretch(root, "Background"), "lobby_background")->setRaycastTarget(true);
  engine::GameObject* title = box(root, "TitleContainer", {0, 300}, {1800, 220});
  text(box(title, "Title", {0, 40}, {1800, 130}), "<color=#FFD23F>GET READY</color> TO BINGO!", 96, true,
       colors::white);
  // A child of the title box, so it takes part in the title's scale animation. Its text stays
  // empty until `init` fills in the room's name.
  engine::GameObject* roomName = box(title, "Room", {0, -64}, {1000, 64});
  text(roomName, "", kBody + 4, true, engine::Color::rgb(0xE0D4F5));
  popup->_titleContainer = title;
  popup->roomText = roomName;

  static const char* kBalls[] = {"ball_B", "ball_I", "ball_G", "ball_O"};
  // The gap between -300 and 300 leaves room for the 260-wide timer dial, which stands where the N
  // would be.
  static const float kBallX[] = {-470, -300, 300, 470};
  static const char* kLetters[] = {"B", "I", "G", "O"};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* ball = box(root, kBalls[i], {kBallX[i], -10}, {128, 128});
    image(ball, kBalls[i]);
    // The letter sits on the ball's white inner circle.
    text(box(ball, "Letter", {0, 0}, {90, 90}), kLetters[i], 56, true,
         engine::Color::rgb(0x2C2140));
  }
  engine::GameObject* dial = box(root, "Timer", {0, -10}, {260, 260});
  image(box(dial, "Shadow", {0, -6}, {268, 268}), "circle", false, engine::Color{0, 0, 0, 0.3f});
  image(dial, "circle", false, engine::Color::rgb(0x7B2FF7));
  image(box(dial, "Ring", {0, 0}, {240, 240}), "ring", false, colors::accent);
  engine::GameObject* timer = box(dial, "TimerText", {0, 4}, {220, 200});
  // Only a placeholder that matches the initial `_countDownTime`; `init` writes the real value.
  text(timer, "3", 128, true, colors::white);
  popup->timerText = timer;

  engine::GameObject* tipPanel = box(root, "TipPanel", {0, -330}, {1400, 180});
  image(tipPanel, "rounded_16", true, engine::Color{0.17f, 0.06f, 0.30f, 0.86f});
  engine::GameObject* tip = box(tipPanel, "TipText", {0, 0}, {1320, 150});
  text(tip, "", kBody + 4, true, colors::white);
  popup->tipText = tip;
  return root;
}

namespace {
// The constant exists for its initialiser, which registers the popup and the hook during static
// initialisation, so no other code has to call a setup function.
const bool kRegistered = [] {
  PopupManager::registerPopup(PopupManager::PopupId::WAITING_ROOM, &WaitingRoom::build);
  FeatureHooks::instance().openWaitingRoom = [](FeatureHooks::Done onReady) {
    WaitingRoom::openBingoGame(std::move(onReady));
  };
  return true;
}();
}  // namespace

}  // namespace com::ostrevan::round
