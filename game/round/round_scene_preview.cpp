#include "game/round/round_scene_preview.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
#include "game/round/round_scene.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

namespace {

int g_cards = 4;

using Type = BingoSquare::SpecialSquareType;

/// The state machine the preview plays under. A preview loaded over another finds the old
/// scene's state machine on its way out; it makes a live one of its own.
void makeShell() {
  auto* current = system::MainGame::instance();
  if (current && current->alive() && current->gameObject()->alive()) return;
  engine::GameObject* shell = engine::GameObject::create("MainGame");
  shell->addComponent<system::PopupManager>();
  shell->addComponent<system::MainGame>();
}

/// Starts the round on its first frame and plays it: special squares when play starts, and
/// every called number daubed half a second after its call.
class PreviewDriver : public engine::Component {
 public:
  int cards = 4;

 protected:
  void start() override {
    auto* shell = system::MainGame::instance();
    if (shell) shell->switchState(system::MainGame::GameState::IN_GAME);
    auto rooms = data::LocationContext::loadBuiltInLocations();
    if (rooms.empty()) return;
    std::shared_ptr<data::LocationContext> room = rooms.front();
    for (const auto& r : rooms)
      if (r && r->xpPerDaub() > 0 && r->coinsPerCoinSquare() > 0) {
        room = r;
        break;
      }
    int bet = room->cardTicketCosts().empty() ? 1 : room->cardTicketCosts().front();
    auto& profile = data::UserInfo::instance();
    if (profile.Tickets() < bet * cards) profile.setTickets(bet * cards);
    // The preview plays as a seasoned player: no tutorial bubbles holding the round, and a
    // record of wins that gives the usual odds.
    profile.collections.ftuxFlags = ~0;
    profile.collections.cardsPlayed = std::max(profile.collections.cardsPlayed, 100);
    profile.collections.bingosWon = std::max(profile.collections.bingosWon, 35);
    engine::GameObject* gameRoom = RoundScene::createGameRoom();
    BingoGame* game = gameRoom->getComponent<BingoGame>();
    if (!game) return;
    game->BingoGameStateChangedEvent.add(this, [game](BingoGame::BingoGameState s) {
      if (s == BingoGame::BingoGameState::PLAYING) layOutSpecialSquares(*game);
    });
    engine::Handle<BingoGame> handle(game);
    game->NumberCalledEvent.add(this, [handle, gameRoom](int n) {
      ui::Utils::leanSetTimeout(
          0.5f,
          [handle, n] {
            if (BingoGame* g = handle.get()) g->selectNumberAllBoards(n);
          },
          gameRoom);
    });
    // Scripts wait for this marker to catch the moment of the first line win.
    engine::GameObject* marker = engine::GameObject::create("LineWon", gameObject());
    marker->setActive(false);
    engine::Handle<engine::GameObject> lineWon(marker);
    for (BingoBoard* board : game->boards())
      board->BingoAnimEvent.add(this, [lineWon] {
        if (auto* m = lineWon.get()) m->setActive(true);
      });
    game->init(room, cards, bet, false);
  }

 private:
  static void layOutSpecialSquares(BingoGame& game) {
    static const std::vector<Type> kinds = {Type::COIN, Type::CHEST, Type::XP,      Type::STAMP,
                                            Type::TICKET, Type::EPIC_STAMP, Type::EVENT, Type::INSTA_WIN};
    std::size_t next = 0;
    for (int card = 0; card < game.numberOfCards(); ++card) {
      BingoBoard& board = game.board(card);
      for (int k = 0; k < 2; ++k) {
        BingoSquare* square = board.pickRandomUsefulSquare();
        if (!square) continue;
        Type type = kinds[next++ % kinds.size()];
        float delay = 0.75f + 0.25f * static_cast<float>(card * 2 + k);
        board.setSpecialSquare(board.positionOfSquare(square), type, delay, type != Type::EPIC_STAMP);
      }
    }
  }
};

void buildPreviewScene(engine::Scene&) { RoundScenePreview::build(g_cards); }

}  // namespace

engine::GameObject* RoundScenePreview::build(int cards) {
  makeShell();
  engine::GameObject* driver = engine::GameObject::create("RoundPreview");
  driver->addComponent<PreviewDriver>()->cards = cards;
  return driver;
}

void RoundScenePreview::setCards(int cards) { g_cards = cards; }

void RoundScenePreview::registerScene() {
  engine::SceneManager::registerScene("RoundPreview", buildPreviewScene);
  for (int cards = 1; cards <= BingoGame::MAX_CARDS; ++cards)
    engine::SceneManager::registerScene("RoundPreview" + std::to_string(cards),
                                        [cards](engine::Scene&) { RoundScenePreview::build(cards); });
}

}  // namespace com::ostrevan::round
