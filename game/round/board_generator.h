#pragma once
// Builds the numbers of a round's cards so that each meets the decision taken for it: a card
// forced to win early has a line within the first 20 balls, a card forced to win normally a
// line within the first 30 and none within the first 20, any other card no line within the
// first 35; every card is also lively (one of the first 5 balls and at least
// `forcedDaubsPerBoard` of the first 30 are on it). Candidates are drawn from the five column
// pools, reshuffled for every attempt, and tried on the card itself.
//
// Bounds: on a card's 300th attempt the balls are reshuffled once for that card and generation
// starts again from the first card, so that no card accepted earlier is left judged against an
// order that is no longer the round's; from a card's 501st attempt on its marks are cleared and
// it is built as an unmarked card.

#include <array>
#include <vector>

#include "game/round/bingo_board.h"
#include "game/round/bingo_settings.h"

namespace com::ostrevan::round {

class BoardGenerator {
 public:
  static constexpr int RESHUFFLE_ATTEMPT = 300;
  static constexpr int MARK_WALL = 500;
  static constexpr int FUN_BALLS = 30;
  static constexpr int EARLY_BALLS = 20;
  static constexpr int NORMAL_BALLS = 30;
  static constexpr int LOSER_BALLS = 35;

  BoardGenerator();

  /// The column pools 1-15, 16-30, 31-45, 46-60, 61-75.
  std::vector<int> bNumbers, iNumbers, nNumbers, gNumbers, oNumbers;
  /// Attempts spent on the card being generated; 0 once it is accepted.
  int regenerateAttempts = 0;

  /// Shuffles each pool and lays out a candidate: row r is B[r], I[r], N[r], G[r], O[r],
  /// with 0 in place of the N number of row 2.
  std::vector<int> buildCandidate();

  /// Whether the numbers lent to `board` meet its marks and liveliness against the call order.
  static bool accepts(BingoBoard& board, const std::vector<int>& candidate, const std::vector<int>& currentBalls,
                      const BingoSettings& settings, bool early, bool normal);

  /// What generating a round's cards took.
  struct Report {
    std::array<int, 4> attempts{};  // attempts of the pass that accepted each card
    int totalAttempts = 0;
    int reshuffles = 0;
    int shouldWin = 0;  // marked cards, each counted once
  };

  /// Generates cards `first` to `numberOfCards` - 1 in order; a reshuffle goes back to card 0.
  /// Each board's host must read its call order from `currentBalls`, which a reshuffle changes
  /// in place. Marks cleared by the wall are cleared in the lists.
  Report generateBoards(const std::vector<BingoBoard*>& boards, int first, int numberOfCards,
                        std::vector<int>& currentBalls,
                        std::vector<int>& forceEarlyWin, std::vector<int>& forceNormalWin,
                        const BingoSettings& settings);
};

}  // namespace com::ostrevan::round
