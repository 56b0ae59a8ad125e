#pragma once
// The chance rules of a round, apart from the controller that applies them: the size of the
// simulated field, the odds column and the per-card win marks, how many opponents' bingos a
// ball starts and when, the pause after a counted bingo, and what a finishing place pays.
// Every draw comes from engine::Random in the order given here, so a scripted source can hit
// each boundary.

#include <vector>

#include "game/round/bingo_settings.h"

namespace com::ostrevan::round {

class RoundOdds {
 public:
  /// The least number of bingos the simulated field may make.
  static constexpr int BASE_TOTAL_BINGOS = 17;
  /// Cards played since the last bingo above which one card is forced to win normally.
  static constexpr int LOSE_STREAK_LIMIT = 5;

  /// 17 plus the index drawn from `oddsTotalBingos`.
  static int drawTotalBingos(const BingoSettings& settings);

  /// Which column of `earlyForce` and `normalForce` a round plays with.
  struct OddsColumn {
    int column = 1;
    bool decreasedOdds = false;
    bool superDecreasedOdds = false;
  };
  static OddsColumn chooseOddsColumn(const BingoSettings& settings, float winRatio, int tickets,
                                     bool recentlyPurchasedTickets);

  /// The card forced to win normally by a long losing streak, or -1 (no draw) below the limit.
  /// Never the last of two or more cards.
  static int drawStreakCard(int loseStreak, int numberOfCards);

  /// Marks each card (1) that must win early or normally; `cardsPlayed` is the profile's count
  /// after this round's cards were added, and the very first card ever is always an early winner.
  static void rollForceMarks(const BingoSettings& settings, int column, int numberOfCards, int streakCard,
                             int cardsPlayed, std::vector<int>& forceEarlyWin, std::vector<int>& forceNormalWin);

  /// The row of `bingoOdds` used after `currentCall` balls, -1 before the 8th ball.
  static int bingoOddsRow(const BingoSettings& settings, int currentCall);
  /// How many opponents' bingos the ball just called starts (no draw before the 8th ball).
  static int opponentBingosForCall(const BingoSettings& settings, int currentCall);
  /// Whole seconds between a ball and one opponent's bingo that it starts: 3 to 6.
  static int drawScheduledBingoDelay();
  /// Seconds the other players' next bingo is held back after a counted bingo that left
  /// `bingosRemaining`.
  static float drawBingoPause(const BingoSettings& settings, int bingosRemaining);
};

}  // namespace com::ostrevan::round
