// The card-select popup's layout at the 1920 x 1080 reference: the room's art over the whole
// screen, the room's frame band with its name, the card count panel on the left and the bet
// panel on the right, the play button below them, the close and help buttons and the arrows.

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/collectibles/chest.h"
#include "game/collectibles/stamp_progress_display.h"
#include "game/round/bonus_tile.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select.h"
#include "game/round/ticket_bet_panel.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::round {

// Builds the card-select popup as a tree of UI objects and returns its root, which starts
// invisible. The small helpers make layers, round buttons, fan cards and bonus tiles; build puts
// them together and stores what later code needs in the reference members of the popup and its two
// panels. Under the root, layers are created from back to front: pictures, frame blur, controls,
// arrows, blur. Buttons are bound near the end, when the popup and both panels exist, and each
// listener checks a handle before it calls its target.
void attachSwipeArea(engine::GameObject* area, CardSelect* popup);

namespace {

using namespace system::screen;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The alpha of 0.86 lets a little of the room's art show through both panels while the text on
// them stays readable.
constexpr Color kPanelDark = Color{0.17f, 0.06f, 0.30f, 0.86f};
constexpr Color kCardPurple = Color::rgb(0x7B2FF7);
constexpr Color kTicket = Color::rgb(0xFF7043);

// Makes a layer as large as its parent with a CanvasGroup of its own, so that one alpha fades
// everything inside it. The default leaves the layer visible; the two blur layers pass 0 and start
// unseen.
GameObject* group(GameObject* parent, const std::string& name, float alpha = 1.0f) {
  GameObject* g = stretch(parent, name);
  g->addComponent<engine::ui::CanvasGroup>()->setAlpha(alpha);
  return g;
}

// Reuses a Button that is already on the object, as on those from roundButton, and adds one where
// there is none, as on a bonus tile. The listener is added, not swapped in, so binding the same
// object twice would run both actions on one press.
template <class F>
void onClick(GameObject* object, F f) {
  auto* b = object->getComponent<engine::ui::Button>();
  if (!b) b = object->addComponent<engine::ui::Button>();
  b->onClick().addListener(std::move(f));
}

// Makes a circle with a one-character label sized to 55% of the diameter, so a 92 button gets a
// 50.6 font. No action is bound here; the caller does that through onClick. When picture is given
// it receives the same object that is returned, since the circle image and the Button sit together
// on it.
GameObject* roundButton(GameObject* parent, const std::string& name, Vector2 centre, float size, Color color,
                        const std::string& label, GameObject** picture = nullptr) {
  GameObject* b = box(parent, name, centre, {size, size});
  image(b, "circle", false, color)->setRaycastTarget(true);
  b->addComponent<engine::ui::Button>();
  text(box(b, "Label", {0, 2}, {size, size}), label, size * 0.55f, true, colors::white);
  if (picture) *picture = b;
  return b;
}

// One card of the fan: a purple card with its letters and a white grid, turning about its foot.
GameObject* fanCard(GameObject* parent, int index) {
  GameObject* card = box(parent, "Card" + std::to_string(index), {0, 0}, {210, 262});
  // With the pivot at the foot, the anchored position places the card's lower edge: it rests 150
  // below the fan's centre, and the 262 height brings the top to 112 above it. A centred pivot
  // would make a tilted card spin about its middle instead of spreading like a hand of cards.
  card->rectTransform().setPivot({0.5f, 0.0f});
  card->rectTransform().setAnchoredPosition({0, -150});
  card->addComponent<engine::ui::CanvasGroup>();
  image(box(card, "Shadow", {0, -6}, {218, 270}), "shadow", true);
  image(card, "rounded_16", true, kCardPurple);
  text(box(card, "Letters", {0, 104}, {200, 44}), "B I N G O", 30, true, colors::white);
  GameObject* grid = box(card, "Grid", {0, -22}, {186, 186});
  image(grid, "rounded_16", true, colors::white);
  // Cell centres run from -72 to 72 in steps of 36, with row 0 at the top because y falls as r
  // grows. Cells of 28 leave gaps of 8, and the outermost edges at 86 stay inside the grid's half
  // width of 93.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      // Row 2, column 2 lands on (0, 0), the middle of the grid, and gets the star in the accent
      // colour in place of a plain cell.
      bool free = r == 2 && c == 2;
      image(box(grid, "Cell", {-72.0f + 36.0f * c, 72.0f - 36.0f * r}, {28, 28}), free ? "star" : "rounded_16", !free,
            free ? colors::accent : Color::rgb(0xE0D4F5));
    }
  return card;
}

// Builds one bonus tile and fills in the references its BoostBonusSquare works with, including the
// bet panel it belongs to. The caller stores the returned component in that panel.
BoostBonusSquare* tile(GameObject* parent, const std::string& name, Vector2 centre, const std::string& sprite,
                       Color tint, TicketBetPanel* panel) {
  GameObject* t = box(parent, name, centre, {128, 128});
  auto* square = t->addComponent<BoostBonusSquare>();
  GameObject* backing = stretch(t, "Backing");
  // The tile object has no image of its own, so the backing is the surface that receives the
  // press.
  image(backing, "rounded_16", true, colors::white)->setRaycastTarget(true);
  square->_backingImage = backing;
  GameObject* picture = box(t, "Image", {0, 6}, {84, 84});
  image(picture, sprite, false, tint);
  square->_image = picture;
  // At 46 from the centre with a half size of 28, the badge reaches 74, which is 10 past the
  // tile's edge, so it hangs over the top right corner.
  GameObject* badge = box(t, "Badge", {46, 46}, {56, 56});
  image(badge, "circle", false, kTicket);
  text(stretch(badge, "Amount"), "0", 30, true, colors::white);
  square->_amountContainerImage = badge;
  // The text object is looked up by name, so this string has to match the one given to stretch two
  // lines above.
  square->_amountText = badge->find("Amount");
  GameObject* currency = box(t, "CurrencyAmount", {0, -48}, {128, 36});
  text(currency, "", 26, true, colors::textOnLight);
  currency->setActive(false);
  square->_currencyAmountText = currency;
  square->_ticketBetPanel = panel;
  // The listener holds a handle rather than the raw pointer, so a press that comes after the
  // component is gone does nothing.
  engine::Handle<BoostBonusSquare> handle(square);
  onClick(t, [handle] {
    if (handle) handle->onClick();
  });
  return square;
}

}  // namespace

GameObject* CardSelect::build(GameObject* parent) {
  GameObject* root = GameObject::create("CardSelect", parent);
  auto* canvas = root->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(300);
  root->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  auto* popup = root->addComponent<CardSelect>();
  popup->addCanvas(canvas);
  popup->setCanvasGroup(root);

  // ---- The room's picture
  GameObject* pictures = group(root, "Pictures");
  // This member is the pictures layer alone. The root was passed to setCanvasGroup above and its
  // alpha covers the whole popup, so the two must not be exchanged: fading this one leaves the
  // controls visible.
  popup->canvasGroup = pictures;
  // Beyond the 16:9 box (a 4:3 screen) the room's art goes on to the screen's edges.
  GameObject* backdrop = stretch(pictures, "Backdrop");
  image(backdrop, "white");
  popup->_backdropImage = backdrop;
  // Background has a fixed size, unlike the stretched backdrop behind it. Both art images stretch
  // to it, so changing its size resizes them together.
  GameObject* bg = box(pictures, "Background", {0, 0}, OPEN_SIZE);
  popup->background = bg;
  GameObject* art = stretch(bg, "BackgroundImage");
  image(art, "white");
  popup->backgroundImage = art;
  GameObject* nextArt = stretch(bg, "NextBackgroundImage");
  image(nextArt, "white");
  // 2 x 960 puts the second art one full reference width to the right, the same distance as
  // ART_SPACING, so at rest it lies just beyond the right edge of the first.
  nextArt->rectTransform().setAnchoredPosition({2 * REQUIRED_DISTANCE, 0});
  popup->nextBackgroundImage = nextArt;
  GameObject* swipe = stretch(pictures, "SwipeArea");
  // The image has zero alpha but is still a raycast target, which makes it an invisible surface
  // for swipes. It is created before the control and arrow layers so that their buttons lie over
  // it.
  image(swipe, "white", false, Color{1, 1, 1, 0})->setRaycastTarget(true);
  attachSwipeArea(swipe, popup);
  popup->dragReferenceRect = swipe;
  // A soft darkening at the top and bottom keeps the white texts legible on bright rooms.
  image(box(pictures, "TopShade", {0, 470}, {1920, 140}), "white", false, Color{0, 0, 0, 0.28f});
  image(box(pictures, "BottomShade", {0, -470}, {1920, 140}), "white", false, Color{0, 0, 0, 0.22f});

  // The room's frame: a band across the top in the room's colours, with its name.
  GameObject* frame = box(pictures, "Frame", {0, 470}, {1920, 140});
  image(frame, "white", false, colors::white);
  image(box(frame, "Bottom", {0, -62}, {1920, 16}), "white", false, colors::white);
  // The glow covers -82 to -70 in the frame's coordinates, so it starts right where the frame's
  // lower edge ends.
  GameObject* vipGlow = box(frame, "VipGlow", {0, -76}, {1920, 12});
  image(vipGlow, "white", false, Color::rgb(0xF5C542));
  vipGlow->setActive(false);
  popup->frame = frame;
  popup->_vipGlowImage = vipGlow;
  // The frame's stamp badge sits at the foot of the room's picture, so that it shrinks with it.
  GameObject* frameBadge = collectibles::StampProgressDisplay::build(bg, "StampProgress", 0, 0, false)->gameObject();
  // Both anchors sit at the middle of Background's lower edge, so the 72 is measured from there.
  // At a height of 1080 the badge is at -540 + 72 = -468; at the tile height of 454.1 it is at
  // about -155, still on the picture.
  frameBadge->rectTransform().setAnchorMin({0.5f, 0.0f});
  frameBadge->rectTransform().setAnchorMax({0.5f, 0.0f});
  frameBadge->rectTransform().setAnchoredPosition({0, 72});
  popup->stampProgress = frameBadge;
  // A separate group lets the tile border fade without the art. It is nested in the pictures
  // layer, so that layer's alpha applies to it as well.
  GameObject* tileLook = group(pictures, "TileFrame");
  popup->frameCanvasGroup = tileLook;
  image(box(tileLook, "TileBorder", {0, 0}, {1920, 1080}), "panel_plain", true, Color{1, 1, 1, 0.25f});
  // Created after the pictures and before the controls, this blur covers the room but not the
  // panels and buttons.
  GameObject* frameBlur = group(root, "FrameBlur", 0.0f);
  popup->_frameBlurCanvasGroup = frameBlur;
  GameObject* frameBlurImage = stretch(frameBlur, "FrameBlurImage");
  image(frameBlurImage, "white");
  popup->_frameBlurImage = frameBlurImage;

  // ---- Controls
  GameObject* content = group(root, "Content");
  popup->contentCanvasGroup = content;
  // A soft shadow keeps the white name legible on the lightest frame colours.
  GameObject* titleShadow = box(content, "TitleShadow", {3, 474}, {1200, 96});
  text(titleShadow, "", kScreenTitle, true, Color{0, 0, 0, 0.35f});
  popup->titleShadow = titleShadow;
  GameObject* title = box(content, "Title", {0, 478}, {1200, 96});
  text(title, "", kScreenTitle, true, colors::white);
  popup->titleText = title;
  // It shares the title's centre, so the image and the text title would overlap if both were
  // shown.
  GameObject* titleImage = box(content, "TitleImage", {0, 478}, {600, 120});
  image(titleImage, "white");
  titleImage->setActive(false);
  popup->titleImage = titleImage;
  GameObject* banner = box(content, "Banner", {0, 380}, {720, 64});
  image(banner, "pill", true, Color::rgb(0xF107A3));
  GameObject* bannerText = box(banner, "Text", {0, 0}, {680, 56});
  text(bannerText, "", kSmallPrint, true, colors::white);
  banner->setActive(false);
  popup->banner = banner;
  popup->bannerText = bannerText;
  GameObject* paw = box(content, "PawStamp", {560, 478}, {72, 72});
  image(paw, "star", false, colors::white);
  paw->setActive(false);
  popup->_pawStamp = paw;

  // The two 720-wide panels at -400 and 400 cover -760 to -40 and 40 to 760, which leaves a gap of
  // 80 between them.
  GameObject* panels = box(content, "Panels", {0, 16}, {1560, 600});

  // Card count panel.
  GameObject* cardsObject = box(panels, "CardSelectPanel", {-400, 0}, {720, 600});
  auto* cards = cardsObject->addComponent<CardSelectPanel>();
  image(cardsObject, "rounded_16", true, kPanelDark);
  text(box(cardsObject, "Caption", {0, 258}, {680, 56}), "CARDS", kBody, true, colors::accent);
  GameObject* fan = box(cardsObject, "CardContainer", {0, 10}, {600, 380});
  cards->cardContainer = fan;
  // Counting down creates Card0 last, so it lies in front of the others. Inserting at the
  // beginning keeps the list in index order all the same: [3], then [2, 3], and finally [0, 1, 2,
  // 3].
  for (int i = 3; i >= 0; --i) cards->_cards.insert(cards->_cards.begin(), fanCard(fan, i));
  // The container has the same size, foot pivot and position as a fan card, and is made after the
  // cards, so what it holds lines up with an unturned card and lies over it.
  GameObject* extra = box(fan, "ExtraContainer", {0, -150}, {210, 262});
  extra->rectTransform().setPivot({0.5f, 0.0f});
  cards->_extraContainer = extra;
  GameObject* marks = box(extra, "Marks", {40, 166}, {200, 80});
  static const Color kStampColors[] = {Color::rgb(0xE53935), Color::rgb(0x1E88E5), Color::rgb(0x43A047)};
  // Each piece is a small postage stamp in its colour; the count of stamp squares per card
  // sits on a dark pill beside them so that it reads on any room.
  for (int i = 0; i < 3; ++i) {
    // Pieces sit at -64, -30 and 4. At 60 wide and 34 apart, each overlaps the one before it by
    // 26. The first position also enters into the FtuxStep1 anchor below.
    GameObject* piece = box(marks, "StampPiece" + std::to_string(i), {-64.0f + 34.0f * i, 0}, {60, 60});
    image(box(piece, "Shadow", {2, -3}, {60, 60}), collectibles::StampProgressDisplay::stampSprite(), false,
          Color{0, 0, 0, 0.3f});
    image(piece, collectibles::StampProgressDisplay::stampSprite(), false, colors::white);
    image(box(piece, "Ink", {0, 0}, {38, 38}), "rounded_16", true, kStampColors[i]);
    image(box(piece, "Star", {0, 0}, {26, 26}), "star", false, colors::white);
    cards->_stampPieces.push_back(piece);
  }
  GameObject* stampPill = box(marks, "StampPiecePill", {66, 0}, {84, 52});
  image(stampPill, "pill", true, Color{0.10f, 0.04f, 0.20f, 0.9f});
  GameObject* stampText = box(stampPill, "StampPieceText", {0, 1}, {80, 48});
  text(stampText, "+1", 34, true, colors::accent);
  cards->_stampPieceText = stampText;
  GameObject* cardChest = box(extra, "Chest", {-84, 160}, {72, 72});
  auto* cardChestWidget = cardChest->addComponent<collectibles::Chest>();
  GameObject* cardChestImage = stretch(cardChest, "Image");
  image(cardChestImage, "icon_chest");
  // Only the image is switched off; the chest object stays active, so its widget is not disabled
  // along with the picture.
  cardChestImage->setActive(false);
  cardChestWidget->_chestImage = cardChestImage;
  cards->_chest = cardChestWidget;
  // The six squares are spread evenly about the centre, from -70 to 70, and start hidden.
  for (int i = 0; i < 6; ++i) {
    GameObject* v = box(extra, "EventSquare" + std::to_string(i), {-70.0f + 28.0f * i, -96}, {40, 40});
    auto* view = v->addComponent<CardSelectEventSquare>();
    GameObject* img = stretch(v, "Image");
    image(img, "circle", false, colors::accent);
    view->_image = img;
    v->setActive(false);
    cards->_eventSquares.push_back(view);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = box(cardsObject, "EventIcon" + std::to_string(i), {300, 190.0f - 76.0f * i}, {72, 64});
    image(slot, "pill", true, Color::rgb(0xF107A3));
    text(stretch(slot, "Name"), "", 20, true, colors::white);
    slot->setActive(false);
    cards->_eventIcons.push_back(slot);
  }
  GameObject* cardsMinus = nullptr;
  GameObject* cardsPlus = nullptr;
  roundButton(cardsObject, "MinusButton", {-150, -240}, 92, Color{1, 0, 0, 1}, "-", &cardsMinus);
  roundButton(cardsObject, "PlusButton", {150, -240}, 92, Color{0, 1, 0, 1}, "+", &cardsPlus);
  cards->minusButtonImage = cardsMinus;
  cards->plusButtonImage = cardsPlus;
  GameObject* count = box(cardsObject, "CardAmount", {0, -240}, {160, 92});
  image(count, "pill", true, Color{0, 0, 0, 0.35f});
  GameObject* countText = box(count, "Text", {0, 0}, {150, 90});
  text(countText, "1", 56, true, colors::white);
  cards->cardAmountText = countText;

  // Bet panel.
  GameObject* betsObject = box(panels, "TicketBetPanel", {400, 0}, {720, 600});
  auto* bets = betsObject->addComponent<TicketBetPanel>();
  image(betsObject, "rounded_16", true, kPanelDark);
  GameObject* caption = box(betsObject, "BoostLevel", {0, 258}, {680, 56});
  text(caption, "", kBody + 4, true, colors::accent);
  bets->_boostLevelText = caption;
  GameObject* gauge = box(betsObject, "Gauge", {0, 170}, {420, 48});
  image(gauge, "pill", true, Color{0, 0, 0, 0.4f});
  GameObject* fill = box(gauge, "Fill", {0, 0}, {412, 40});
  auto* fillImage = image(fill, "pill", true, colors::accent);
  // As a horizontally filled image, the bar shows a level by revealing part of its width while its
  // object keeps its size. The 412 x 40 fill leaves a rim of 4 inside the gauge.
  fillImage->setType(engine::ui::Image::Type::Filled);
  fillImage->setFillMethod(engine::ui::Image::FillMethod::Horizontal);
  bets->_boostLevelFillImage = fill;
  GameObject* betMinus = nullptr;
  GameObject* betPlus = nullptr;
  // The button's inner edge is at 274 - 46 = 228, which clears the gauge's end at 210 by 18. The
  // plus button mirrors it.
  roundButton(betsObject, "MinusButton", {-274, 170}, 92, Color{1, 0, 0, 1}, "-", &betMinus);
  roundButton(betsObject, "PlusButton", {274, 170}, 92, Color{0, 1, 0, 1}, "+", &betPlus);
  bets->minusButtonImage = betMinus;
  bets->plusButtonImage = betPlus;
  // The lock is a child of the plus button, so it moves and scales with it.
  GameObject* lock = box(betPlus, "Lock", {34, 34}, {44, 44});
  image(lock, "circle", false, Color::rgb(0x2C2140));
  image(box(lock, "Key", {0, 0}, {32, 32}), "icon_key");
  lock->setActive(false);
  bets->_boostLock = lock;
  GameObject* perCard = box(betsObject, "TicketAmount", {0, 84}, {560, 64});
  text(perCard, "", kBody, true, colors::white);
  bets->ticketAmountText = perCard;
  text(box(betsObject, "PerCard", {0, 40}, {560, 40}), "tickets per card", kSmallPrint, false, Color::rgb(0xE0D4F5));
  // This layer stretches over the bet panel, so positions in it are still panel coordinates. The
  // popup keeps the group for fading, while the bet panel keeps the tiles inside it.
  GameObject* booster = group(betsObject, "Bonus");
  popup->_boosterCanvasGroup = booster;
  text(box(booster, "BonusCaption", {0, -34}, {600, 44}), "ON EVERY CARD", kSmallPrint, true, colors::accent);
  // The four tiles stand 160 apart at -240, -80, 80 and 240; a width of 128 leaves 32 between
  // them. The loop below supplies the last two.
  bets->_stampBonusSquare = tile(booster, "StampTile", {-240, -140}, "star", Color::rgb(0xE53935), bets);
  bets->_chestBonusSquare = tile(booster, "ChestTile", {-80, -140}, "icon_chest", colors::white, bets);
  for (int i = 0; i < 2; ++i)
    bets->_eventBonusSquares.push_back(
        tile(booster, "EventTile" + std::to_string(i), {80.0f + 160.0f * i, -140}, "circle", colors::accent, bets));
  GameObject* betChest = box(betsObject, "Chest", {0, -250}, {80, 80});
  auto* betChestWidget = betChest->addComponent<collectibles::Chest>();
  GameObject* betChestImage = stretch(betChest, "Image");
  image(betChestImage, "icon_chest");
  betChestImage->setActive(false);
  betChestWidget->_chestImage = betChestImage;
  bets->_chest = betChestWidget;
  // The bubble spans 314 to 398 in the panel's coordinates, so it stands wholly above the panel's
  // top edge at 300.
  GameObject* bubble = box(betsObject, "InfoBubble", {170, 356}, {380, 84});
  image(bubble, "rounded_16", true, colors::white);
  GameObject* bubbleText = box(bubble, "Text", {0, 0}, {360, 76});
  text(bubbleText, "", kSmallPrint + 2, true, colors::textOnLight);
  bubble->setActive(false);
  bets->_infoBubble = bubble;
  bets->_infoBubbleText = bubbleText;

  // Each panel refers to the other. Both links are set before the card panel subscribes, so a
  // handler that follows its link to the bet panel finds it in place.
  bets->_cardSelectPanel = cards;
  cards->_betPanel = bets;
  cards->subscribeToEvents(true);
  popup->cardSelectPanel = cards;
  popup->ticketBetPanel = bets;

  // Play, close, help and the stamp badge.
  GameObject* playLabel = nullptr;
  GameObject* play = button(content, "PlayButton", {0, -410}, {600, 128}, "button_primary", "Play", &playLabel);
  // The guard covers both a label that was not returned and one without a Text component; in
  // either case the button is still kept and bound.
  if (auto* t = playLabel ? playLabel->getComponent<engine::ui::Text>() : nullptr) t->setFontSize(56);
  popup->playButton = play;
  popup->playText = playLabel;
  GameObject* close = roundButton(content, "CloseButton", {872, 470}, 96, Color::rgb(0xE74C3C), "X");
  popup->closeButton = close;
  GameObject* help = roundButton(content, "HelpButton", {-872, 470}, 96, Color::rgb(0x3498DB), "?");
  help->setActive(false);
  popup->_helpButton = help;
  GameObject* stamps =
      collectibles::StampProgressDisplay::build(content, "StampProgressButton", -648, 470, true)->gameObject();
  popup->stampProgressButton = stamps;
  // The tutorial's arrows sit on the centres of their controls. The stamp's anchor is the first
  // stamp of a lone front card, where the fan comes to rest after the first bubble's count.
  popup->_step0Ftux = box(count, "FtuxStep0", {0, 0}, {10, 10});
  // The point follows from the marks above: the extra container's centre is at -150 + 131 = -19,
  // Marks adds (40, 166) and the first piece adds -64 in x, giving (-24, 147). Moving any of these
  // means moving this anchor too.
  popup->_step1Ftux = box(fan, "FtuxStep1", {-24, 147}, {10, 10});
  // Halfway between the stamp tile at -240 and the chest tile at -80, so one arrow serves both.
  popup->_step2Ftux = box(booster, "FtuxStep2", {-160, -140}, {10, 10});
  popup->_step3Ftux = box(play, "FtuxStep3", {0, 0}, {10, 10});

  // The arrows are outside the Content layer, so they can be faded separately from the panels and
  // the play button.
  GameObject* arrows = group(root, "Arrows");
  popup->arrowCanvasGroup = arrows;
  popup->leftArrow = roundButton(arrows, "LeftArrow", {-880, 16}, 112, Color{0, 0, 0, 0.45f}, "<");
  popup->rightArrow = roundButton(arrows, "RightArrow", {880, 16}, 112, Color{0, 0, 0, 0.45f}, ">");

  // Being the last layer under the root, this blur covers the controls and arrows too, unlike the
  // frame blur.
  GameObject* blur = group(root, "Blur", 0.0f);
  popup->_blurCanvasGroup = blur;
  GameObject* blurImage = stretch(blur, "BlurImage");
  image(blurImage, "white");
  popup->_blurImage = blurImage;

  // Room, play, help and close presses go to the popup; the plus and minus buttons go straight to
  // their own panel, hence three handles.
  engine::Handle<CardSelect> handle(popup);
  engine::Handle<CardSelectPanel> cardsHandle(cards);
  engine::Handle<TicketBetPanel> betsHandle(bets);
  onClick(play, [handle] {
    if (handle) handle->onPlayClick();
  });
  onClick(close, [handle] {
    if (handle) handle->close();
  });
  onClick(help, [handle] {
    if (handle) handle->showHelp();
  });
  onClick(popup->leftArrow.get(), [handle] {
    if (handle) handle->incrementLocation(-1);
  });
  onClick(popup->rightArrow.get(), [handle] {
    if (handle) handle->incrementLocation(+1);
  });
  onClick(cardsMinus, [cardsHandle] {
    if (cardsHandle) cardsHandle->incrementCards(-1);
  });
  onClick(cardsPlus, [cardsHandle] {
    if (cardsHandle) cardsHandle->incrementCards(+1);
  });
  onClick(betMinus, [betsHandle] {
    if (betsHandle) betsHandle->incrementTickets(-1);
  });
  onClick(betPlus, [betsHandle] {
    if (betsHandle) betsHandle->incrementTickets(+1);
  });

  // Closed until the first entrance pops the controls in.
  for (GameObject* o : {cardsObject, betsObject, play, close, stamps}) o->rectTransform().setLocalScale({0, 0, 0});
  // Raising the root's alpha alone would bring up the room's art without these controls, because
  // their zero scale has to be undone separately.
  return root;
}

}  // namespace com::ostrevan::round
