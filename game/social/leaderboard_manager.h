#pragma once
// The local leaderboard against simulated rivals. Until a leaderboard is generated there is no
// board: its status is NONE and a score adds nothing.

namespace com::ostrevan::social {

class LeaderboardManager {
 public:
  enum class LeaderboardStatus : int { NONE = 0, VALID = 1, FINISHED = 2, FLUSH = 3 };

  /// The player's entry.
  struct LeaderboardPlayerContext {
    int rank = 0;
    int score = 0;
  };
  struct LeaderboardMath {
    int pointsMultiplier = 1;
  };

  /// The manager of the lobby scene; none while it does not exist.
  static LeaderboardManager* instance();
  LeaderboardManager();
  ~LeaderboardManager();
  LeaderboardManager(const LeaderboardManager&) = delete;
  LeaderboardManager& operator=(const LeaderboardManager&) = delete;

  LeaderboardStatus getLeaderboardStatus() const { return LeaderboardStatus::NONE; }
  /// Adds to the player's score and returns what was added.
  int incrementScore(int score);
  /// A bot took a place in a round: when it is one of the board's rivals, its score rises
  /// (nothing while there is no board).
  void handleLocalGameBingo(int botIndex);
  /// Takes back points a refunded round added (nothing while there is no board).
  void refundLeaderboardScore(int score);
  /// The player's entry; none while there is no board.
  const LeaderboardPlayerContext* user() const { return nullptr; }
  LeaderboardMath math;
};

}  // namespace com::ostrevan::social
