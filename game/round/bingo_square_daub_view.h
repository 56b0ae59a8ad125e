#pragma once
// The daub overlay: the mark that covers a card square once it is daubed, and the floating
// texts that tell the player what the daub earned. The square makes one overlay when it is
// daubed and starts either the ordinary daub (the player's equipped daub in the player's
// colour) or the free daub (daub 0 over a dark backdrop with the team overlay, with its own
// sound). Special-square views show their gains through the same overlay. It only shows: the
// round controller grants what the texts announce.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/round/bingo_square.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoBoard;
class BingoCardView;

class BingoSquareDaub : public engine::Component {
 public:
  void Init(BingoCardView* card);
  void AnimateDaub(BingoSquare::SpecialSquareType type, engine::GameObject* numberText);
  void AnimateFreeDaub(std::function<void()> onComplete, engine::GameObject* numberText, float delay);
  /// Without an amount: the experience of one daub in the round's room.
  void AnimateXpGain(std::optional<int> amount = std::nullopt);
  void AnimateCoinGain(int amount);
  void AnimateHoverText(const std::string& text);

  /// The look of a daub colour (the first eight are the plain colours; the patterned ones show
  /// a neutral pink until their art exists).
  static engine::Color daubTint(int daubColor);

  // Editor data (made by the card's builder).
  engine::GameObject* _daubImage = nullptr;
  engine::GameObject* _darknessObject = nullptr;
  engine::GameObject* _overlayImage = nullptr;
  engine::GameObject* _hoverText = nullptr;  ///< may be absent

 private:
  BingoCardView* _card = nullptr;
};

/// Builds a daub overlay under `square` (the square's last child), covering it.
BingoSquareDaub* makeDaubOverlay(engine::GameObject* square, float size);

}  // namespace com::ostrevan::round
