// The field's bingos and the player's: the opponents' bingos scheduled after each ball, the
// gate that spaces every bingo from the next, places and payouts, and what a correct daub or
// a won pattern adds to the round.

#include <algorithm>

#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/progression/achievement_manager.h"
#include "game/round/bingo_game.h"
#include "game/social/buddy_challenge_manager.h"
#include "game/social/leaderboard_manager.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

using progression::AchievementManager;
using social::BuddyChallengeManager;
using social::ChallengeContext;
using social::LeaderboardManager;

namespace {
// Counts the round's bingos, the opponents' and the player's, and books what the player earns.
// After a ball, `checkBingos` schedules opponents' bingos on timers; these and the cards' own
// bingos meet in `countBingo`, which drops, holds back or counts each one. A counted bingo takes
// the next place and closes the gate `_bingoDelay` for a drawn pause, and the player's is also
// paid. Patterns, daubs and experience add to the same `_roundEarnings`.
void challenge(ChallengeContext::ChallengeTrait trait, int amount = 1) {
  if (auto* buddy = BuddyChallengeManager::instance()) buddy->tryCompleteChallenge(trait, amount);
}

void achievement(const char* trait, const data::LocationContext* room) {
  if (auto* achievements = AchievementManager::instance()) achievements->tryCompleteAchievement(trait, room);
}

/// The player's switch for the spoken count of bingos left, one of the device settings; it is
/// off until the player turns it on, and the settings are not held by the game yet.
bool countSoundOn() { return false; }

ChallengeContext::ChallengeTrait columnTrait(int number) {
  using T = ChallengeContext::ChallengeTrait;
  static const T columns[] = {T::DAUB_B, T::DAUB_I, T::DAUB_N, T::DAUB_G, T::DAUB_O};
  // Fifteen numbers to a column: 15 gives 14 / 15 = 0 (B), 16 gives 1 (I), 75 gives 74 / 15 = 4
  // (O). The clamp keeps an out-of-range number inside the table.
  int column = std::clamp((number - 1) / 15, 0, 4);
  return columns[column];
}
}  // namespace

// ---- Opponents' bingos ------------------------------------------------------------------

void BingoGame::checkBingos() {
  int k = RoundOdds::opponentBingosForCall(_bingoSettings, _currentCall);
  if (k >= 1) scheduleBingos(k);
}

void BingoGame::scheduleBingos(int amt) {
  for (int i = 0; i < amt; ++i) {
    int seconds = RoundOdds::drawScheduledBingoDelay();
    // Without a running timer the bingo would never come back to lower `_pendingBingos`, and a
    // wait for the count to reach 0 would never end.
    if (!later(static_cast<float>(seconds), [this] { onScheduledBingo(); }).isRunning()) continue;
    ++_pendingBingos;
  }
}

void BingoGame::onScheduledBingo() {
  // A held-back bingo tries again every second and stays pending meanwhile; counted and dropped
  // ones both leave the count.
  if (countBingo(false, -1) == BingoOutcome::HELD_BACK) {
    later(1.0f, [this] { onScheduledBingo(); });
    return;
  }
  --_pendingBingos;
  // When ball calling is waiting for the scheduled bingos, the last one to settle resumes it.
  if (_waitingForPendingBingos && _pendingBingos == 0) callNextBall();
}

void BingoGame::incrementBingos(bool self, int boardIndex) {
  // Only an opponent's bingo can be held back, so the retry can pass false and -1 without losing a
  // card index.
  if (countBingo(self, boardIndex) == BingoOutcome::HELD_BACK) later(1.0f, [this] { incrementBingos(false, -1); });
}

BingoGame::BingoOutcome BingoGame::countBingo(bool self, int boardIndex) {
  if (!shellInGame()) return BingoOutcome::DROPPED;
  // In sudden death the opponents' bingos are dropped for good, while the player's still count.
  // This test comes before the gate so that such a bingo isn't retried first.
  if (_suddenDeath && !self) return BingoOutcome::DROPPED;
  // The player's bingo passes both the gate and the pause, so it is counted at once.
  if (!self && (_bingoDelay || _paused)) return BingoOutcome::HELD_BACK;

  _bingoDelay = true;
  _bingosRemaining -= 1;
  _bingoPlace += 1;
  // A player's bingo in sudden death can take the count below 0, which would be no valid index
  // into the sounds.
  if (_bingosRemaining >= 0) {
    if (countSoundOn())
      ui::SoundManager::playSound(_countdownSounds.at(static_cast<std::size_t>(std::min(_bingosRemaining, 15))));
  }
  // Listeners get the place from 0, and hear of the bingo before its payment is booked.
  BingoIncrementedEvent.invoke(self, _bingoPlace - 1, boardIndex);
  if (self) payBingo(boardIndex);
  // Set after this bingo is handled: the one that takes the count from 1 to 0 is still counted,
  // and opponents are shut out from the next.
  if (_bingosRemaining <= 0) _suddenDeath = true;

  float pause = RoundOdds::drawBingoPause(_bingoSettings, _bingosRemaining);
  later(pause, [this] { _bingoDelay = false; });
  return BingoOutcome::COUNTED;
}

void BingoGame::payBingo(int /*boardIndex*/) {
  auto& profile = data::UserInfo::instance();
  _roundEarnings.bingos += 1;
  if (_startedWithValidLeaderboard) {
    if (auto* leaderboard = LeaderboardManager::instance())
      _roundEarnings.leaderboard_score_delta +=
          leaderboard->incrementScore(_betPerCard * leaderboard->math.pointsMultiplier);
  }
  platform::PreferenceStore::instance().setInt(LOSE_STREAK_KEY, 0);
  profile.collections.bingosWon += 1;
  // Stored from 0, as in the event: the first bingo of the round is place 0, whoever made it.
  _roundEarnings.places.push_back(_bingoPlace - 1);

  // Every place from the fourth on pays the fourth's coins: place 2 reads index 1, place 6 reads
  // min(6, 4) - 1 = 3. Without a room it pays none.
  int coins = _currentLocation ? _currentLocation->coinsForPlace(std::min(_bingoPlace, 4) - 1) : 0;
  _roundEarnings.coins += coins;
  profile.setCoins(profile.Coins() + coins);
  // Each counted line returns one card's bet in tickets, whatever its place.
  _roundEarnings.tickets += _betPerCard;
  profile.setTickets(profile.Tickets() + _betPerCard);
  notifyEarningsUpdated();

  const data::LocationContext* room = _currentLocation.get();
  // Places are shared with the opponents, so this needs one of the round's first three bingos, not
  // the player's first three.
  if (_bingoPlace <= 3) achievement("earlybingo", room);
  if (_freeDaubUsed) achievement("freedaub_win", room);
  if (_doubleDaubUsed) achievement("doubledaub_win", room);
  if (DaubUsed()) achievement("daub_win", room);
}

// ---- Patterns, daubs and experience -----------------------------------------------------

void BingoGame::incrementPatterns(BingoBoard::SpecialPatterns pattern) {
  _roundEarnings.patterns += 1;
  _roundEarnings.wonPatterns.push_back(static_cast<int>(pattern));
  challenge(ChallengeContext::ChallengeTrait::ANY_PATTERN);
  if (_startedWithValidLeaderboard) {
    if (auto* leaderboard = LeaderboardManager::instance())
      _roundEarnings.leaderboard_score_delta +=
          leaderboard->incrementScore(_betPerCard * leaderboard->math.pointsMultiplier);
  }
  notifyEarningsUpdated();
}

void BingoGame::notifyNumberWonEvent(int number) {
  saveProgress();
  challenge(ChallengeContext::ChallengeTrait::DAUB);
  challenge(columnTrait(number));
  NumberWonEvent.invoke(number);
}

void BingoGame::gainXp(std::optional<int> amount) {
  // No amount means an ordinary daub, paid at the room's rate; a given amount comes from an
  // experience square and also raises the special-square event below.
  int xp = amount ? *amount : (_currentLocation ? _currentLocation->xpPerDaub() : 0);
  int gained = data::UserInfo::instance().gainXp(xp, true);
  // Adds what the profile reports as gained, which need not equal the amount asked for.
  _roundEarnings.xp += gained;
  saveProgress();
  if (amount) SpecialSquareWonEvent.invoke(BingoSquare::SpecialSquareType::XP);
  notifyEarningsUpdated();
}

void BingoGame::selectNumberAllBoards(int number) {
  // All four cards exist in every round, so the loop stops at the number in play: with two cards,
  // only 0 and 1 are daubed.
  for (int i = 0; i < _numberOfCards && i < MAX_CARDS; ++i) board(i).selectNumber(number, true);
}

void BingoGame::saveProgress() { _roundEarnings.save(); }

}  // namespace com::ostrevan::round
