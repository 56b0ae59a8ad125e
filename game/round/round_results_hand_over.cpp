/*
 * Settles a finished round in two steps: a side-effect-free decision, then its execution against
 * the profile, the saved progress and the shell. The earnings record is shared by both and changes
 * only when leaderboard points are taken back, which happens before a popup receives its copy.
 * Shell actions go through a set of replaceable callbacks, and the live set finds the running game
 * at the moment each one is called.
 */
#include "game/round/round_results_hand_over.h"

#include <algorithm>

#include "engine/core/tween.h"
#include "game/analytics/event_logger.h"
#include "game/data/user_info.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/main_game.h"
#include "game/social/leaderboard_manager.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

using Decision = RoundResultsHandOver::Decision;
using Destination = RoundResultsHandOver::Destination;

// Tests run from richest result to poorest. A record with earnings is never refunded, however few
// balls were called; the refund test matters only for the two later outcomes.
Decision RoundResultsHandOver::decide(const RoundEarningsContext& earnings, int ballsCalled,
                                      bool achievementIncremented) {
  const bool canRefund = refundable(ballsCalled, achievementIncremented);
  Decision d;
  if (!earnings.isEmpty()) {
    d.destination = Destination::ROUND_EARNINGS;
    d.clearEpicMemory = true;
    return d;
  }
  if (earnings.shouldShowAchievementsPopup()) {
    d.takeBackLeaderboard = canRefund;
    // A refundable round counts as having no points, since they are about to be taken back. With a
    // delta of 40, a 6-ball round without achievement progress goes to ACHIEVEMENTS with a refund,
    // while a 30-ball round goes to LEADERBOARD without one.
    const int delta = canRefund ? 0 : earnings.leaderboard_score_delta;
    if (delta <= 0) {
      d.destination = Destination::ACHIEVEMENTS;
      d.refund = canRefund;
      d.deleteGameInProgress = canRefund;
    } else {
      d.destination = Destination::LEADERBOARD;
    }
    d.clearEpicMemory = true;
    return d;
  }
  d.destination = Destination::MAIN_LOBBY;
  d.deleteGameInProgress = true;
  d.refund = canRefund;
  d.takeBackLeaderboard = canRefund;
  // A refunded round did not count, so the epic rolls it laid stay owed to the next one.
  d.clearEpicMemory = !canRefund;
  return d;
}

namespace {

// Returns bet times cards, so 3 cards at 5 tickets give back 15. Negative inputs count as 0, and
// the profile's card count never drops below 0.
void refundTickets(int cards, int betPerCard, const RoundResultsHandOver::Services& services) {
  auto& user = data::UserInfo::instance();
  const int refunded = std::max(0, betPerCard) * std::max(0, cards);
  user.collections.cardsPlayed = std::max(0, user.collections.cardsPlayed - std::max(0, cards));
  user.tickets += refunded;
  user.save(true);
  // The popup branch of `apply` does not look at `deleteGameInProgress`, so the saved round is
  // removed here; for that branch `decide` sets the flag exactly when it sets `refund`.
  platform::PreferenceStore::instance().deleteKey(RoundEarningsContext::PLAYER_PREF_KEY);
  if (services.logGameRefund) services.logGameRefund(refunded);
  if (services.scheduleRefundNotice) services.scheduleRefundNotice();
}

// The delta must be passed on before it is zeroed. Zeroing it also keeps a later reader of the
// record from counting the points again.
void takeBackLeaderboard(RoundEarningsContext& earnings, const RoundResultsHandOver::Services& services) {
  if (services.refundLeaderboardScore) services.refundLeaderboardScore(earnings.leaderboard_score_delta);
  earnings.leaderboard_score_delta = 0;
}

}  // namespace

// Runs the decision in a fixed order per destination and returns it, so the caller can see what
// was done. The record is modified in place, and the epic memory is handled last for all
// destinations.
Decision RoundResultsHandOver::apply(RoundEarningsContext& earnings, int ballsCalled, bool achievementIncremented,
                                     int cards, int betPerCard, int betIndex, const Services& services) {
  const Decision d = decide(earnings, ballsCalled, achievementIncremented);
  auto switchTo = [&](Destination where) {
    if (services.switchShellState) services.switchShellState(where);
  };
  switch (d.destination) {
    case Destination::ROUND_EARNINGS:
      switchTo(d.destination);
      if (services.openPopup) services.openPopup(d.destination, RoundEarningsContext(earnings));
      break;
    case Destination::ACHIEVEMENTS:
    case Destination::LEADERBOARD:
      // Must come before the popup opens: the copy made below then carries a delta of 0 instead of
      // points already taken back.
      if (d.takeBackLeaderboard) takeBackLeaderboard(earnings, services);
      // Card count and bet come from the record here, whereas the lobby branch uses the arguments.
      if (d.refund) refundTickets(earnings.cardsPlayed, earnings.betPerCard, services);
      switchTo(d.destination);
      if (services.openPopup) services.openPopup(d.destination, RoundEarningsContext(earnings));
      break;
    case Destination::MAIN_LOBBY:
      switchTo(d.destination);
      if (d.refund) {
        // Leaderboard after the tickets, as the refund notice reads them.
        auto& user = data::UserInfo::instance();
        const int refunded = std::max(0, betPerCard) * std::max(0, cards);
        user.collections.cardsPlayed = std::max(0, user.collections.cardsPlayed - std::max(0, cards));
        user.tickets += refunded;
        user.save(true);
        if (services.logGameRefund) services.logGameRefund(refunded);
        takeBackLeaderboard(earnings, services);
        if (services.scheduleRefundNotice) services.scheduleRefundNotice();
      }
      // Applies to rounds without a refund too: the lobby route opens no post-round popup that
      // could delete the key later.
      if (d.deleteGameInProgress) platform::PreferenceStore::instance().deleteKey(RoundEarningsContext::PLAYER_PREF_KEY);
      break;
  }
  // Cards count from 1 and bet indexes from 0, hence the different bounds. A pair outside the grid
  // is skipped, and the decision returned still has `clearEpicMemory` set.
  if (d.clearEpicMemory && services.clearEpicMemory && cards >= 1 && cards <= GamesGeneratedSaveContext::CARD_COUNTS &&
      betIndex >= 0 && betIndex < GamesGeneratedSaveContext::BET_LEVELS)
    services.clearEpicMemory(cards, betIndex);
  return d;
}

RoundResultsHandOver::Services RoundResultsHandOver::Services::live() {
  Services s;
  s.switchShellState = [](Destination where) {
    // Looked up on each call, so the services can be built before the game exists; without a game
    // the switch does nothing. Every destination but the lobby shares the one results state.
    if (auto* game = system::MainGame::instance())
      game->switchState(where == Destination::MAIN_LOBBY ? system::MainGame::GameState::MAIN_LOBBY
                                                         : system::MainGame::GameState::ROUND_RESULTS);
  };
  s.openPopup = [](Destination where, const RoundEarningsContext& copy) {
    auto& hooks = system::FeatureHooks::instance();
    // Stays false both when the destination's hook is not installed and when the hook itself
    // reports false, so either case takes the fallback below.
    bool opened = false;
    if (where == Destination::ROUND_EARNINGS && hooks.openRoundEarningsPopup)
      opened = hooks.openRoundEarningsPopup(copy);
    if (where == Destination::ACHIEVEMENTS && hooks.openAchievementsPopup) opened = hooks.openAchievementsPopup(copy);
    if (where == Destination::LEADERBOARD && hooks.openLeaderboardPopup)
      opened = hooks.openLeaderboardPopup(copy, nullptr);
    // Without a post-round popup to lead back, the results would hold the game for good: it
    // returns to the lobby, and the saved round stays for the next start to show.
    if (!opened)
      if (auto* game = system::MainGame::instance()) game->switchState(system::MainGame::GameState::MAIN_LOBBY);
  };
  s.refundLeaderboardScore = [](int points) {
    if (auto* board = social::LeaderboardManager::instance()) board->refundLeaderboardScore(points);
  };
  s.logGameRefund = [](int tickets) { analytics::EventLogger::instance().logGameRefund(tickets); };
  // The delay hangs on the game's object; when there is none to carry it, the message is shown at
  // once.
  s.scheduleRefundNotice = [] {
    auto* game = system::MainGame::instance();
    if (game && game->gameObject())
      engine::Tween::delayedCall(game->gameObject(), 0.5f, [] { system::InfoNotifPopup::showRefundMessage(); });
    else
      system::InfoNotifPopup::showRefundMessage();
  };
  // Passing `nullopt` in place of save data is what empties the pair's entry.
  s.clearEpicMemory = [](int cards, int betIndex) {
    if (auto* game = system::MainGame::instance()) game->setGameGeneratedSaveData(cards, betIndex, std::nullopt);
  };
  return s;
}

}  // namespace com::ostrevan::round
