#pragma once
// The local leaderboard against simulated rivals. Its group lives in the profile
// ("leaderboards"); its status follows the group's entries and reset time. Until the board is
// generated and simulated a score adds nothing.

#include "engine/core/date_time.h"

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

  /// Entries of a complete group.
  static constexpr int LEADERBOARD_COUNT = 25;

  /// FLUSH while the profile's group is incomplete or has no reset time, or its reset is more
  /// than 24 hours away; VALID in the last 24 hours before the reset; FINISHED from the reset on.
  LeaderboardStatus getLeaderboardStatus() const;
  /// The period has finished, the player is above level 2 and the game server answered the
  /// last connection check: the card select shows the leaderboard instead of a round.
  bool isCompleteAndCanShow() const;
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
