/*
 * Deals random cards and redraws each until it fits the ball order and its win marks.
 * generateBoards works card by card: buildCandidate draws the numbers, accepts judges them, and an
 * accepted draw is stored with init. The caller's ball order and win marks may be changed on the
 * way, so both must be read again after the call.
 */
#include "game/round/board_generator.h"

#include "game/ui/utils.h"

namespace com::ostrevan::round {

using ui::Utils;

namespace {
std::vector<int> ascending(int from, int to) {
  std::vector<int> v;
  for (int n = from; n <= to; ++n) v.push_back(n);
  return v;
}
}  // namespace

BoardGenerator::BoardGenerator()
    : bNumbers(ascending(1, 15)),
      iNumbers(ascending(16, 30)),
      nNumbers(ascending(31, 45)),
      gNumbers(ascending(46, 60)),
      oNumbers(ascending(61, 75)) {}

std::vector<int> BoardGenerator::buildCandidate() {
  Utils::shuffle(bNumbers);
  Utils::shuffle(iNumbers);
  Utils::shuffle(nNumbers);
  Utils::shuffle(gNumbers);
  Utils::shuffle(oNumbers);
  std::vector<int> board;
  board.reserve(BingoBoard::SQUARE_COUNT);
  // Each column takes the first five of its 15 shuffled numbers, so a card has no duplicates.
  // Squares run row by row, which puts the centre 0 at index 12.
  for (std::size_t r = 0; r < 5; ++r) {
    board.push_back(bNumbers[r]);
    board.push_back(iNumbers[r]);
    board.push_back(r == 2 ? 0 : nNumbers[r]);
    board.push_back(gNumbers[r]);
    board.push_back(oNumbers[r]);
  }
  return board;
}

bool BoardGenerator::accepts(BingoBoard& board, const std::vector<int>& candidate,
                             const std::vector<int>& currentBalls, const BingoSettings& settings, bool early,
                             bool normal) {
  board.tempSetNumbers(candidate);
  if (!BingoBoard::isFunBoard(candidate, FUN_BALLS, currentBalls, settings.forcedDaubsPerBoard())) return false;
  // An unmarked card must not be able to win within LOSER_BALLS; a normal winner must win within
  // NORMAL_BALLS but not already within EARLY_BALLS.
  if (!early && !normal) return !board.checkPossibleWin(LOSER_BALLS, false, false);
  bool ok = true;
  if (early) ok = ok && board.checkPossibleWin(EARLY_BALLS, false, false);
  if (normal)
    ok = ok && board.checkPossibleWin(NORMAL_BALLS, false, false) && !board.checkPossibleWin(EARLY_BALLS, false, false);
  return ok;
}

BoardGenerator::Report BoardGenerator::generateBoards(const std::vector<BingoBoard*>& boards, int first,
                                                      int numberOfCards, std::vector<int>& currentBalls, std::vector<int>& forceEarlyWin,
                                                      std::vector<int>& forceNormalWin,
                                                      const BingoSettings& settings) {
  Report report;
  // These have four slots, so card indices must stay below 4.
  std::array<int, 4> attempts{};
  std::array<bool, 4> reshuffled{};
  std::array<bool, 4> counted{};
  int card = first;
  while (card < numberOfCards) {
    auto at = static_cast<std::size_t>(card);
    BingoBoard& board = *boards.at(at);
    bool restart = false;
    for (;;) {
      regenerateAttempts = ++attempts[at];
      ++report.totalAttempts;
      // This happens at most once per card. The card keeps its attempt count through the restart,
      // so it goes on towards MARK_WALL instead of starting over.
      if (attempts[at] >= RESHUFFLE_ATTEMPT && !reshuffled[at]) {
        Utils::log("Regeneration at capacity -300-, re-shuffling balls");
        reshuffled[at] = true;
        ++report.reshuffles;
        Utils::shuffle(currentBalls);
        restart = true;
        break;
      }
      // Past this limit the win marks are dropped, and the card is from then on judged as a loser.
      if (attempts[at] > MARK_WALL) {
        forceEarlyWin.at(at) = 0;
        forceNormalWin.at(at) = 0;
      }
      bool early = forceEarlyWin.at(at) == 1;
      bool normal = forceNormalWin.at(at) == 1;
      std::vector<int> candidate = buildCandidate();
      // An accepted card's count returns to 0, so after a restart it reaches attempt 1 again;
      // counted keeps it from being added to shouldWin twice.
      if (attempts[at] == 1 && !counted[at]) {
        counted[at] = true;
        if (early || normal) ++report.shouldWin;
        if (early) Utils::log("Board should be an early winner.");
        else if (normal) Utils::log("Board should be a regular winner.");
        else Utils::log("Board should be a loser.");
      }
      if (accepts(board, candidate, currentBalls, settings, early, normal)) {
        report.attempts[at] = attempts[at];
        attempts[at] = 0;
        regenerateAttempts = 0;
        board.init(card, candidate);
        break;
      }
    }
    // Every card is judged against the final order: start again from the first.
    card = restart ? 0 : card + 1;
  }
  return report;
}

}  // namespace com::ostrevan::round
