#pragma once
// Where a finished round's results go: the earnings summary, the achievements step, the
// leaderboard step or straight back to the lobby, and whether the round is refunded because it
// was too short to count. The choice is a plain function of the round's record so that it can
// be checked on its own; `apply` then carries it out on the profile, the saved progress and the
// per-bet memory of epic rolls, and reaches the popups through the shell's feature hooks.

#include <functional>

#include "game/round/games_generated_save_context.h"
#include "game/round/round_earnings_context.h"

namespace com::ostrevan::round {

class RoundResultsHandOver {
 public:
  /// At most this many balls called (and no achievement advanced) makes a round refundable.
  static constexpr int REFUND_MAX_BALLS = 10;

  enum class Destination { ROUND_EARNINGS, ACHIEVEMENTS, LEADERBOARD, MAIN_LOBBY };

  struct Decision {
    Destination destination = Destination::MAIN_LOBBY;
    /// Tickets back, cards played taken back, the refund logged and its notice shown.
    bool refund = false;
    /// The round's leaderboard points are taken back and its delta set to 0.
    bool takeBackLeaderboard = false;
    /// The per-bet memory of epic rolls for this card count and bet index is cleared.
    bool clearEpicMemory = false;
    /// "gameInProgress" is deleted now (otherwise the last post-round popup deletes it).
    bool deleteGameInProgress = false;
    bool operator==(const Decision&) const = default;
  };

  static bool refundable(int ballsCalled, bool achievementIncremented) {
    return ballsCalled <= REFUND_MAX_BALLS && !achievementIncremented;
  }

  static Decision decide(const RoundEarningsContext& earnings, int ballsCalled, bool achievementIncremented);

  /// What `apply` reaches outside the round; each empty member does nothing.
  struct Services {
    std::function<void(Destination)> switchShellState;
    /// Opens the destination's popup with a copy of the record (nothing for the lobby).
    std::function<void(Destination, const RoundEarningsContext&)> openPopup;
    std::function<void(int points)> refundLeaderboardScore;
    std::function<void(int tickets)> logGameRefund;
    /// Schedules the refund notice (0.5 s later on the shell's object).
    std::function<void()> scheduleRefundNotice;
    /// Forgets the epic rolls of a (cards, bet index) pair (the state machine's grid).
    std::function<void(int cards, int betIndex)> clearEpicMemory;
    /// Shell services of the running game.
    static Services live();
  };

  /// Carries out the decision on the record (the leaderboard delta is zeroed when taken back),
  /// the profile and the saved progress. `cards`, `betPerCard` and `betIndex` are the round's own.
  static Decision apply(RoundEarningsContext& earnings, int ballsCalled, bool achievementIncremented, int cards,
                        int betPerCard, int betIndex, const Services& services);
};

}  // namespace com::ostrevan::round
