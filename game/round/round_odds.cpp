/*
 * Turns settings tables and random draws into the decisions of a round. The functions keep no
 * state: a caller picks a column and a streak card first, then hands both to the roll that writes
 * the per-card marks. The opponents' side maps the ball count to a table row, then draws a bingo
 * count from that row.
 */
#include "game/round/round_odds.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using ui::Utils;

int RoundOdds::drawTotalBingos(const BingoSettings& settings) {
  return BASE_TOTAL_BINGOS + Utils::weightedRandom(settings.oddsTotalBingos());
}

// Starts from column 1 and lets later tests override earlier ones, so their order matters: 800
// tickets without a recent purchase give column 3 even at a win ratio of 0, and the set flag then
// blocks column 0.
RoundOdds::OddsColumn RoundOdds::chooseOddsColumn(const BingoSettings& settings, float winRatio, int tickets,
                                                  bool recentlyPurchasedTickets) {
  const auto& thresholds = settings.forceWinThresholds();
  OddsColumn odds;
  if (winRatio > thresholds.at(1)) {
    odds.column = 2;
    odds.decreasedOdds = true;
    Utils::log("Reduced odds");
  }
  if (winRatio > thresholds.at(2) || (tickets >= 800 && !recentlyPurchasedTickets)) {
    odds.column = 3;
    odds.superDecreasedOdds = true;
    Utils::log("Extremely reduced odds");
  }
  if (winRatio < thresholds.at(0) && !odds.decreasedOdds && !odds.superDecreasedOdds) {
    odds.column = 0;
    Utils::log("Increased odds");
  }
  return odds;
}

int RoundOdds::drawStreakCard(int loseStreak, int numberOfCards) {
  if (loseStreak <= LOSE_STREAK_LIMIT) return -1;
  return engine::Random::range(0, numberOfCards - 1);
}

// One draw per card falls into bands. With early 0.1 and normal 0.3, 0.95 marks early, 0.7 normal
// and 0.5 nothing. Marks are only set here, so both vectors must arrive zeroed and hold
// `numberOfCards` entries.
void RoundOdds::rollForceMarks(const BingoSettings& settings, int column, int numberOfCards, int streakCard,
                               int cardsPlayed, std::vector<int>& forceEarlyWin, std::vector<int>& forceNormalWin) {
  float early = settings.earlyForce().at(static_cast<std::size_t>(column));
  float normal = settings.normalForce().at(static_cast<std::size_t>(column));
  for (int i = 0; i < numberOfCards; ++i) {
    float r = engine::Random::value();
    float c = 1.0f - early;
    float low = c - normal;
    auto at = static_cast<std::size_t>(i);
    if (r > c) forceEarlyWin.at(at) = 1;
    if ((low < r && r < c) || i == streakCard) forceNormalWin.at(at) = 1;
  }
  if (cardsPlayed <= 1) {
    forceEarlyWin.at(0) = 1;
    forceNormalWin.at(0) = 0;
  }
}

// Call 8 gives row 0, and late calls stay on the last row. An empty table gives -1.
int RoundOdds::bingoOddsRow(const BingoSettings& settings, int currentCall) {
  int rows = static_cast<int>(settings.bingoOdds().size());
  int row = std::min(currentCall - 8, rows - 1);
  return row < 0 ? -1 : row;
}

int RoundOdds::opponentBingosForCall(const BingoSettings& settings, int currentCall) {
  int row = bingoOddsRow(settings, currentCall);
  if (row < 0) return 0;
  const auto& thresholds = settings.bingoOdds()[static_cast<std::size_t>(row)];
  float r = engine::Random::value();
  // The first threshold not below the draw wins, so rows must ascend: with 0.5, 0.8, 1.0 a draw of
  // 0.6 gives 1.
  for (std::size_t k = 0; k < thresholds.size(); ++k)
    if (r <= thresholds[k]) return static_cast<int>(k);
  return 0;
}

int RoundOdds::drawScheduledBingoDelay() { return engine::Random::range(3, 7); }

float RoundOdds::drawBingoPause(const BingoSettings& settings, int bingosRemaining) {
  int k = Utils::weightedRandom(settings.bingoDelayOdds());
  float pause = (settings.guaranteedDelay() + static_cast<float>(k)) / static_cast<float>(settings.delayModifier());
  // The chance is drawn only once few enough bingos remain, and a hit replaces the pause without
  // applying the delay modifier.
  if (bingosRemaining <= settings.bingosLeftBeforeOverride() &&
      engine::Random::value() > 1.0f - settings.overrideChance())
    pause = static_cast<float>(engine::Random::range(settings.lowDelayAmount(), settings.highDelayAmount()));
  return pause;
}

}  // namespace com::ostrevan::round
