// The round screen's builder, its sprites and the component that lays the cards out for the
// round's card count.

#include "game/round/round_scene.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/render/font_library.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite_registry.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/text.h"
#include "game/data/location_context.h"
#include "game/round/bingo_background_view.h"
#include "game/round/bingo_ball_view.h"
#include "game/round/bingo_card_view.h"
#include "game/round/bingo_game.h"
#include "game/round/bingos_left_board.h"
#include "game/round/places_board.h"
#include "game/round/round_scene_parts.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"

namespace com::ostrevan::round {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace scene_parts;

namespace {

/// The board area's frame for each card count. The controller places and scales the two card
/// containers in the units of this frame (container 1 holds cards 1 and 2, container 2 cards 3
/// and 4); the frame picks the scale and height that make those units fit the screen between
/// the side panels: one card large, two cards side by side, three or four as a large pair over
/// a small pair (or all four at once in the four-up layout).
struct CardFrame {
  float scale;   ///< of the board area
  float height;  ///< of the board area's centre on the screen
};
constexpr CardFrame kFrames[4] = {{0.876f, 31.4f}, {0.64f, 20.8f}, {0.64f, 80.0f}, {0.64f, 80.0f}};
/// A card's scale inside its container, and the horizontal distance between the two cards'
/// centres there.
constexpr float kCardScale = 1.84f;
constexpr float kCardPitch = BingoCardView::kCardWidth * kCardScale + 69.0f;
/// Where the controller leaves the containers when the screen needs no re-centring.
constexpr Vector2 kContainer1At{0, -45}, kContainer2At{0, -693};

/// Lays the round's cards out for its card count and shows the screen once the round's set-up
/// has built the cards.
class RoundScreen : public engine::Component {
 public:
  BingoGame* game = nullptr;
  std::array<GameObject*, 4> cards{};
  GameObject* board = nullptr;
  BingoBackground* background = nullptr;

  void bind(BingoGame* g) {
    game = g;
    game->InitEvent.add(this, [this] { onInit(); });
  }

 protected:
  void onDestroy() override {
    if (game) game->InitEvent.remove(this);
  }

 private:
  void onInit() {
    if (auto* group = gameObject()->getComponent<engine::ui::CanvasGroup>()) {
      group->setAlpha(1.0f);
      group->setInteractable(true);
      group->setBlocksRaycasts(true);
    }
    int n = game->numberOfCards();
    int count = std::clamp(n, 1, 4);
    if (board) {
      const CardFrame& frame = kFrames[count - 1];
      board->rectTransform().setAnchoredPosition({0, frame.height});
      board->rectTransform().setLocalScale({frame.scale, frame.scale, 1});
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* card = cards[static_cast<std::size_t>(i)];
      if (!card) continue;
      bool used = i < n;
      card->setActive(used);
      if (!used) continue;
      // A container with one card of the round centres it; with two, they sit side by side.
      int first = i < 2 ? 0 : 2;
      bool alone = n < first + 2;
      float x = alone ? 0.0f : (i == first ? -0.5f : 0.5f) * kCardPitch;
      card->rectTransform().setAnchoredPosition({x, 0});
      card->rectTransform().setLocalScale({kCardScale, kCardScale, 1});
    }
    if (background) {
      const data::LocationContext* room = game->currentLocation();
      background->setBackground(room ? "round_background" : "", room ? room->backgroundBundleName() : "", "");
      auto* lobby = system::MainLobby::instance();
      background->showVipBackground(lobby && lobby->lobbyState() == system::MainLobby::LobbyState::VIP);
      if (room) {
        // The room's colour tints the backdrop itself: one full-screen layer, not two.
        const auto& c = room->frameColor();
        if (c.a > 0)
          if (GameObject* picture = background->backgroundImage)
            if (auto* image = picture->getComponent<engine::ui::Image>())
              image->setColor(Color{0.8f + 0.2f * c.r, 0.8f + 0.2f * c.g, 0.8f + 0.2f * c.b, 1.0f});
      }
    }
  }
};

/// The board area: the centre marker, the two card containers with their cards, the swap
/// button over the small pair's place and the four-up button below the cards.
void buildBoard(GameObject* root, BingoGame* game, RoundScreen* screen) {
  GameObject* board = box(root, "Cards", {0, 0}, {1180, 1000});
  screen->board = board;
  game->centerBoardPos = box(board, "CenterBoardPos", {0, 0}, {10, 10});
  constexpr float kContainerWidth = kCardPitch + BingoCardView::kCardWidth * kCardScale;
  constexpr float kContainerHeight = BingoCardView::kCardHeight * kCardScale;
  GameObject* containers[2] = {box(board, "Container1", kContainer1At, {kContainerWidth, kContainerHeight}),
                               box(board, "Container2", kContainer2At, {kContainerWidth, kContainerHeight})};
  containers[0]->rectTransform().setLocalScale({0.9f, 0.9f, 1});
  containers[1]->rectTransform().setLocalScale({0.25f, 0.25f, 1});
  game->boardsContainer1 = containers[0];
  game->boardsContainer2 = containers[1];
  for (int i = 0; i < BingoGame::MAX_CARDS; ++i) {
    BingoCardView* card = buildCardView(containers[i / 2], i);
    card->bind(game, i);
    card->gameObject()->setActive(false);
    screen->cards[static_cast<std::size_t>(i)] = card->gameObject();
  }

  // The swap button covers the small pair's place, so a tap on the small cards brings them to
  // the front; its badge sits beside them.
  constexpr float kSmallWidth = kContainerWidth * 0.25f, kSmallHeight = kContainerHeight * 0.25f;
  GameObject* swap = box(board, "SwapButton", {0, kContainer2At.y}, {kSmallWidth + 420, kSmallHeight + 40});
  image(swap, "panel_plain", false, Color{1, 1, 1, 0.0f})->setRaycastTarget(true);
  GameObject* swapBadge = box(swap, "Badge", {kSmallWidth / 2 + 130, 0}, {150, 150});
  image(swapBadge, "round_swap");
  swap->addComponent<engine::ui::Button>()->onClick().addListener([game] { game->swapCards(); });
  game->swapButton = swap;

  GameObject* fourUp = box(board, "FourUpButton", {-(kSmallWidth / 2 + 130), kContainer2At.y}, {150, 150});
  image(fourUp, "round_four_up")->setRaycastTarget(true);
  fourUp->addComponent<engine::ui::Button>()->onClick().addListener([game] { game->toggleFourUp(); });
  game->fourUpButton = fourUp;
  swap->setActive(false);
  fourUp->setActive(false);
}

void buildBackground(GameObject* root, RoundScreen* screen) {
  GameObject* bg = stretch(root, "Background");
  auto* background = bg->addComponent<BingoBackground>();
  screen->background = background;
  GameObject* picture = stretch(bg, "Picture");
  image(picture, "round_background");
  background->backgroundImage = picture;
  background->_backgroundImageRect = picture;
  GameObject* sky = stretch(bg, "VipSky");
  sky->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  image(sky, "lobby_background_vip");
  background->_vipBackgroundRect = sky;
  GameObject* left = box(sky, "LeftCloud", {-620, 380}, {560, 200});
  image(left, "round_cloud", false, Color{1, 1, 1, 0.5f});
  GameObject* right = box(sky, "RightCloud", {640, 300}, {520, 180});
  image(right, "round_cloud", false, Color{1, 1, 1, 0.4f});
  background->_leftCloudRect = left;
  background->_rightCloudRect = right;
  background->_yReferenceRect = sky;
}

}  // namespace

engine::GameObject* RoundScene::createGameRoom() {
  registerSprites();
  GameObject* root = GameObject::create(GAME_ROOM_NAME);
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(10);
  // Hidden, and deaf to taps, until the round's set-up has built the cards.
  auto* group = root->addComponent<engine::ui::CanvasGroup>();
  group->setAlpha(0.0f);
  group->setInteractable(false);
  group->setBlocksRaycasts(false);
  auto* game = root->addComponent<BingoGame>();
  auto* screen = root->addComponent<RoundScreen>();
  screen->bind(game);
  buildBackground(root, screen);

  // Left: the rack over the call board.
  GameObject* left = box(root, "LeftPanel", {-772, -8}, {344, 1000});
  image(left, "panel_plain", true, Color{0.05f, 0.02f, 0.12f, 0.45f});
  buildRack(root, game, {-772, 420});
  buildCallBoard(root, game, {-772, -70});

  // Centre: the cards.
  buildBoard(root, game, screen);

  // Right: the bingos left over the places board, and the speaker.
  GameObject* right = box(root, "RightPanel", {772, -8}, {344, 1000});
  image(right, "panel_plain", true, Color{0.05f, 0.02f, 0.12f, 0.45f});
  buildBingosLeftBoard(root, game, {772, 370});
  buildPlacesBoard(root, game, {772, -150});
  buildCountdownToggle(root, {880, 146});
  return root;
}

std::string RoundScene::cardPath(int index) {
  return std::string(GAME_ROOM_NAME) + "/Cards/Container" + std::to_string(index / 2 + 1) + "/Card" +
         std::to_string(index);
}

void RoundScene::installHooks() {
  auto& hooks = system::FeatureHooks::instance();
  hooks.initRound = [](const data::LocationContext& location, int cards, int betPerCard, bool maxBet) {
    if (!BingoGame::instance()) createGameRoom();
    if (BingoGame* game = BingoGame::instance())
      game->init(std::make_shared<data::LocationContext>(location), cards, betPerCard, maxBet);
  };
  registerPrefab();
  hooks.showVipRoundBackground = [](bool show) {
    if (auto* background = BingoBackground::instance()) background->showVipBackground(show);
  };
}

namespace {
const bool kHooks = (RoundScene::installHooks(), true);
}  // namespace

void RoundScene::registerPrefab() {
  engine::Resources::registerPrefab(GAME_ROOM_PATH, [](GameObject* parent) {
    GameObject* room = createGameRoom();
    if (parent) room->setParent(parent);
    return room;
  });
}

// ---- Sprites ------------------------------------------------------------------------------

void RoundScene::registerSprites() {
  using engine::render::Bitmap;
  using engine::render::PanelStyle;
  using engine::render::ProceduralArt;
  using engine::render::Rgba;
  using engine::render::Sprite;
  auto& registry = engine::render::SpriteRegistry::instance();
  if (registry.find("round_square_bingo") && registry.find("round_four_up")) return;

  auto make = [](Bitmap b, float border = 0) {
    Sprite s;
    s.bitmap = std::make_shared<Bitmap>(std::move(b));
    s.border = {border, border, border, border};
    return s;
  };
  // The won squares: a gradient tile with a white star, so a won line reads at a glance.
  auto square = [make](Rgba top, Rgba bottom) {
    return [make, top, bottom] {
      PanelStyle style;
      style.top = top;
      style.bottom = bottom;
      style.radius = 16;
      Bitmap b = ProceduralArt::panel(128, 128, style);
      b.draw(ProceduralArt::star(72, Rgba::hex(0xFFFFFF, 230)), 28, 26);
      return make(std::move(b));
    };
  };
  registry.registerBuilder("round_square_bingo", square(Rgba::hex(0xFFE066), Rgba::hex(0xFFB300)));
  registry.registerBuilder("round_square_pattern", square(Rgba::hex(0xFF8AD8), Rgba::hex(0xB84DFF)));
  registry.registerBuilder("round_square_insta", square(Rgba::hex(0x7FDBFF), Rgba::hex(0x2F80ED)));
  registry.registerBuilder("round_background", [make] {
    return make(ProceduralArt::verticalGradient(64, 256, Rgba::hex(0x1A1446), Rgba::hex(0x4A1E7E)));
  });
  registry.registerBuilder("round_cloud", [make] {
    Bitmap b(256, 96);
    for (auto [x, y, d] : {std::tuple{20, 30, 60}, {60, 8, 88}, {130, 16, 76}, {180, 34, 60}})
      b.draw(ProceduralArt::circle(d, Rgba::hex(0xFFFFFF)), x, y);
    ProceduralArt::blurAlpha(b, 3);
    return make(std::move(b));
  });
  // Icons of the special squares: a disc of the kind's colour with its symbol.
  auto badge = [make](Rgba disc, Rgba rim, std::string label, bool star) {
    return [make, disc, rim, label, star] {
      Bitmap b(128, 128);
      b.draw(ProceduralArt::circle(128, rim), 0, 0);
      b.draw(ProceduralArt::circle(112, disc), 8, 8);
      if (star) b.draw(ProceduralArt::star(80), 24, 22);
      if (!label.empty()) {
        Bitmap text = engine::render::FontLibrary::instance().render(label, "", 48, true, false);
        if (!text.empty()) b.draw(text, (128 - text.width()) / 2, (128 - text.height()) / 2);
      }
      return make(std::move(b));
    };
  };
  registry.registerBuilder("round_icon_xp", badge(Rgba::hex(0x43A047), Rgba::hex(0x1B5E20), "XP", false));
  registry.registerBuilder("round_icon_insta", badge(Rgba::hex(0x7B2FF7), Rgba::hex(0xF107A3), "", true));
  registry.registerBuilder("round_icon_event", badge(Rgba::hex(0x26C6DA), Rgba::hex(0x00838F), "", true));
  registry.registerBuilder("round_icon_epic_chest", [make] {
    Bitmap b(128, 128);
    b.draw(ProceduralArt::circle(128, Rgba::hex(0xAB47BC, 200)), 0, 0);
    b.draw(ProceduralArt::chestIcon(104), 12, 12);
    return make(std::move(b));
  });
  // Stamps: a perforated card with one of four pictures; the epic ones in gold on purple.
  auto stamp = [make](int picture, bool epic) {
    return [make, picture, epic] {
      Bitmap b(128, 128);
      Rgba paper = epic ? Rgba::hex(0x4A148C) : Rgba::hex(0xFFF8E1);
      Rgba ink = epic ? Rgba::hex(0xF5C542) : Rgba::hex(0xE53935);
      PanelStyle style;
      style.top = style.bottom = paper;
      style.radius = 10;
      style.borderWidth = 6;
      style.border = ink;
      b.draw(ProceduralArt::panel(112, 112, style), 8, 8);
      for (int i = 0; i < 6; ++i) {
        int p = 14 + i * 20;
        for (auto [x, y] : {std::pair{p, 2}, {p, 114}, {2, p}, {114, p}})
          b.draw(ProceduralArt::circle(12, Rgba::hex(0x000000, 0)), x, y);
      }
      switch (picture) {
        case 0: b.draw(ProceduralArt::star(64, ink), 32, 30); break;
        case 1: b.draw(ProceduralArt::circle(60, ink), 34, 34); break;
        case 2: b.draw(ProceduralArt::ring(64, 12, ink), 32, 32); break;
        default: b.draw(ProceduralArt::coinIcon(64), 32, 32); break;
      }
      return make(std::move(b));
    };
  };
  // The speaker of the winner sounds: a cone with sound waves, or with a cross when off.
  auto speaker = [make](bool on) {
    return [make, on] {
      Bitmap b(128, 128);
      Rgba white = Rgba::hex(0xFFFFFF);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          bool body = x >= 22 && x < 44 && y >= 48 && y < 80;
          int dy = y < 64 ? 64 - y : y - 63;
          bool cone = x >= 44 && x < 70 && dy <= 16 + (x - 44);
          if (body || cone) b.set(x, y, white);
        }
      if (on) {
        // Two arcs: rings with their left halves cleared.
        Bitmap waves(128, 128);
        waves.draw(ProceduralArt::ring(56, 7, white), 50, 36);
        waves.draw(ProceduralArt::ring(92, 7, white), 32, 18);
        for (int y = 0; y < 128; ++y)
          for (int x = 78; x < 128; ++x)
            if (waves.at(x, y).a > 0) b.set(x, y, waves.at(x, y));
      } else {
        for (int i = 0; i < 40; ++i)
          for (int t = -4; t <= 4; ++t) {
            b.set(80 + i + t / 2, 44 + i, white);
            b.set(120 - i + t / 2, 44 + i, white);
          }
      }
      return make(std::move(b));
    };
  };
  // The card layout buttons: a blue disc with two opposed arrows (swap the pairs) or with four
  // small cards (all cards at once).
  auto layoutButton = [make](bool fourUp) {
    return [make, fourUp] {
      Bitmap b(128, 128);
      b.draw(ProceduralArt::circle(128, Rgba::hex(0x1F6FA8)), 0, 0);
      b.draw(ProceduralArt::circle(116, Rgba::hex(0x3498DB)), 6, 4);
      Rgba white = Rgba::hex(0xFFFFFF);
      if (fourUp) {
        PanelStyle tile;
        tile.top = tile.bottom = white;
        tile.radius = 5;
        for (int r = 0; r < 2; ++r)
          for (int c = 0; c < 2; ++c) b.draw(ProceduralArt::panel(30, 30, tile), 32 + c * 36, 32 + r * 36);
        return make(std::move(b));
      }
      // An arrow up on the left, an arrow down on the right: head triangles over stems.
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          int up = y - 28, down = 100 - y;
          bool leftHead = up >= 0 && up < 24 && std::abs(x - 46) <= up;
          bool leftStem = y >= 52 && y < 96 && std::abs(x - 46) <= 7;
          bool rightHead = down >= 0 && down < 24 && std::abs(x - 82) <= down;
          bool rightStem = y >= 32 && y < 76 && std::abs(x - 82) <= 7;
          if (leftHead || leftStem || rightHead || rightStem) b.set(x, y, white);
        }
      return make(std::move(b));
    };
  };
  registry.registerBuilder("round_swap", layoutButton(false));
  registry.registerBuilder("round_four_up", layoutButton(true));
  registry.registerBuilder("round_speaker_on", speaker(true));
  registry.registerBuilder("round_speaker_off", speaker(false));
  for (int i = 0; i < 4; ++i) {
    registry.registerBuilder("round_stamp_" + std::to_string(i), stamp(i, false));
    registry.registerBuilder("round_epic_stamp_" + std::to_string(i), stamp(i, true));
  }
}

}  // namespace com::ostrevan::round
