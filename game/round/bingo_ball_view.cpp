#include "game/round/bingo_ball_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/round/bingo_game.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;

const BingoBallData& BingoBallData::defaults() {
  static const BingoBallData data;
  return data;
}

// ---- BingoBall ----------------------------------------------------------------------------

BingoBall::BallType BingoBall::ballTypeByNumber(int number) {
  if (number <= 15) return BallType::B;
  if (number <= 30) return BallType::I;
  if (number <= 45) return BallType::N;
  if (number <= 60) return BallType::G;
  return BallType::O;
}

const char* BingoBall::ballTypeName(BallType type) {
  static const char* const names[] = {"B", "I", "N", "G", "O"};
  return names[static_cast<int>(type)];
}

void BingoBall::init(int number) {
  _number = number;
  if (auto* group = gameObject()->getComponent<engine::ui::CanvasGroup>()) group->setAlpha(0.0f);
  gameObject()->rectTransform().setLocalScale({0, 0, 0});
  bindUI();
}

void BingoBall::bindUI() {
  auto index = static_cast<std::size_t>(type());
  const BingoBallData& data = _ballData ? *_ballData : BingoBallData::defaults();
  if (ballImage && index < data.ballMaterials().size())
    if (auto* image = ballImage->getComponent<engine::ui::Image>()) image->setSprite(data.ballMaterials()[index]);
  if (numberText)
    if (auto* text = numberText->getComponent<engine::ui::Text>()) text->setText(std::to_string(_number));
  if (bingoText) {
    if (auto* text = bingoText->getComponent<engine::ui::Text>()) text->setText(ballTypeName(type()));
    if (index < data.ballTextColor().size()) {
      engine::Color c = data.ballTextColor()[index];
      _letterOutline = engine::Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
      if (auto* text = bingoText->getComponent<engine::ui::Text>()) text->setColor(c);
    }
  }
}

void BingoBall::show(bool shouldShow) {
  engine::GameObject* self = gameObject();
  if (shouldShow) {
    Tween::alphaCanvas(self, 1.0f, 0.25f).setEase(Ease::Linear);
    Tween::scale(self, engine::Vector3{1, 1, 1}, 0.5f).setEase(Ease::OutBounce);
  } else {
    Tween::alphaCanvas(self, 0.0f, 0.15f).setEase(Ease::Linear);
    Tween::scale(self, engine::Vector3{0, 0, 0}, 0.25f).setEase(Ease::OutQuad);
  }
}

void BingoBall::reset() {
  if (auto* group = gameObject()->getComponent<engine::ui::CanvasGroup>()) group->setAlpha(0.0f);
}

// ---- BallCallFollower ---------------------------------------------------------------------

void BallCallFollower::bind(BingoGame* game) {
  subscribeToEvents(false);
  _bingoGame = game;
  subscribeToEvents(true);
}

void BallCallFollower::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents || !_bingoGame) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    _bingoGame->NumberCalledEvent.add(this, [this](int n) { onNumberCalled(n); });
    _bingoGame->ResetEvent.add(this, [this] { onReset(); });
  } else {
    _bingoGame->NumberCalledEvent.remove(this);
    _bingoGame->ResetEvent.remove(this);
  }
}

// ---- BingoBallManager ---------------------------------------------------------------------

void BingoBallManager::onNumberCalled(int numberCalled) {
  shiftBalls();
  ui::Utils::leanSetTimeout(0.25f, [this, numberCalled] { animateBallIn(numberCalled); }, gameObject());
}

void BingoBallManager::shiftBalls() {
  if (_balls.empty()) return;
  BingoBall* oldest = _balls[static_cast<std::size_t>(_currentIndex % NUM_BALLS) % _balls.size()];
  if (oldest) oldest->show(false);
  for (BingoBall* ball : _balls) {
    if (!ball) continue;
    engine::GameObject* o = ball->gameObject();
    float x = o->rectTransform().anchoredPosition().x + _ballDistance;
    Tween::moveLocalX(o, x, 0.25f).setEase(Ease::InOutQuad);
  }
}

void BingoBallManager::animateBallIn(int number) {
  if (_balls.empty()) return;
  BingoBall* ball = _balls[static_cast<std::size_t>(_currentIndex % NUM_BALLS) % _balls.size()];
  if (ball) {
    engine::GameObject* o = ball->gameObject();
    // A shift still running on this ball would carry it off the head again.
    Tween::cancel(o);
    o->rectTransform().setAnchoredPosition(_firstBallPosition);
    ball->init(number);
    ball->show(true);
  }
  ++_currentIndex;
}

void BingoBallManager::onReset() {
  _currentIndex = 0;
  for (BingoBall* ball : _balls)
    if (ball) ball->reset();
}

// ---- BingoCallBoard -----------------------------------------------------------------------

void BingoCallBoard::onNumberCalled(int number) {
  if (number < 1 || number > static_cast<int>(_numbers.size())) return;
  engine::GameObject* entry = _numbers[static_cast<std::size_t>(number - 1)];
  if (!entry) return;
  Tween::scale(entry, engine::Vector3{1, 1, 1}, 0.75f).setFrom(engine::Vector3{2, 2, 1}).setEase(Ease::OutElastic);
  entry->setActive(true);
}

void BingoCallBoard::onReset() {
  for (engine::GameObject* entry : _numbers)
    if (entry) entry->setActive(false);
}

}  // namespace com::ostrevan::round
