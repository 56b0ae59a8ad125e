/*
 * Builds the visible parts of the round screen in code: the ball rack, call board, winners-left
 * board, places board, sound toggle, cards and special-square views. A builder makes an object
 * under the given parent, adds the view component, then creates the child pictures and labels and
 * stores them in the view's public fields. The four boards that take a `BingoGame` are bound to it
 * as the last step before returning, when their references are filled in. Cards and special
 * squares get no game here; a card instead links its squares to itself and leaves an empty
 * "Content" object in each, a place for what `makeSpecialSquareView` builds. Parts that appear
 * only later in the round are created now and left inactive or transparent, so the views switch
 * them on rather than create them.
 */
#include "game/round/round_scene_parts.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/content/user_display.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/material.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/round/bingo_ball_view.h"
#include "game/round/bingo_card_view.h"
#include "game/round/bingo_game.h"
#include "game/round/bingos_left_board.h"
#include "game/round/countdown_toggle_view.h"
#include "game/round/places_board.h"
#include "game/round/round_scene.h"
#include "game/round/special_square_view.h"

namespace com::ostrevan::round {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::TextAnchor;
using Type = BingoSquare::SpecialSquareType;

namespace scene_parts {
namespace {

// Dark text for light grounds. Of the column colours only grey (index 2) and yellow (index 4) are
// light, hence the repeated `c == 2 || c == 4` tests below; the other columns take white text.
constexpr Color kTextOnLight = Color::rgb(0x2C2140);
constexpr Color kAccent = Color::rgb(0xFFD23F);
// Indexed by column, in step with `kLetters`: entry 0 colours B and entry 4 colours O. The call
// board and the cards share both arrays, so a column looks the same in both places.
constexpr Color kColumn[] = {Color::rgb(0x1E88E5), Color::rgb(0xE53935), Color::rgb(0xB0BEC5), Color::rgb(0x43A047),
                             Color::rgb(0xFDD835)};
constexpr const char* kLetters[] = {"B", "I", "N", "G", "O"};

// Returns the text component, not its object. The views store objects, so callers that keep a
// label take `gameObject()` from the result.
engine::ui::Text* label(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& value,
                        float fontSize, Color color, bool bold = true, TextAnchor anchor = TextAnchor::MiddleCenter) {
  return text(box(parent, name, at, size), value, fontSize, bold, color, anchor);
}

// A one-shot puff whose speed and size are each drawn from half the given value up to the full
// one: speed 420 and size 26 give 210 to 420 and 13 to 26. `playOnAwake` is off, so showing the
// object does not fire it; something has to start it.
engine::ui::ParticleSystem* burst(GameObject* parent, const std::string& name, int count, float speed, float size) {
  GameObject* o = box(parent, name, {0, 0}, {10, 10});
  auto* p = o->addComponent<engine::ui::ParticleSystem>();
  p->playOnAwake = false;
  p->duration = 0.6f;
  p->startLifetime = {0.45f, 0.8f};
  p->startSpeed = {speed * 0.5f, speed};
  p->startSize = {size * 0.5f, size};
  p->bursts = {{0.0f, count, 1, 0.01f}};
  p->endSizeFactor = 0.2f;
  p->fadeColorOverLifetime = true;
  // The end colour has zero alpha, so the fade over the lifetime makes particles vanish gradually
  // instead of popping out.
  p->endColor = Color{1, 1, 1, 0};
  p->gravity = 300;
  return p;
}

}  // namespace

// ---- Rack and call board ------------------------------------------------------------------

BingoBallManager* buildRack(GameObject* root, BingoGame* game, Vector2 at) {
  // The rack is 330 wide, which is exactly five ball steps of 66.
  GameObject* rack = box(root, "Rack", at, {330, 96});
  image(rack, "pill", true, Color{0, 0, 0, 0.35f});
  auto* manager = rack->addComponent<BingoBallManager>();
  constexpr float kBall = 60, kStep = 66;
  // The manager gets the same start and step that the loop below uses to place the balls, so slot
  // i is at -132 + 66 * i in both: -132, -66, 0, 66, 132. Change the two together, or the
  // manager's slots no longer match the built positions.
  manager->_firstBallPosition = {-2 * kStep, 0};
  manager->_ballDistance = kStep;
  for (int i = 0; i < BingoBallManager::NUM_BALLS; ++i) {
    GameObject* ball = box(rack, "Ball" + std::to_string(i), {-2 * kStep + i * kStep, 0}, {kBall, kBall});
    // Balls start fully transparent but active, with empty texts, so the rack looks empty until a
    // ball is filled in and its group made opaque.
    ball->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
    auto* view = ball->addComponent<BingoBall>();
    GameObject* body = stretch(ball, "Body");
    image(body, "ball_B");
    view->ballImage = body;
    view->numberText = box(ball, "Number", {0, -5}, {kBall, kBall * 0.5f});
    text(view->numberText, "", 28, true, kTextOnLight);
    view->bingoText = box(ball, "Letter", {0, 16}, {kBall, 20});
    text(view->bingoText, "", 16, true, kTextOnLight);
    view->canvasGroup = ball;
    // Pushed in slot order, so the index in `_balls` equals the number in the object name.
    manager->_balls.push_back(view);
  }
  manager->bind(game);
  return manager;
}

BingoCallBoard* buildCallBoard(GameObject* root, BingoGame* game, Vector2 at) {
  constexpr float kCellW = 62, kCellH = 46;
  // Sixteen rows: one for the header letters and fifteen for the numbers of each column. The extra
  // 16 and 24 are the margin around the grid.
  GameObject* board = box(root, "CallBoard", at, {5 * kCellW + 16, 16 * kCellH + 24});
  image(board, "panel_plain", true, Color{1, 1, 1, 0.08f});
  auto* view = board->addComponent<BingoCallBoard>();
  // The centre of the header row: 368 - 23 = 345. Number rows are measured down from it.
  float top = (16 * kCellH) / 2 - kCellH / 2;
  GameObject* header = box(board, "Header", {0, top}, {5 * kCellW, kCellH});
  for (int c = 0; c < 5; ++c) {
    float x = (c - 2) * kCellW;
    GameObject* letter = box(header, kLetters[c], {x, 0}, {kCellH - 4, kCellH - 4});
    image(letter, "circle", false, kColumn[c]);
    text(box(letter, "Label", {0, 0}, {kCellH, kCellH}), kLetters[c], 28, true,
         c == 2 || c == 4 ? kTextOnLight : Color::white());
  }
  for (int n = 1; n <= 75; ++n) {
    // Subtracting 1 first keeps the last number of a column in that column: 15 gives column 0, row
    // 14, while 16 gives column 1, row 0. The `r + 1` below skips the header row, so 38 (column 2,
    // row 7) lands at x 0, y 345 - 8 * 46 = -23.
    int c = (n - 1) / 15, r = (n - 1) % 15;
    Vector2 p{(c - 2) * kCellW, top - (r + 1) * kCellH};
    // The dim slot shows every number; the lit entry covers it once the ball is called.
    label(board, "Slot_" + std::to_string(n), p, {kCellW, kCellH}, std::to_string(n), 26, Color{1, 1, 1, 0.28f});
    // Made after its dim slot at the same position, so it draws on top. It is slightly smaller
    // than the cell, which leaves a gap between neighbouring lit entries.
    GameObject* entry = box(board, "Number_" + std::to_string(n), p, {kCellW - 6, kCellH - 6});
    image(entry, "rounded_16", true, kColumn[c]);
    text(box(entry, "Label", {0, 0}, {kCellW, kCellH}), std::to_string(n), 28, true,
         c == 2 || c == 4 ? kTextOnLight : Color::white());
    entry->setActive(false);
    // Appended in number order, so number n is at index n - 1. The entry is stored while inactive;
    // activating it is what lights the number.
    view->_numbers.push_back(entry);
  }
  view->bind(game);
  return view;
}

// ---- Bingos left ----------------------------------------------------------------------------

BingosLeftBoard* buildBingosLeftBoard(GameObject* root, BingoGame* game, Vector2 at) {
  GameObject* board = box(root, "BingosLeftBoard", at, {320, 220});
  // The panel is the hit area of the button added below, so it must be a raycast target for taps
  // to arrive.
  image(board, "panel", true)->setRaycastTarget(true);
  auto* view = board->addComponent<BingosLeftBoard>();
  // Capturing the raw view pointer works because the button and the view are components of the
  // same object and go away together. The tap is forwarded whatever the state of the round;
  // deciding whether it counts is left to `onEarlyEndClick`.
  board->addComponent<engine::ui::Button>()->onClick().addListener([view] { view->onEarlyEndClick(); });
  view->bingosLeftText = label(board, "Count", {-72, 0}, {150, 120}, "", 72, Color::rgb(0x7B2FF7))->gameObject();
  view->bingosLeftTitleText =
      label(board, "Title", {76, 0}, {150, 120}, "Winners\nLeft!", 32, kTextOnLight)->gameObject();
  view->roundEndCountdownText = label(board, "Countdown", {0, 44}, {300, 100}, "", 72, Color::rgb(0xE74C3C))->gameObject();
  view->roundEndText =
      label(board, "EndText", {0, -58}, {300, 80}, "Tap here when\nyou're finished!", 28, kTextOnLight)->gameObject();
  // The countdown pair shares the panel with the count and title and would overlap them, so it
  // starts hidden and the board opens showing the winners left.
  view->roundEndCountdownText->setActive(false);
  view->roundEndText->setActive(false);
  view->bind(game);
  return view;
}

// ---- Places ---------------------------------------------------------------------------------

BingoLeaderboard* buildPlacesBoard(GameObject* root, BingoGame* game, Vector2 at) {
  // The window is three row steps high. With two columns it shows six places at a time, and the
  // twelve places make six rows, so the rest are reached by scrolling.
  constexpr float kCellW = 148, kCellH = 180, kScrollH = 3 * BingoLeaderboard::kRowStep;
  GameObject* board = box(root, "PlacesBoard", at, {320, kScrollH + 64});
  auto* view = board->addComponent<BingoLeaderboard>();
  label(board, "Title", {-20, (kScrollH + 64) / 2 - 28}, {240, 48}, "PLACES", 36, kAccent);
  GameObject* scroll = engine::GameObject::create("Scroll", board);
  auto& srt = scroll->rectTransform();
  srt.setAnchorMin({0.5f, 1});
  srt.setAnchorMax({0.5f, 1});
  srt.setPivot({0.5f, 1});
  // Hung from the top edge, 60 down to clear the title. The board is 64 taller than the window,
  // which leaves 4 below it.
  srt.setAnchoredPosition({0, -60});
  srt.setSizeDelta({316, kScrollH});
  // Practically invisible, but it gives the window a surface that takes drags in the gaps between
  // entries as well.
  image(scroll, "white", false, Color{0, 0, 0, 0.001f})->setRaycastTarget(true);
  scroll->addComponent<engine::ui::RectMask2D>();
  auto* scrollRect = scroll->addComponent<engine::ui::ScrollRect>();
  scrollRect->setHorizontal(false);
  GameObject* content = engine::GameObject::create("Content", scroll);
  auto& crt = content->rectTransform();
  // Anchored across the top edge with a top pivot: the width follows the window, and a change of
  // height extends the content downwards, keeping the first row in place.
  crt.setAnchorMin({0, 1});
  crt.setAnchorMax({1, 1});
  crt.setPivot({0.5f, 1});
  crt.setSizeDelta({0, kScrollH});
  auto* grid = content->addComponent<engine::ui::GridLayoutGroup>();
  grid->setCellSize({kCellW, kCellH});
  // The vertical gap is whatever the cell leaves of `kRowStep`, so rows repeat at exactly that
  // step and agree with the window height. Across, 6 + 148 + 8 + 148 + 6 fills the 316 width
  // exactly.
  grid->setSpacing({8, BingoLeaderboard::kRowStep - kCellH});
  grid->setConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->setConstraintCount(2);
  grid->setPadding({6, 6, 0, 0});
  // The height follows the grid's own preferred height, so the scroll range adapts to the rows
  // laid out; the size set above is only a starting value.
  content->addComponent<engine::ui::ContentSizeFitter>()->setVerticalFit(
      engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  scrollRect->setContent(content);

  static const Color kBase[] = {Color::rgb(0xF5C542), Color::rgb(0xB0BEC5), Color::rgb(0xCD7F32), Color::rgb(0x7B2FF7)};
  for (int i = 0; i < RoundScene::kPlaces; ++i) {
    // The position passed here does not matter, since the grid places its children. `displayItems`
    // is filled in the same order, so index i is place i + 1.
    GameObject* entry = box(content, "Place" + std::to_string(i), {0, 0}, {kCellW, kCellH});
    auto* display = entry->addComponent<BingoPlaceDisplay>();
    display->isTopRank = i < 3;
    GameObject* main = box(entry, "Main", {0, 0}, {kCellW, kCellH});
    display->mainContainer = main;
    image(main, "panel", true, display->isTopRank ? Color::white() : Color{1, 1, 1, 0.9f});
    // The first three places are visible from the start. The others begin both transparent and
    // inactive, so showing one takes activating it and raising its alpha.
    entry->addComponent<engine::ui::CanvasGroup>()->setAlpha(display->isTopRank ? 1.0f : 0.0f);
    display->canvasGroup = entry;
    // The player badge: pictures above the name, on the light entry.
    auto* badge = content::buildUserDisplay(main, "UserDisplay", {0, 0}, 78, content::UserDisplay::Layout::NameBelow,
                                            false);
    GameObject* b = badge->gameObject();
    // The badge is fitted to the cell with a small margin, then its parts are moved by hand: the
    // name goes to a fixed height near the bottom, with its own height kept.
    b->rectTransform().setSizeDelta({kCellW - 8, kCellH - 12});
    if (auto* name = badge->usernameText()) {
      auto& nrt = name->gameObject()->rectTransform();
      nrt.setSizeDelta({kCellW - 16, nrt.sizeDelta().y});
      nrt.setAnchoredPosition({0, -60});
    }
    // The three pictures have different types, so they are cast to their common base to share one
    // loop. Each is shifted by the same 22 from where it already is, which keeps their arrangement
    // relative to one another. A badge may lack one of them, and a null pointer stays null through
    // the cast.
    for (auto* picture : {static_cast<engine::ui::Graphic*>(badge->backerImage()),
                          static_cast<engine::ui::Graphic*>(badge->avatarImage()),
                          static_cast<engine::ui::Graphic*>(badge->daubImage())}) {
      if (!picture) continue;
      auto& prt = picture->gameObject()->rectTransform();
      prt.setAnchoredPosition(prt.anchoredPosition() + Vector2{0, -22});
    }
    display->_userDisplay = badge;
    GameObject* place = box(main, "Badge", {-52, 66}, {48, 48});
    // Gold, silver and bronze for the first three; `std::min` sends the fourth place and all later
    // ones to the last colour, purple.
    image(place, "circle", false, kBase[std::min(i, 3)]);
    display->placeText = label(place, "Place", {0, 0}, {48, 48}, std::to_string(i + 1), 28, Color::white())->gameObject();
    if (display->isTopRank) {
      // Called only once the container, canvas group, user display and place label are assigned,
      // so the reset acts on a complete entry.
      display->reset();
    } else {
      entry->setActive(false);
    }
    view->displayItems.push_back(display);
  }
  view->scrollContainerRect = scroll;
  view->grid = content;
  view->bind(game);
  return view;
}

// ---- Winner sounds --------------------------------------------------------------------------

CountdownToggle* buildCountdownToggle(GameObject* root, Vector2 at) {
  GameObject* button = box(root, "CountdownToggle", at, {64, 64});
  image(button, "circle", false, Color::rgb(0x7B2FF7))->setRaycastTarget(true);
  auto* toggle = button->addComponent<CountdownToggle>();
  button->addComponent<engine::ui::Button>()->onClick().addListener([toggle] { toggle->onClick(); });
  GameObject* icon = box(button, "Speaker", {0, 0}, {46, 46});
  image(icon, "round_speaker_off");
  toggle->speakerImage = icon;
  // The bubble is a child of the root, not of the button, so its position is worked out from `at`:
  // 130 to the left and 100 below. It therefore does not follow the button if that is moved later.
  GameObject* bubble = box(root, "CountdownNotif", {at.x - 130, at.y - 100}, {300, 100});
  image(bubble, "panel", true);
  toggle->notifText = label(bubble, "Text", {0, 0}, {280, 90}, "", 28, kTextOnLight)->gameObject();
  bubble->setActive(false);
  toggle->notif = bubble;
  return toggle;
}

}  // namespace scene_parts

// ---- A card ---------------------------------------------------------------------------------

BingoCardView* buildCardView(GameObject* parent, int index) {
  using namespace scene_parts;
  constexpr float kSize = BingoCardView::kSquareSize, kPitch = BingoCardView::kSquarePitch;
  constexpr float kHeader = BingoCardView::kHeaderHeight;
  constexpr float kWidth = BingoCardView::kCardWidth, kHeight = BingoCardView::kCardHeight;
  GameObject* card = box(parent, "Card" + std::to_string(index), {0, 0}, {kWidth, kHeight});
  image(card, "panel", true);
  auto* view = card->addComponent<BingoCardView>();
  // The letters are centred in the header strip, 4 below its exact middle. They use the same
  // `kPitch` as the squares, so each letter stays above its column.
  GameObject* letters = box(card, "Letters", {0, kHeight / 2 - kHeader / 2 - 4}, {kWidth - 32, kHeader - 12});
  for (int c = 0; c < 5; ++c) {
    GameObject* l = box(letters, kLetters[c], {(c - 2) * kPitch, 0}, {56, 56});
    image(l, "circle", false, kColumn[c]);
    text(box(l, "Label", {0, 0}, {56, 56}), kLetters[c], 40, true, c == 2 || c == 4 ? kTextOnLight : Color::white());
  }
  // The centre of the first row of squares: from the top edge, down past the header and half a
  // square. Later rows step down by `kPitch`.
  float top = kHeight / 2 - kHeader - kSize / 2;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      // Positions run row by row: column 3, row 2 is 2 * 5 + 3 = 13. The object name has the
      // column first, so that square is "Square_3_2".
      int position = r * 5 + c;
      GameObject* sq = box(card, "Square_" + std::to_string(c) + "_" + std::to_string(r),
                           {(c - 2) * kPitch, top - r * kPitch}, {kSize, kSize});
      auto* square = sq->addComponent<BingoSquareView>();
      square->_bingoBoard = view;
      square->_position = position;
      square->_isCenterSquare = position == BingoBoard::CENTER;
      GameObject* img = stretch(sq, "Image");
      // The hit target is this child picture, while the button sits on the square itself; a tap on
      // the picture is passed up to the parent's button.
      image(img, "card_square", false, Color::white())->setRaycastTarget(true);
      square->squareImage = img;
      square->numberText = box(sq, "Number", {0, 0}, {kSize, kSize});
      // The centre square has its fixed word from the start, in a smaller size so that four
      // letters fit. The other squares stay blank until their numbers are known.
      text(square->numberText, square->_isCenterSquare ? "FREE" : "", square->_isCenterSquare ? 28 : 52, true,
           kTextOnLight);
      square->_content = stretch(sq, "Content");
      sq->addComponent<engine::ui::Button>()->onClick().addListener([square] { square->onClick(); });
      // Stored by position rather than appended, so the index in `_squares` always equals the
      // square's `_position`.
      view->_squares[static_cast<std::size_t>(position)] = square;
    }
  }
  // The daub-hint sparkles come from the card's own pool.
  GameObject* sparkle = box(card, "SparkleTemplate", {0, 0}, {kSize * 0.9f, kSize * 0.9f});
  image(sparkle, "ring", false, kAccent);
  sparkle->addComponent<DaubHintSparkle>();
  // The template is only a pattern for the pool, so it stays inactive and never shows on the card
  // itself.
  sparkle->setActive(false);
  GameObject* pool = box(card, "SparklePool", {0, 0}, {10, 10});
  auto* objectPool = pool->addComponent<ui::ObjectPool>();
  objectPool->setObjectPrefab(sparkle);
  objectPool->setObjectContainerRect(pool);
  view->daubHintObjectPool = objectPool;

  // The celebration draws over the squares, which move to the top of the card as they are
  // daubed: the burst and the banner are layers of their own.
  GameObject* burstObject = box(card, "Burst", {0, 0}, {10, 10});
  auto* burstCanvas = burstObject->addComponent<engine::ui::Canvas>();
  // Without the override the nested canvas would keep its parent's order, and the sorting number
  // below would have no effect.
  burstCanvas->setOverrideSorting(true);
  burstCanvas->setSortingOrder(11);
  auto* b = burstObject->addComponent<engine::ui::ParticleSystem>();
  b->playOnAwake = false;
  b->duration = 1.2f;
  b->startLifetime = {0.8f, 1.4f};
  b->startSpeed = {250.0f, 700.0f};
  b->startSize = {14.0f, 34.0f};
  b->bursts = {{0.0f, 90, 2, 0.25f}};
  b->shapeRadius = 120;
  b->gravity = 500;
  b->startColor = kAccent;
  b->fadeColorOverLifetime = true;
  b->endColor = Color::rgb(0xF107A3).withAlpha(0.0f);
  b->sprite = "star";
  view->burstObject = burstObject;

  // Over the column letters, so that the won line stays in view.
  GameObject* banner = box(card, "Banner", {0, kHeight / 2 - 64}, {kWidth - 24, 150});
  auto* bannerCanvas = banner->addComponent<engine::ui::Canvas>();
  bannerCanvas->setOverrideSorting(true);
  // One above the burst's 11, so the stars fly behind the word and it stays readable.
  bannerCanvas->setSortingOrder(12);
  image(banner, "header_band", true);
  text(box(banner, "Label", {0, 2}, {kWidth - 48, 140}), "BINGO!", 72, true, Color::white());
  banner->setActive(false);
  view->bannerObject = banner;
  return view;
}

// ---- Special-square views -------------------------------------------------------------------

BingoSquareBase* makeSpecialSquareView(GameObject* content, Type type, float size) {
  using namespace scene_parts;
  // Checked before anything is created, so a plain square or a missing parent leaves the scene
  // untouched. Callers must expect null.
  if (type == Type::NONE || !content) return nullptr;
  GameObject* root = stretch(content, "Special");
  BingoSquareBase* view = nullptr;
  std::string icon;
  Color tint = Color::white();
  switch (type) {
    case Type::COIN: view = root->addComponent<BingoSquareCoin>(); icon = "icon_coin"; break;
    case Type::TICKET: view = root->addComponent<BingoSquareTicket>(); icon = "icon_ticket"; break;
    case Type::XP: view = root->addComponent<BingoSquareXp>(); icon = "round_icon_xp"; break;
    case Type::INSTA_WIN: view = root->addComponent<BingoSquareInsta>(); icon = "round_icon_insta"; break;
    case Type::STAMP: view = root->addComponent<BingoSquareStamp>(); icon = "round_stamp_0"; break;
    case Type::EPIC_STAMP: view = root->addComponent<BingoSquareEpicStamp>(); icon = "round_epic_stamp_0"; break;
    case Type::CHEST: view = root->addComponent<BingoSquareChest>(); icon = "icon_chest"; break;
    case Type::EPIC_CHEST: view = root->addComponent<BingoSquareEpicChest>(); icon = "round_icon_epic_chest"; break;
    case Type::EVENT: view = root->addComponent<BingoSquareEvent>(); icon = "round_icon_event"; break;
    case Type::NONE: break;
  }
  // A type value outside the listed cases leaves `view` null, and everything below writes through
  // it.
  if (!view) return nullptr;
  // The marker sits behind the number, faded so the number stays legible.
  GameObject* marker = box(root, "Background", {0, 0}, {size * 0.9f, size * 0.9f});
  image(marker, icon, false, tint.withAlpha(0.55f));
  // The marker and the foreground icon are both returned inactive. A new view therefore shows no
  // icon until one of them is switched on.
  marker->setActive(false);
  view->_backgroundIcon = marker;
  auto* particles = burst(root, "Particles", 24, 420, 26);
  view->_particleEffects = particles->gameObject();
  // "Content" comes after the square's own "Number" and so draws over it. The special view brings
  // a number label in the same 52 size, created after the marker so that it stays on top.
  view->_numberText = box(root, "Number", {0, 0}, {size, size});
  text(view->_numberText, "", 52, true, kTextOnLight);
  GameObject* front = box(root, "Foreground", {0, 0}, {size * 0.9f, size * 0.9f});
  // The group lets the icon and everything under it fade as one, which matters for the epic stamp
  // with its picture and particles as children.
  front->addComponent<engine::ui::CanvasGroup>();
  view->_foregroundIcon = front;
  if (type == Type::EPIC_STAMP) {
    // The cast relies on the switch above having created exactly this class for this type; the
    // same holds for the two casts further down.
    auto* epic = static_cast<BingoSquareEpicStamp*>(view);
    // The picture goes on a child here, not on `front` itself, so it can be changed or moved
    // without touching the falling stars beside it.
    GameObject* container = stretch(front, "FrontImage");
    image(container, icon);
    epic->_frontImageContainer = container;
    auto* falling = burst(front, "Falling", 12, 120, 14);
    falling->sprite = "star";
    falling->startColor = Color::rgb(0xF5C542);
    epic->_frontFallingParticleEffect = falling->gameObject();
    // The same particle system that `_particleEffects` refers to through its object, not a second
    // one.
    epic->_stampParticleRenderer = particles;
    // Bronze, silver and gold, in rising order.
    epic->_stampMaterials = {Color::rgb(0xCD7F32), Color::rgb(0xCFD8DC), Color::rgb(0xF5C542)};
  } else {
    image(front, icon);
  }
  if (type == Type::STAMP) {
    auto* stamp = static_cast<BingoSquareStamp*>(view);
    // A new material for each view, so a change made to it for one stamp does not show on the
    // others.
    particles->material = std::make_shared<engine::ui::Material>("stamp_burst", "");
    stamp->_stampParticleRenderers = {particles};
  }
  if (type == Type::EVENT) static_cast<BingoSquareEvent*>(view)->_particleSystemRenderer = particles;
  front->setActive(false);
  return view;
}

}  // namespace com::ostrevan::round
