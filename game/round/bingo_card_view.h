#pragma once
// The views of one bingo card: the card (`BingoCardView`) and its 25 squares
// (`BingoSquareView`). The card's rules live in `BingoBoard`; these components observe its
// events and the round controller's, and play what the player sees: the number, the bounce of a
// tap on a number not yet called, the daub overlay, the free daub, the daub hint, the special
// square's view, and each square's share of the line, insta-win and pattern animations. A tap
// goes to the card (`BingoBoard::selectNumber`), which decides whether it counts.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/round/bingo_square.h"
#include "game/ui/object_pool.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoBoard;
class BingoGame;
class BingoCardView;
class BingoSquareBase;
class BingoSquareDaub;
class BingoSquareEvent;

/// The pooled marker a called, undaubed square shows while the daub-hint boost is on.
class DaubHintSparkle : public engine::Cloneable<DaubHintSparkle, ui::PoolableObject> {};

class BingoSquareView : public engine::Component {
 public:
  void Init(int number);
  void onClick();
  void showDaubHint(bool shouldShow);
  void setSpecialSquare(BingoSquare::SpecialSquareType type, float delay, bool instant);
  void animateFreeDaub(float delay);
  void animateBingo(float delay, std::function<void()> onComplete = {});
  void animateInstaBingo(float delay, std::function<void()> onComplete = {});
  void animatePatternBingo(float delay, std::function<void()> onComplete = {});

  void onNumberWon(int winningNumber);
  void onNumberSelected(int selectedNumber);

  int Number() const { return _number; }
  BingoSquare::SpecialSquareType SpecialType() const { return _specialType; }
  bool Winner() const { return _winner; }
  bool FreeDaubbed() const { return _freeDaubbed; }
  bool Daubbed() const { return _daubbed; }
  bool animating() const { return _animating; }
  bool bingoAnimating() const { return _bingoAnimating; }
  int StampRank() const { return _stampRank; }
  void setStampRank(int rank) { _stampRank = rank; }
  BingoSquareDaub* DaubObject() const { return _daubObject; }
  BingoSquareBase* specialObject() const { return _specialObject; }
  DaubHintSparkle* daubHintSparkle() const { return _daubHintSparkle; }
  /// The square's position on its card (row-major), as the card's rules number it.
  int position() const { return _position; }
  /// The square's record in the card's rules.
  BingoSquare* record() const;

  // Editor data (made by the card's builder).
  BingoCardView* _bingoBoard = nullptr;
  engine::GameObject* numberText = nullptr;
  engine::GameObject* squareImage = nullptr;
  engine::GameObject* _content = nullptr;
  bool _isCenterSquare = false;
  int _position = 0;

 protected:
  void awake() override { subscribeToEvents(true); }
  void onDestroy() override { subscribeToEvents(false); }

 private:
  friend class BingoCardView;
  void subscribeToEvents(bool subscribe);
  /// The line and insta-win flip: from `delay` the square turns over to `sprite`.
  void flipToWon(float delay, std::string sprite, std::function<void()> onComplete);
  void Reset();
  void Select();
  void animateDaub();
  void handleSpecialSquare();
  /// Gives an event square's view its currency from the card's record.
  void bindEvent(BingoSquareEvent& view);
  engine::GameObject* currentNumberText() const;
  void setShown(engine::GameObject* o, bool shown);

  int _number = 0;
  BingoSquare::SpecialSquareType _specialType = BingoSquare::SpecialSquareType::NONE;
  int _stampRank = 0;
  bool _winner = false;
  bool _freeDaubbed = false;
  bool _daubbed = false;
  bool _subscribedToEvents = false;
  bool _animating = false;
  bool _bingoAnimating = false;
  BingoSquareBase* _specialObject = nullptr;
  DaubHintSparkle* _daubHintSparkle = nullptr;
  BingoSquareDaub* _daubObject = nullptr;
};

class BingoCardView : public engine::Component {
 public:
  static constexpr float kSquareSize = 92.0f;
  /// The card's size: five squares a row under the column letters, with a margin.
  static constexpr float kSquarePitch = kSquareSize + 6, kHeaderHeight = 72;
  static constexpr float kCardWidth = 5 * kSquarePitch - 6 + 32;
  static constexpr float kCardHeight = kHeaderHeight + 5 * kSquarePitch - 6 + 16;

  /// Binds the card view to its card's rules and to the round controller.
  void bind(BingoGame* game, int boardIndex);
  BingoBoard* board() const;
  BingoGame* bingoGame() const { return _bingoGame; }
  int boardIndex() const { return _boardIndex; }
  bool interactable() const;
  BingoSquareView* square(int position) const;
  BingoSquareView* squareOfNumber(int number) const;
  const std::array<BingoSquareView*, 25>& squares() const { return _squares; }

  /// Fills the squares from the card's numbers (the round's set-up has built the card).
  void initSquares();

  // Editor data: the square sprites of a won line, a won pattern and an insta-win, the
  // sparkle pool, the line banner and its burst.
  std::string BingoSprite = "round_square_bingo";
  std::string PatternSprite = "round_square_pattern";
  std::string BingoSpriteInstant = "round_square_insta";
  ui::ObjectPool* daubHintObjectPool = nullptr;
  std::array<BingoSquareView*, 25> _squares{};
  engine::GameObject* bannerObject = nullptr;
  engine::GameObject* burstObject = nullptr;

 protected:
  void awake() override { subscribeToEvents(true); }
  void onDestroy() override { subscribeToEvents(false); }

 private:
  void subscribeToEvents(bool subscribe);
  void onNumberCalled(int number);
  void onBingoAnim();
  void onPatternAnim();
  void showBanner(const std::string& text);

  BingoGame* _bingoGame = nullptr;
  int _boardIndex = 0;
  bool _subscribedToEvents = false;
  bool _boardSubscribed = false;
};

/// Builds a card (frame, column letters, 25 squares, sparkle pool, banner) under `parent`,
/// named "Card<index>", and returns its view (not yet bound).
BingoCardView* buildCardView(engine::GameObject* parent, int index);

}  // namespace com::ostrevan::round
