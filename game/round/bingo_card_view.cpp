/*
 * Shows a bingo card on screen by turning the events of its round and board into animations. The
 * card view finds its board through the game and card index given to `bind`, then hears calls,
 * free daubs, special squares and celebrations and hands them to the square views by position.
 * Each square view also listens to the board itself for selected and won numbers. A tap changes
 * nothing here directly: it goes to the board, and the square reacts when the board's events come
 * back. The board has to raise the won event before the selected event, since the first decides
 * how the second looks.
 */
#include "game/round/bingo_card_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/text.h"
#include "game/data/location_context.h"
#include "game/data/settings_context.h"
#include "game/events/event_context.h"
#include "game/events/event_manager.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_board.h"
#include "game/round/bingo_game.h"
#include "game/round/bingo_square_daub_view.h"
#include "game/round/special_square_view.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;
using Type = BingoSquare::SpecialSquareType;
using ui::SoundManager;
using ui::Utils;

namespace {

void shown(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void setSprite(engine::GameObject* o, const std::string& sprite) {
  if (!o) return;
  if (auto* image = o->getComponent<engine::ui::Image>()) image->setSprite(sprite);
}

std::string spriteOf(engine::GameObject* o) {
  if (!o) return {};
  auto* image = o->getComponent<engine::ui::Image>();
  return image ? image->sprite() : std::string{};
}

}  // namespace

// ---- BingoSquareView ----------------------------------------------------------------------

BingoSquare* BingoSquareView::record() const {
  // Finds the board's own data for this square, where the event details and stamp rank are kept.
  // Null while the view has no board or its position lies outside 0 to 24, so callers have to
  // check.
  BingoBoard* board = _bingoBoard ? _bingoBoard->board() : nullptr;
  if (!board || _position < 0 || _position >= BingoBoard::SQUARE_COUNT) return nullptr;
  return &board->squares()[static_cast<std::size_t>(_position)];
}

void BingoSquareView::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  BingoBoard* board = _bingoBoard ? _bingoBoard->board() : nullptr;
  if (!board) return;  // the card subscribes its squares once it is bound
  // Set only once a board is found. Were it set before that check, an early call without a board
  // would make the later, real subscription return at the top.
  _subscribedToEvents = subscribe;
  if (subscribe) {
    board->NumberWonEvent.add(this, [this](int n) { onNumberWon(n); });
    board->NumberSelectedEvent.add(this, [this](int n) { onNumberSelected(n); });
  } else {
    board->NumberWonEvent.remove(this);
    board->NumberSelectedEvent.remove(this);
  }
}

void BingoSquareView::setShown(engine::GameObject* o, bool on) { shown(o, on); }

void BingoSquareView::Init(int number) {
  // The centre has no number to show or match; it is daubed free at once and skips the reset.
  if (_isCenterSquare) {
    animateFreeDaub(0.0f);
    return;
  }
  // The reset has to run while `_number` still holds the old number, because the hint timer it
  // cancels is named after that number.
  Reset();
  _number = number;
  if (numberText)
    if (auto* text = numberText->getComponent<engine::ui::Text>()) text->setText(std::to_string(number));
}

void BingoSquareView::Reset() {
  // The daub flags are cleared first, since `showDaubHint` does nothing on a daubed square and the
  // old tint and timer would stay.
  _daubbed = false;
  _winner = false;
  _freeDaubbed = false;
  _specialType = Type::NONE;
  showDaubHint(false);
  if (_daubHintSparkle) {
    if (_bingoBoard && _bingoBoard->daubHintObjectPool) _bingoBoard->daubHintObjectPool->resetObject(_daubHintSparkle);
    _daubHintSparkle = nullptr;
  }
  shown(numberText, true);
}

void BingoSquareView::onClick() {
  if (!_bingoBoard || !_bingoBoard->interactable() || _isCenterSquare || _freeDaubbed) return;
  // Only asks the board. If the board accepts the number, its selected event leads back to
  // `onNumberSelected`, which does the drawing.
  if (BingoBoard* board = _bingoBoard->board()) board->selectNumber(_number, false);
}

void BingoSquareView::onNumberWon(int winningNumber) {
  // Remembered until the next reset, so that `Select` can tell a correct daub from a wrong tap.
  if (winningNumber == _number) _winner = true;
}

void BingoSquareView::onNumberSelected(int selectedNumber) {
  if (selectedNumber != _number || _daubbed || _freeDaubbed) return;
  Select();
}

void BingoSquareView::Select() {
  engine::GameObject* self = gameObject();
  self->setAsLastSibling();
  // A selected number that was not won only bounces and stays undaubed, so it can be tapped again.
  // The tween's name joins the number and the card object's name, so a quick second tap replaces
  // this square's bounce and not that of the same number on a card with another name.
  if (!_winner) {
    std::string name = "bounce" + std::to_string(_number) + (_bingoBoard ? _bingoBoard->gameObject()->name() : "");
    Tween::cancelByName(name);
    self->rectTransform().setLocalScale({1, 1, 1});
    Tween::scale(self, 1.0f, 0.5f).setFrom(engine::Vector3{0.85f, 0.85f, 1}).setEase(Ease::OutElastic).setName(name);
    return;
  }
  // The hint goes before `animateDaub` sets `_daubbed`; afterwards `showDaubHint` would return
  // early and leave the sparkle on.
  showDaubHint(false);
  self->rectTransform().setLocalScale({1, 1, 1});
  animateDaub();
  if (_specialType != Type::NONE)
    handleSpecialSquare();
  else
    SoundManager::playSound(SoundManager::Sound::DAUB);
}

engine::GameObject* BingoSquareView::currentNumberText() const {
  // A special view brings its own number text, and the plain one is hidden once that view is set,
  // so the daub has to work on whichever is in use.
  return _specialObject ? _specialObject->NumberText() : numberText;
}

void BingoSquareView::animateDaub() {
  if (_daubbed) return;
  _daubbed = true;
  _daubObject = makeDaubOverlay(gameObject(), BingoCardView::kSquareSize);
  _daubObject->Init(_bingoBoard);
  _daubObject->AnimateDaub(_specialType, currentNumberText());
}

void BingoSquareView::animateFreeDaub(float delay) {
  if (_daubbed) return;
  // As in `Select`, the hint is hidden before the flag is set, because the flag blocks any further
  // change to it.
  showDaubHint(false);
  _freeDaubbed = true;
  if (!_daubObject) {
    _daubObject = makeDaubOverlay(gameObject(), BingoCardView::kSquareSize);
    _daubObject->Init(_bingoBoard);
  }
  // The callback may come after the square is gone; the handle then gives null and nothing is paid
  // out on screen.
  engine::Handle<BingoSquareView> self(this);
  _daubObject->AnimateFreeDaub(
      [self] {
        if (auto* s = self.get()) s->handleSpecialSquare();
      },
      currentNumberText(), delay);
}

void BingoSquareView::showDaubHint(bool shouldShow) {
  if (_daubbed || _freeDaubbed) return;
  int boardIndex = _bingoBoard ? _bingoBoard->boardIndex() : 0;
  std::string name = "MaterialTimer-" + std::to_string(boardIndex) + "-" + std::to_string(_number);
  // Both paths cancel the timer first: hiding must stop a tint that is still to come, and showing
  // again starts the ten seconds afresh. The name holds card index and number, so the same number
  // on another card keeps its timer.
  Tween::cancelByName(name);
  auto* image = squareImage ? squareImage->getComponent<engine::ui::Image>() : nullptr;
  if (!shouldShow) {
    if (_daubHintSparkle) _daubHintSparkle->gameObject()->setActive(false);
    if (image) image->setTint(engine::Color::white());
    return;
  }
  // The sparkle is taken from the pool once and kept while hidden; only `Reset` gives it back.
  // With no pool the square still gets its delayed tint.
  if (!_daubHintSparkle && _bingoBoard && _bingoBoard->daubHintObjectPool) {
    _daubHintSparkle = _bingoBoard->daubHintObjectPool->getObject<DaubHintSparkle>();
    if (_daubHintSparkle) {
      engine::GameObject* sparkle = _daubHintSparkle->gameObject();
      sparkle->setParent(gameObject());
      sparkle->rectTransform().setAnchoredPosition({0, 0});
    }
  }
  if (_daubHintSparkle) _daubHintSparkle->gameObject()->setActive(true);
  // The highlight outlives the square on the game's main object; it checks that the image is
  // still there before it tints it.
  engine::Handle<engine::GameObject> imageObject(squareImage);
  Utils::leanSetTimeout(10.0f, [imageObject] {
    engine::GameObject* o = imageObject.get();
    if (!o) return;
    if (auto* i = o->getComponent<engine::ui::Image>()) i->setTint(engine::Color::rgb(0xFFE082));
  }).setName(name);
}

void BingoSquareView::setSpecialSquare(Type type, float delay, bool instant) {
  // The first kind stays until the next reset; later requests are ignored.
  if (_specialType != Type::NONE || type == Type::NONE) return;
  // Stored before the view is made, so the square still acts on its kind at the daub when no view
  // could be created.
  _specialType = type;
  _specialObject = makeSpecialSquareView(_content ? _content : gameObject(), type, BingoCardView::kSquareSize);
  if (!_specialObject) return;
  // The event is bound before `Init` and the entry animation, so both run on a view that already
  // has its currency.
  if (type == Type::EVENT)
    if (auto* view = dynamic_cast<BingoSquareEvent*>(_specialObject)) bindEvent(*view);
  _specialObject->Init(_number);
  shown(numberText, false);
  gameObject()->setAsLastSibling();
  _specialObject->AnimateSetSquare(delay, instant);
}

void BingoSquareView::bindEvent(BingoSquareEvent& view) {
  BingoSquare* r = record();
  if (!r) return;
  // The square keeps its own copy of the event, so a later change of the live table cannot
  // pull its currency from under it.
  std::shared_ptr<events::EventContext> event;
  if (auto* live = events::EventManager::instance().findLiveEvent(r->eventName()))
    event = std::make_shared<events::EventContext>(*live);
  // When no live event has that name, `event` is null here, while index and amount still come from
  // the record.
  view.setEvent(std::move(event), r->eventCurrencyIndex(), r->eventCurrencyAmount());
}

void BingoSquareView::handleSpecialSquare() {
  if (_specialType == Type::NONE) return;
  switch (_specialType) {
    // An instant win returns before `HandleSelectSquare`, because the flip replaces the whole look
    // of the square and hides its special view.
    case Type::INSTA_WIN:
      animateInstaBingo(0.0f);
      return;
    case Type::STAMP:
    case Type::EPIC_STAMP: {
      // The piece's colour is drawn at the daub, before the round pays it, so that the burst
      // shows the colour the round then grants: the draw goes into the card's record.
      BingoSquare* r = record();
      // A rank already in the record wins over a new draw, so the view shows the colour that is
      // stored there.
      if (r && r->stampRank() != 0) _stampRank = r->stampRank();
      if (_stampRank == 0) {
        // The offsets keep the two kinds apart and keep 0 free for "not drawn yet": a draw of 2
        // becomes rank 3 for a STAMP and rank 8 for an EPIC_STAMP.
        const auto& tuning = BingoGame::tuningSettings();
        _stampRank = _specialType == Type::STAMP ? Utils::weightedRandom(tuning.stampColorOdds()) + 1
                                                 : Utils::weightedRandom(tuning.epicStampColorOdds()) + 6;
      }
      if (r && r->stampRank() == 0) r->setStampRank(_stampRank);
      break;
    }
    default:
      break;
  }
  if (_specialObject) _specialObject->HandleSelectSquare(this);
}

void BingoSquareView::animateBingo(float delay, std::function<void()> onComplete) {
  // An instant-win square has its own flip through `animateInstaBingo`, so a line running across
  // it leaves it alone. `onComplete` is not called in that case.
  if (_specialType == Type::INSTA_WIN) return;
  flipToWon(delay, _bingoBoard ? _bingoBoard->BingoSprite : std::string{}, std::move(onComplete));
}

void BingoSquareView::animateInstaBingo(float delay, std::function<void()> onComplete) {
  // The round counts the instant win when it pays the square; the square adds the sound and
  // the achievement's progress.
  Utils::leanSetTimeout(delay, [] {
    SoundManager::playSound(SoundManager::Sound::TWINKLE);
    // The game is looked up when the timer fires, not when it is set, and the callback captures
    // nothing of the square, so it does not depend on the square still being there.
    auto* game = BingoGame::instance();
    if (auto* achievements = progression::AchievementManager::instance())
      achievements->tryCompleteAchievement("instantwin", game ? game->currentLocation() : nullptr);
  });
  flipToWon(delay, _bingoBoard ? _bingoBoard->BingoSpriteInstant : std::string{}, std::move(onComplete));
}

void BingoSquareView::flipToWon(float delay, std::string sprite, std::function<void()> onComplete) {
  engine::GameObject* self = gameObject();
  // Raised at once, so the waiting time counts too, and lowered just after the callback. With a
  // delay of 0.3 the square shrinks from 0.3 to 0.8 s, changes at 0.8, springs back until 1.8,
  // when `onComplete` runs, and is released at 1.81.
  _bingoAnimating = true;
  // The square shrinks away, takes the won look while it is too small to see, and springs back.
  Tween::scale(self, 0.0f, 0.5f).setDelay(delay).setEase(Ease::InBack);
  Tween::delayedCall(self, delay + 0.5f, [this, sprite = std::move(sprite)] {
    setSprite(squareImage, sprite);
    if (_daubObject) shown(_daubObject->gameObject(), false);
    shown(numberText, false);
    if (_specialObject) shown(_specialObject->gameObject(), false);
  });
  Tween::scale(self, 1.0f, 1.0f).setDelay(delay + 0.5f).setEase(Ease::OutElastic);
  if (onComplete) Tween::delayedCall(self, delay + 1.5f, std::move(onComplete));
  Tween::delayedCall(self, delay + 1.51f, [this] { _bingoAnimating = false; });
}

void BingoSquareView::animatePatternBingo(float delay, std::function<void()> onComplete) {
  // A square shared by two patterns plays one animation at a time; a request made meanwhile is
  // dropped together with its callback.
  if (_animating) return;
  engine::GameObject* self = gameObject();
  // Both animations drive the same scale and sprite, so the pattern waits for the line flip,
  // asking again every 0.1 s. The full `delay` is counted only after that wait.
  if (_bingoAnimating) {
    Utils::log("DELAYING ANIMATED SQUARE");
    Tween::delayedCall(self, 0.1f, [this, delay, onComplete] { animatePatternBingo(delay, onComplete); });
    return;
  }
  _animating = true;
  // Read after any line flip has ended, so a square of a won line returns to its won look and not
  // to its plain one.
  std::string remembered = spriteOf(squareImage);
  Tween::scale(self, 0.0f, 0.5f).setDelay(delay).setEase(Ease::InBack);
  // Shared by the two delayed steps below: the first notes what it hid, the second shows only that
  // again. A daub or special view already hidden by a won line therefore stays hidden.
  auto daubWasShowing = std::make_shared<bool>(false);
  auto viewWasShowing = std::make_shared<bool>(false);
  std::string sprite = _bingoBoard ? _bingoBoard->PatternSprite : std::string{};
  Tween::delayedCall(self, delay + 0.5f, [this, sprite, daubWasShowing, viewWasShowing] {
    setSprite(squareImage, sprite);
    if (_daubObject && _daubObject->gameObject()->activeSelf()) {
      *daubWasShowing = true;
      shown(_daubObject->gameObject(), false);
    }
    if (_specialObject && _specialObject->gameObject()->activeSelf()) {
      *viewWasShowing = true;
      shown(_specialObject->gameObject(), false);
    }
  });
  Tween::scale(self, 1.0f, 1.0f).setDelay(delay + 0.5f).setEase(Ease::OutElastic);
  // The pattern look holds until 3 s after the delay. The square then shrinks within 0.1 s, gets
  // its old look back at 3.1 while too small to see, and grows again from 3.11 to 3.21, when
  // `onComplete` runs.
  Tween::scale(self, 0.0f, 0.1f).setDelay(delay + 3.0f).setEase(Ease::InSine);
  Tween::delayedCall(self, delay + 3.1f, [this, remembered, daubWasShowing, viewWasShowing] {
    setSprite(squareImage, remembered);
    _animating = false;
    if (*daubWasShowing && _daubObject) shown(_daubObject->gameObject(), true);
    if (*viewWasShowing && _specialObject) shown(_specialObject->gameObject(), true);
  });
  auto grow = Tween::scale(self, 1.0f, 0.1f).setDelay(delay + 3.11f).setEase(Ease::OutSine);
  if (onComplete) grow.setOnComplete(std::move(onComplete));
}

// ---- BingoCardView ------------------------------------------------------------------------

void BingoCardView::bind(BingoGame* game, int boardIndex) {
  // Has to come before the new game and index are stored, because `board()` works from them and
  // the handlers must be removed from the old round and card.
  subscribeToEvents(false);
  _bingoGame = game;
  _boardIndex = boardIndex;
  subscribeToEvents(true);
}

BingoBoard* BingoCardView::board() const {
  if (!_bingoGame || _boardIndex < 0 || _boardIndex >= BingoGame::MAX_CARDS) return nullptr;
  return &_bingoGame->board(_boardIndex);
}

bool BingoCardView::interactable() const {
  BingoBoard* b = board();
  return b && b->interactable();
}

BingoSquareView* BingoCardView::square(int position) const {
  if (position < 0 || position >= 25) return nullptr;
  return _squares[static_cast<std::size_t>(position)];
}

BingoSquareView* BingoCardView::squareOfNumber(int number) const {
  BingoBoard* b = board();
  // A number that is not on the card has position -1, which `square` turns into null, so callers
  // need only one check.
  return b ? square(b->positionOf(number)) : nullptr;
}

void BingoCardView::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  BingoBoard* b = board();
  if (!_bingoGame || !b) {
    // Taken back when there is nothing to listen to, so that a later `bind` with a valid game and
    // index can still subscribe.
    _subscribedToEvents = false;
    return;
  }
  if (subscribe) {
    _bingoGame->InitEvent.add(this, [this] { initSquares(); });
    _bingoGame->NumberCalledEvent.add(this, [this](int n) { onNumberCalled(n); });
    b->BingoAnimEvent.add(this, [this] { onBingoAnim(); });
    b->PatternAnimEvent.add(this, [this] { onPatternAnim(); });
    b->SquareFreeDaubedEvent.add(this, [this](int position, float delay) {
      if (BingoSquareView* s = square(position)) s->animateFreeDaub(delay);
    });
    b->SpecialSquareSetEvent.add(this, [this](int position, Type type, float delay, bool instant) {
      if (BingoSquareView* s = square(position)) s->setSpecialSquare(type, delay, instant);
    });
  } else {
    _bingoGame->InitEvent.remove(this);
    _bingoGame->NumberCalledEvent.remove(this);
    b->BingoAnimEvent.remove(this);
    b->PatternAnimEvent.remove(this);
    b->SquareFreeDaubedEvent.remove(this);
    b->SpecialSquareSetEvent.remove(this);
  }
  // The squares follow last, and each reaches the board through this card, so the card has to be
  // bound by then.
  for (BingoSquareView* s : _squares)
    if (s) s->subscribeToEvents(subscribe);
}

void BingoCardView::initSquares() {
  BingoBoard* b = board();
  if (!b) return;
  const auto& numbers = b->boardNumbers();
  // Numbers and squares share the position order. The loop stops at the shorter of the two, so a
  // board without numbers leaves the squares as they are.
  for (std::size_t i = 0; i < numbers.size() && i < _squares.size(); ++i)
    if (_squares[i]) _squares[i]->Init(numbers[i]);
}

void BingoCardView::onNumberCalled(int number) {
  // The hint needs both an active DAUB_HINT boost and the hint switched on; otherwise a called
  // number changes nothing on the card.
  auto* boosts = progression::BoostManager::instance();
  if (!boosts || !boosts->activeByType(progression::BoostManager::BoostType::DAUB_HINT) || !boosts->daubHintOn())
    return;
  if (BingoSquareView* s = squareOfNumber(number)) s->showDaubHint(true);
}

void BingoCardView::onBingoAnim() {
  BingoBoard* b = board();
  if (!b) return;
  std::vector<int> seen;
  int i = 0;
  for (int position : b->winnerIndex()) {
    // Lines can share squares, and a position listed twice must flip only once. `i` counts only
    // the squares kept, so the wave has no gaps: positions 0, 6, 12, 6, 18 start at 0, 0.15, 0.30
    // and 0.45 s.
    if (std::find(seen.begin(), seen.end(), position) != seen.end()) continue;
    seen.push_back(position);
    if (BingoSquareView* s = square(position)) s->animateBingo(static_cast<float>(i) * 0.15f);
    ++i;
  }
  showBanner(b->bingoText());
  if (burstObject)
    if (auto* burst = burstObject->getComponent<engine::ui::ParticleSystem>()) {
      burstObject->setActive(true);
      // Stopped first so that a second line won soon after starts the burst again from the
      // beginning.
      burst->stop(true);
      burst->play();
    }
}

void BingoCardView::onPatternAnim() {
  BingoBoard* b = board();
  if (!b) return;
  std::vector<int> seen;
  int i = 0;
  for (int position : b->specialIndex()) {
    // The same filter as for lines, with a quicker step of 0.07 s. Here a repeat would be refused
    // by the square anyway, but it would still use up a step of the wave.
    if (std::find(seen.begin(), seen.end(), position) != seen.end()) continue;
    seen.push_back(position);
    if (BingoSquareView* s = square(position)) s->animatePatternBingo(static_cast<float>(i) * 0.07f);
    ++i;
  }
  showBanner(b->patternText());
}

void BingoCardView::showBanner(const std::string& text) {
  if (!bannerObject) return;
  if (engine::GameObject* label = bannerObject->find("Label"))
    if (auto* t = label->getComponent<engine::ui::Text>()) t->setText(text);
  // Ends the tweens of an earlier banner; otherwise its pending shrink would close the new text
  // too soon.
  Tween::cancel(bannerObject);
  bannerObject->setActive(true);
  bannerObject->setAsLastSibling();
  Tween::scale(bannerObject, 1.0f, 0.4f).setFrom(engine::Vector3{0, 0, 1}).setEase(Ease::OutBack);
  engine::GameObject* banner = bannerObject;
  // The banner grows during the first 0.4 s, stands until 2 s, shrinks by 2.25 s and is then
  // switched off until the next win.
  Tween::scale(banner, 0.0f, 0.25f).setDelay(2.0f).setEase(Ease::InBack).setOnComplete([banner] {
    banner->setActive(false);
  });
}

}  // namespace com::ostrevan::round
