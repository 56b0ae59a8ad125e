#pragma once
// What one bingo round earned and which post-round popups are still due. The round fills it
// while it runs and saves it under "gameInProgress" after every change, so that a round cut
// short can be resumed into its results at the next start.

#include <string>
#include <vector>

#include "game/collectibles/stamp_earnings_context.h"
#include "game/data/location.h"
#include "game/events/event_earnings_context.h"

namespace com::ostrevan::round {

class RoundEarningsContext {
 public:
  static constexpr const char* PLAYER_PREF_KEY = "gameInProgress";

  int xp = 0;
  int chests = 0;
  int epicChests = 0;
  int coins = 0;
  int tickets = 0;
  int bingos = 0;
  int patterns = 0;
  int betPerCard = 0;
  int cardsPlayed = 0;
  int ballsCalled = 0;
  int shouldWin = 0;
  int instantWins = 0;
  int coinSquaresDaubbed = 0;
  bool levelup = false;
  bool finishedTierUp = false;
  bool hasAwardometer = false;
  int leaderboard_rank_old = 0;
  int leaderboard_score_old = 0;
  int leaderboard_score_delta = 0;
  int locationCoinsPerCoinSquare = 0;
  std::vector<int> places;
  std::vector<int> locationCoinsPerBingoPlace;
  /// Values of the card's special patterns.
  std::vector<int> wonPatterns;
  /// Difficulty values of the daily achievements completed.
  std::vector<int> completedAchievements;
  std::vector<std::string> completedWeeklyAchievements;
  data::Location location = data::Location::NONE;
  collectibles::StampEarningsContext stampEarningsContext;
  events::EventEarningsContext eventEarningsContext;

  /// True exactly when no experience was gained.
  bool isEmpty() const { return xp == 0; }
  /// A daily achievement was completed or the awardometer moved (the weekly rewards join this
  /// test with the achievements).
  bool shouldShowAchievementsPopup() const { return !completedAchievements.empty() || hasAwardometer; }
  /// Returns the record to its empty state; the stamp book's two pending flags outlive it.
  void reset();
  /// Writes the record's JSON under "gameInProgress".
  void save() const;
  std::string toJson() const;

  template <class V>
  void fields(V& v) {
    v("xp", xp);
    v("chests", chests);
    v("epicChests", epicChests);
    v("coins", coins);
    v("tickets", tickets);
    v("bingos", bingos);
    v("patterns", patterns);
    v("betPerCard", betPerCard);
    v("cardsPlayed", cardsPlayed);
    v("ballsCalled", ballsCalled);
    v("shouldWin", shouldWin);
    v("instantWins", instantWins);
    v("coinSquaresDaubbed", coinSquaresDaubbed);
    v("levelup", levelup);
    v("finishedTierUp", finishedTierUp);
    v("hasAwardometer", hasAwardometer);
    v("leaderboard_rank_old", leaderboard_rank_old);
    v("leaderboard_score_old", leaderboard_score_old);
    v("leaderboard_score_delta", leaderboard_score_delta);
    v("locationCoinsPerCoinSquare", locationCoinsPerCoinSquare);
    v("places", places);
    v("locationCoinsPerBingoPlace", locationCoinsPerBingoPlace);
    v("wonPatterns", wonPatterns);
    v("completedAchievements", completedAchievements);
    v("completedWeeklyAchievements", completedWeeklyAchievements);
    v("location", location);
    v("stampEarningsContext", stampEarningsContext);
    v("eventEarningsContext", eventEarningsContext);
  }
  bool operator==(const RoundEarningsContext&) const = default;
};

}  // namespace com::ostrevan::round
