/*
 * Shows tutorial messages one after another in a single popup, with a typing effect, an optional
 * arrow and a skip button. queueMessage appends to a queue outside the popup and opens the popup
 * for the first entry. The front entry is the one on screen and stays queued until closeMessage
 * removes it, runs its onComplete and shows the next or closes. A tap first completes the typing
 * and then moves on. Completion flags are kept apart from this in the user's data, and a change of
 * game state empties the queue.
 */
#include "game/shell/ftux.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/data/user_info.h"
#include "game/shell/hud_counters.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/top_hud.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::system {

using com::ostrevan::ui::SoundManager;
using engine::GameObject;

namespace {

// Shared by the static functions and the popup, so waiting messages do not depend on the popup
// object's lifetime.
std::vector<Ftux::Message> g_queue;
// The one name under which a running typing tween can be found and cancelled, whichever message
// started it.
constexpr const char* kTypingName = "showingMessage";

// Turns a distance from the middle into a height: TOP keeps it positive and BOTTOM mirrors it
// below.
float sign(Ftux::Position p) { return p == Ftux::Position::TOP ? 1.0f : -1.0f; }

void setLocalY(GameObject* o, float y) {
  if (!o) return;
  auto p = o->rectTransform().anchoredPosition();
  o->rectTransform().setAnchoredPosition({p.x, y});
}

}  // namespace

// ---- Flags ---------------------------------------------------------------------------------

bool Ftux::shouldShow(MessageFlags flags) {
  // True while at least one of the asked bits is missing: with 1 stored and 3 asked, 3 & 1 = 1
  // differs from 3, so the message is still due. Asking for no bits gives false.
  int bits = static_cast<int>(flags);
  return (com::ostrevan::data::UserInfo::instance().collections.ftuxFlags & bits) != bits;
}

// Returns early when all the bits are already set, which spares a save that would change nothing.
void Ftux::markComplete(MessageFlags flags) {
  if (!shouldShow(flags)) return;
  auto& user = com::ostrevan::data::UserInfo::instance();
  user.collections.ftuxFlags |= static_cast<int>(flags);
  user.save(true);
}

// Assigns instead of adding, so a bit outside ALL_BUT_VIP_POPUP is cleared if it was set. Unlike
// markComplete, it does not save.
void Ftux::markAllComplete() { com::ostrevan::data::UserInfo::instance().collections.ftuxFlags = ALL_BUT_VIP_POPUP; }

// ---- Queue ---------------------------------------------------------------------------------

const std::vector<Ftux::Message>& Ftux::messageQueue() { return g_queue; }
// Drops the messages without running their onComplete and leaves an open popup as it is.
void Ftux::clearQueue() { g_queue.clear(); }

// Wraps the message in a new pointer, so the duplicate test of the other overload cannot match it;
// a caller that wants that test passes a shared pointer it keeps.
void Ftux::queueMessage(FtuxMessage message, bool closeOpenPopups) {
  queueMessage(std::make_shared<FtuxMessage>(std::move(message)), closeOpenPopups);
}

void Ftux::queueMessage(Message message, bool closeOpenPopups) {
  if (!message) return;
  // Compares pointers, not texts: the same object is not queued twice, but two messages with equal
  // text are.
  if (std::find(g_queue.begin(), g_queue.end(), message) != g_queue.end()) return;
  g_queue.push_back(message);
  PopupManager* pm = PopupManager::instance();
  // With more than one entry the popup is already in charge of the front one, so the new message
  // just waits its turn.
  if (g_queue.size() != 1) {
    // The skip button shows from the moment a second message waits.
    if (Ftux* open = pm ? pm->getOpenPopup<Ftux>(PopupManager::PopupId::FTUX) : nullptr)
      if (GameObject* skip = open->skipButton.get()) skip->setActive(!g_queue.front()->bypassSkip);
    return;
  }
  if (!pm) return;
  // Taken from the message that opens the popup; the closeOpenPopups of messages queued behind it
  // is not used.
  if (PopupContext* context = pm->popupContext(static_cast<int>(PopupManager::PopupId::FTUX)))
    context->setCloseAllOnOpen(closeOpenPopups);
  // The content is bound before the popup is shown, so that it does not appear with the previous
  // text or arrow.
  pm->openPopup<Ftux>(PopupManager::PopupId::FTUX, [](Ftux* popup) {
    popup->showMessage();
    popup->show(true);
  });
}

// ---- The popup -----------------------------------------------------------------------------

void Ftux::awake() { subscribeToEvents(true); }
void Ftux::onDestroy() { subscribeToEvents(false); }

void Ftux::subscribeToEvents(bool subscribe) {
  // Guards against adding the listener twice or removing one that was not added. The flag changes
  // only once a MainGame is found, so it reflects what was really done.
  if (subscribe == _subscribedToEvents) return;
  MainGame* game = MainGame::instance();
  if (!game) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    engine::Handle<Ftux> self(this);
    game->StateChangedEvent.add(this, [self](MainGame::GameState, MainGame::GameState) {
      // Emptied before closeMessage, which then finds no front entry: no onComplete runs on a
      // state change, and the popup just stops typing and closes.
      g_queue.clear();
      if (self) self->closeMessage(true);
    });
  } else {
    game->StateChangedEvent.remove(this);
  }
}

void Ftux::showMessage() {
  if (g_queue.empty()) return;
  // A copy of the shared pointer keeps the message alive even if onStart empties the queue. As
  // onStart runs before bindUI, it can still set the arrow's target or the position.
  Message message = g_queue.front();
  if (message->onStart) message->onStart();
  bindUI(*message);
  animateMessage(*message);
}

// Places the parts for TOP or BOTTOM by changing the sign of their height; their x stays as build
// set it.
void Ftux::bindUI(const FtuxMessage& message) {
  float s = sign(message.position);
  setLocalY(messageRect.get(), s * MESSAGE_Y_POS);
  setLocalY(mascotRect.get(), s * MASCOT_Y_POS);
  setLocalY(shadowRect.get(), s * SHADOW_Y_POS);
  if (GameObject* a = arrow.get()) {
    GameObject* target = message.arrowPos.get();
    // A message without a target, or whose target has been destroyed, is shown without an arrow.
    a->setActive(target != nullptr);
    if (target) {
      widgets::placeOnto(a, target);
      // The arrow is built below its target; half a turn puts it above, on the same side as a TOP
      // message.
      a->rectTransform().setLocalEulerAngles({0, 0, message.position == Position::TOP ? 180.0f : 0.0f});
    }
  }
  if (GameObject* skip = skipButton.get()) {
    // Skipping makes sense only with another message waiting; queueMessage repeats this test when
    // a second one arrives later.
    skip->setActive(g_queue.size() > 1 && !message.bypassSkip);
    setLocalY(skip, s * SKIP_Y_POS);
  }
}

// Gives the message with its first `visible` bytes showing. The count is in bytes, tags included,
// so it can land inside a character or a tag: for "<color=yellow>A</color>" with 3, the cut falls
// in the opening tag and goes back to 0, giving "<color=#00000000>A</color>".
std::string Ftux::typedText(const std::string& message, int visible) {
  std::size_t cut = static_cast<std::size_t>(std::clamp(visible, 0, static_cast<int>(message.size())));
  // Never inside a UTF-8 sequence or a tag: the cut moves back to where the character or the
  // tag begins, and what remains is drawn transparent so that the lines keep their breaks.
  while (cut > 0 && cut < message.size() && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  // Looks for the last '<' before the cut. A tag that begins exactly at the cut is left alone, as
  // nothing of it has been split.
  std::size_t open = message.rfind('<', cut == 0 ? 0 : cut - 1);
  if (open != std::string::npos && open < cut && message.find('>', open) >= cut) cut = open;
  // Fully typed text is returned unchanged, without the transparent wrapper.
  if (cut >= message.size()) return message;
  std::string rest;
  // The hidden rest loses its colour tags, so that none of them shows it.
  for (std::size_t i = cut; i < message.size(); ++i) {
    if (message.compare(i, 7, "<color=") == 0 || message.compare(i, 8, "</color>") == 0) {
      std::size_t close = message.find('>', i);
      if (close == std::string::npos) break;
      // Stops on the '>' itself; the loop's own increment then steps past it.
      i = close;
      continue;
    }
    rest.push_back(message[i]);
  }
  return message.substr(0, cut) + "<color=#00000000>" + rest + "</color>";
}

void Ftux::setVisible(int count) {
  // The typing tween asks for one more than it has reached, so its last value can overshoot: for
  // 10 bytes it asks for 11 and gets 10.
  _visibleCharacters = std::clamp(count, 0, static_cast<int>(_typing.size()));
  widgets::setText(messageText.get(), typedText(_typing, _visibleCharacters));
}

void Ftux::animateMessage(const FtuxMessage& message) {
  _fullyShowingMessage = false;
  // An earlier message's tween would otherwise keep writing its count into the new text.
  engine::Tween::cancelByName(kTypingName);
  // The tween works on this copy, so it does not need the message, which may leave the queue while
  // typing goes on.
  _typing = message.message;
  setVisible(0);
  int length = static_cast<int>(_typing.size());
  // With nothing to type, the message counts as complete at once and the next tap closes it.
  if (length == 0) {
    _fullyShowingMessage = true;
    return;
  }
  // One character more every hundredth of a second; one value tween stands for the row of
  // delayed calls, so a long message does not fill the tween pool.
  engine::Handle<Ftux> self(this);
  engine::Tween::value(gameObject(), 0.0f, static_cast<float>(length), SECONDS_PER_CHARACTER * length,
                       [self](float v) {
                         if (self) self->setVisible(static_cast<int>(std::floor(v)) + 1);
                       })
      .setName(kTypingName)
      .setOnComplete([self] {
        // Shows the whole text whatever the last step was, and lets the next tap close the
        // message.
        if (!self) return;
        self->setVisible(static_cast<int>(self->_typing.size()));
        self->_fullyShowingMessage = true;
      });
}

// The first tap during typing shows the whole text; a tap after that closes the message. The tween
// is cancelled before the text is completed, or its next step would cut the text short again.
void Ftux::onClick() {
  if (!_fullyShowingMessage) {
    engine::Tween::cancelByName(kTypingName);
    setVisible(static_cast<int>(_typing.size()));
    _fullyShowingMessage = true;
    return;
  }
  SoundManager::playSound(SoundManager::Sound::DAUB);
  closeMessage(false);
}

void Ftux::closeMessage(bool ignoreNext) {
  if (!g_queue.empty()) {
    Message first = g_queue.front();
    // Removed before onComplete runs, so that the callback sees a queue without the finished
    // message; the local copy keeps the message alive meanwhile.
    g_queue.erase(g_queue.begin());
    if (first->onComplete) first->onComplete();
  }
  // Tested after onComplete, so a message queued by that callback is shown next in the same popup
  // unless ignoreNext is set.
  if (g_queue.empty() || ignoreNext) {
    engine::Tween::cancelByName(kTypingName);
    if (isOpen()) close();
  } else {
    showMessage();
  }
}

// The message on screen still gets its onComplete. The queue is cleared afterwards, which drops
// the waiting messages without their callbacks, along with whatever that onComplete queued.
void Ftux::onSkipClick() {
  SoundManager::playSound(SoundManager::Sound::DAUB);
  closeMessage(true);
  g_queue.clear();
}

// Fades out first and hands the popup to the manager when the fade ends, unless it has been
// destroyed or closed in the meantime.
void Ftux::close() {
  engine::Handle<Ftux> self(this);
  show(false, [self] {
    if (!self || !self->isOpen()) return;
    if (PopupManager* pm = PopupManager::instance()) pm->closePopup(self.get());
  });
}

// ---- The lobby tour --------------------------------------------------------------------------

void Ftux::showLobbyFTUX() {
  MainGame* game = MainGame::instance();
  // The tour points at lobby widgets, so in any other state nothing is queued.
  if (!game || game->state() != MainGame::GameState::MAIN_LOBBY) return;
  if (PopupManager* pm = PopupManager::instance())
    if (pm->getOpenPopup(PopupManager::PopupId::CARD_SELECT)) pm->closePopup(PopupManager::PopupId::CARD_SELECT);
  MainLobby* lobby = MainLobby::instance();
  if (lobby) lobby->show(true, false);
  TopHUD* hud = TopHUD::instance();
  // Both helpers turn a missing widget into an empty handle: the step is then still queued, but
  // bindUI hides its arrow.
  auto of = [](engine::Component* c) { return engine::Handle<GameObject>(c ? c->gameObject() : nullptr); };
  auto at = [](GameObject* o) { return engine::Handle<GameObject>(o); };
  struct Step {
    const char* text;
    engine::Handle<GameObject> target;
    Position position;
  };
  // The five HUD counters come first, with the message at the BOTTOM and the arrow pointing up at
  // them; the six lobby buttons follow, with the message at the TOP and the arrow pointing down.
  const Step steps[] = {
      {"This is your <color=yellow>Level Meter</color>. Fill the Level Meter by earning XP.  You earn XP by playing "
       "rounds of Bingo!  Reaching higher levels unlocks new Bingo locations and features!",
       of(hud ? static_cast<engine::Component*>(hud->levelDisplay()) : nullptr), Position::BOTTOM},
      {"Tickets are used to play each round of bingo.",
       of(hud ? static_cast<engine::Component*>(hud->ticketDisplay()) : nullptr), Position::BOTTOM},
      {"Coins are used to buy powerups, keys, and daub colors!",
       of(hud ? static_cast<engine::Component*>(hud->coinDisplay()) : nullptr), Position::BOTTOM},
      {"You can trade coins for powerups here. Powerups can greatly increase your chance of winning Bingo and "
       "additional rewards!",
       of(hud ? static_cast<engine::Component*>(hud->powerupDisplay()) : nullptr), Position::BOTTOM},
      {"You can trade coins for keys here. Keys are used to open chests that you'll earn playing bingo!  Chests can "
       "contain many different types of rewards!",
       of(hud ? static_cast<engine::Component*>(hud->keyDisplay()) : nullptr), Position::BOTTOM},
      {"Customize your name, avatar, frame, and daubber here! Personalize your Bingo!",
       at(lobby ? lobby->userDisplayButton() : nullptr), Position::TOP},
      {"Once you reach level 5, you can choose a team for additional Bonuses!",
       at(lobby ? lobby->teamButton() : nullptr), Position::TOP},
      {"Once you reach level 3, you can compete daily for great rewards and status!",
       at(lobby ? lobby->leaderboardButton() : nullptr), Position::TOP},
      {"Complete achievements here to fill your awardometer for a free chest full of prizes!",
       at(lobby ? lobby->achievementButton() : nullptr), Position::TOP},
      {"Use coins to activate special boosters like double xp or faster free tickets!",
       at(lobby ? lobby->boostShopButton() : nullptr), Position::TOP},
      {"Collect your free tickets here, free tickets are available every day!",
       at(lobby ? lobby->collectButton() : nullptr), Position::TOP},
  };
  for (const Step& step : steps) {
    FtuxMessage message;
    message.message = step.text;
    message.arrowPos = step.target;
    message.position = step.position;
    // With an empty queue, the first step opens the popup and closes the others; the rest line up
    // behind it in the order of the table.
    queueMessage(std::move(message), true);
  }
}

// ---- Layout ----------------------------------------------------------------------------------

engine::GameObject* Ftux::build(engine::GameObject* parent) {
  using namespace screen;
  using engine::Color;
  GameObject* root = GameObject::create("Ftux", parent);
  auto* canvas = root->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(460);
  // Starts invisible; queueMessage binds the first message and then shows the popup.
  root->addComponent<engine::ui::CanvasGroup>()->setAlpha(0.0f);
  auto* popup = root->addComponent<Ftux>();
  popup->addCanvas(canvas);
  popup->setCanvasGroup(root);
  engine::Handle<Ftux> handle(popup);

  GameObject* tap = stretch(root, "TapArea");
  image(tap, "white", false, Color{0.0f, 0.0f, 0.0f, 0.3f})->setRaycastTarget(true);
  // Covers the whole popup, so the player can tap anywhere, not just on the message, to go on.
  tap->addComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onClick();
  });

  // The negative heights here and below match BOTTOM; bindUI sets the height again for each
  // message but keeps the x given here.
  GameObject* shade = box(root, "Shadow", {0, -SHADOW_Y_POS}, {1920, 420});
  image(shade, "white", false, Color{0.05f, 0.0f, 0.12f, 0.55f});
  popup->shadowRect = shade;

  // The mascot: a bingo ball with a face, waving from the left of the message.
  GameObject* mascot = box(root, "Mascot", {-700, -MASCOT_Y_POS}, {260, 260});
  image(mascot, "ball_O");
  image(box(mascot, "Face", {0, 0}, {170, 170}), "circle", false, Color::rgb(0xFFFFFF));
  for (float x : {-34.0f, 34.0f}) {
    image(box(mascot, x < 0 ? "EyeLeft" : "EyeRight", {x, 20}, {38, 46}), "circle", false, Color::rgb(0x2C2140));
    image(box(mascot, x < 0 ? "GlintLeft" : "GlintRight", {x + 8, 30}, {12, 12}), "circle", false, colors::white);
  }
  image(box(mascot, "Smile", {0, -30}, {84, 84}), "ring", false, Color::rgb(0xE53935));
  // Covers the upper part of the ring in the face's white, so that the lower arc remains as a
  // smile.
  image(box(mascot, "SmileCover", {0, -6}, {96, 52}), "circle", false, colors::white);
  popup->mascotRect = mascot;

  GameObject* message = box(root, "MessageBox", {110, -MESSAGE_Y_POS}, {1340, 250});
  image(box(message, "Shadow", {6, -6}, {1340, 250}), "shadow", true);
  // A dark speech panel: the messages' own highlights are yellow.
  image(stretch(message, "Panel"), "panel", true, Color::rgb(0x3A2762));
  GameObject* text_ = box(message, "Text", {0, -4}, {1260, 200});
  auto* t = text(text_, "", kBody, true, colors::white);
  // Long messages shrink to fit the box, down to size 22, and short ones do not grow beyond the
  // body size.
  t->setResizeTextForBestFit(true);
  t->setResizeTextMinSize(22);
  t->setResizeTextMaxSize(static_cast<int>(kBody));
  popup->messageRect = message;
  popup->messageText = text_;

  // The arrow sits on its target and points at it from below; turned, from above.
  GameObject* arrowRoot = box(root, "Arrow", {0, 0}, {10, 10});
  GameObject* head = box(arrowRoot, "Head", {0, -86}, {60, 60});
  image(head, "rounded_16", false, colors::accent);
  // A square turned by 45 degrees stands on its corner and serves as the arrow's tip.
  head->rectTransform().setLocalRotation(45.0f);
  image(box(arrowRoot, "Stem", {0, -140}, {30, 96}), "rounded_16", false, colors::accent);
  arrowRoot->setActive(false);
  popup->arrow = arrowRoot;

  // 72 high, so that at its fixed height the button stays clear of the message box's edge.
  GameObject* skip = button(root, "SkipButton", {740, -SKIP_Y_POS}, {220, 72}, "button_secondary", "SKIP");
  skip->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onSkipClick();
  });
  // Hidden until bindUI or queueMessage finds a second message waiting.
  skip->setActive(false);
  popup->skipButton = skip;
  return root;
}

namespace {
// Registers the builder during static initialisation, so that openPopup can find it by its id.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::FTUX, &Ftux::build), true);
}

}  // namespace com::ostrevan::system
