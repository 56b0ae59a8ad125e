#pragma once
// The rack of the last five called balls. Each called ball pushes the rack one step along
// while the oldest ball shrinks away, then the freed ball pops in at the head with its number
// and its column's colours. The five balls are recycled: after five calls the rack always shows
// the last five numbers, newest at the head.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoGame;

/// The shared colour table of the balls, indexed by column (B, I, N, G, O).
struct BingoBallData {
  /// The ball body's sprite per column (stands in for a material).
  std::vector<std::string> _ballMaterials{"ball_B", "ball_I", "ball_N", "ball_G", "ball_O"};
  /// The letter's colour per column; its outline is this colour darkened to 70%.
  std::vector<engine::Color> _ballTextColors{engine::Color::rgb(0x1E88E5), engine::Color::rgb(0xE53935),
                                             engine::Color::rgb(0x546E7A), engine::Color::rgb(0x43A047),
                                             engine::Color::rgb(0xB28704)};
  const std::vector<std::string>& ballMaterials() const { return _ballMaterials; }
  const std::vector<engine::Color>& ballTextColor() const { return _ballTextColors; }
  static const BingoBallData& defaults();
};

class BingoBall : public engine::Component {
 public:
  enum class BallType : int { B = 0, I = 1, N = 2, G = 3, O = 4 };

  static BallType ballTypeByNumber(int number);
  static const char* ballTypeName(BallType type);

  void init(int number);
  void bindUI();
  void show(bool shouldShow);
  void reset();

  int number() const { return _number; }
  BallType type() const { return ballTypeByNumber(_number); }
  /// The outline colour the letter takes for its column.
  engine::Color letterOutline() const { return _letterOutline; }

  // Editor data.
  engine::GameObject* canvasGroup = nullptr;  ///< the ball's own object carries the group
  engine::GameObject* numberText = nullptr;
  engine::GameObject* bingoText = nullptr;
  engine::GameObject* ballImage = nullptr;
  const BingoBallData* _ballData = &BingoBallData::defaults();

 private:
  int _number = 0;
  engine::Color _letterOutline = engine::Color::white();
};

/// A view that follows the round's calls: each called number, and the round's reset.
class BallCallFollower : public engine::Component {
 public:
  virtual void onNumberCalled(int number) = 0;
  virtual void onReset() = 0;

  /// Follows this round controller's events (none: the view attaches nothing).
  void bind(BingoGame* game);

  // Editor data.
  BingoGame* _bingoGame = nullptr;

 protected:
  void awake() override { subscribeToEvents(true); }
  void onDestroy() override { subscribeToEvents(false); }

 private:
  void subscribeToEvents(bool subscribe);
  bool _subscribedToEvents = false;
};

class BingoBallManager : public BallCallFollower {
 public:
  static constexpr int NUM_BALLS = 5;

  void onNumberCalled(int numberCalled) override;
  void shiftBalls();
  void animateBallIn(int number);
  void onReset() override;

  const std::vector<BingoBall*>& Balls() const { return _balls; }
  int currentIndex() const { return _currentIndex; }

  // Editor data.
  engine::Vector2 _firstBallPosition{0, 0};
  float _ballDistance = 0.0f;
  std::vector<BingoBall*> _balls;

 private:
  int _currentIndex = 0;
};

/// The board of all 75 numbers; each lights when its ball is called.
class BingoCallBoard : public BallCallFollower {
 public:
  void onNumberCalled(int number) override;
  void onReset() override;

  // Editor data: entry n - 1 belongs to number n.
  std::vector<engine::GameObject*> _numbers;
};

}  // namespace com::ostrevan::round
