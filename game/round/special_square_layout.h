#pragma once
// The special squares a round lays on its cards before the first ball: stamp pieces (more at the
// higher bet levels, forced ranks in the tutorial room), live-event currency, experience and coin
// squares, the team perks and, at the max bet, a chest per card. How many epic stamps and epic
// chests a card count and bet level gets is remembered, so that quitting a round and playing
// again does not re-roll them. Plain rules over the cards; randomness comes from engine::Random.

#include <optional>
#include <vector>

#include "game/data/collections.h"
#include "game/round/bingo_board.h"
#include "game/round/games_generated_save_context.h"
#include "game/round/round_event_squares.h"

namespace com::ostrevan::round {

class SpecialSquareLayout {
 public:
  /// The order in which the tutorial's forced stamps walk the rank indices.
  static constexpr int TUTORIAL_RANK_ORDER[8] = {0, 7, 2, 3, 1, 5, 6, 4};

  struct Input {
    std::vector<BingoBoard*> cards;
    int betIndex = 0;
    bool maxBet = false;
    /// Pieces still needed per rank index (tutorial room only).
    std::optional<std::vector<int>> forceStamps;
    bool forceChest = false;
    bool forceEpicChest = false;
    /// The remembered epic rolls of this card count and bet level.
    std::optional<GameGeneratedSaveContext> memory;
    const BingoSettings* settings = nullptr;
    std::vector<float> stampOdds;
    data::Team team = data::Team::NONE;
    data::Location room = data::Location::NONE;
    int betPerCard = 0;
    bool vipRoom = false;
    /// A fresh list of the active content events, asked once per card; may be empty.
    std::function<std::vector<RoundEventSquares::Event>()> events;
  };

  struct Result {
    int epicStamps = 0;
    int epicChests = 0;
    /// Event squares laid on each card.
    std::vector<int> eventSquares;
  };

  /// Stamps per card at a bet index: index + 1, kept within 1 to 3.
  static int stampsPerCard(int betIndex);

  static Result lay(const Input& input);
};

}  // namespace com::ostrevan::round
