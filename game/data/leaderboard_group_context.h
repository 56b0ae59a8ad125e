#pragma once
// The player's current local leaderboard group as the profile saves it ("leaderboards"). The
// social feature generates and simulates it; only each entry's roster index and data string
// are saved, the rest is rebuilt from them.

#include <optional>
#include <string>
#include <vector>

namespace com::ostrevan::data {

struct LeaderboardPlayerContext {
  /// Roster index of the bot; -1 for the player.
  int i = -1;
  /// The bot's data string (bingo total "D3", time frame, time model); empty for the player.
  std::string d;

  template <class V>
  void fields(V& v) {
    v("i", i);
    v("d", d);
  }
  bool operator==(const LeaderboardPlayerContext&) const = default;
};

struct LeaderboardGroupContext {
  int _id = 0;
  double _ts = 0;
  int _score = 0;
  int _1 = 0;
  int _2 = 0;
  int _3 = 0;
  double _w = 0;
  /// None in a new profile.
  std::optional<std::vector<LeaderboardPlayerContext>> _players;

  template <class V>
  void fields(V& v) {
    v("_id", _id);
    v("_ts", _ts);
    v("_score", _score);
    v("_1", _1);
    v("_2", _2);
    v("_3", _3);
    v("_w", _w);
    v("_players", _players);
  }
  bool operator==(const LeaderboardGroupContext&) const = default;
};

}  // namespace com::ostrevan::data
