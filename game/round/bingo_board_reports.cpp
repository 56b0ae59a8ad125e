/*
 * Passes a card's wins on to achievements, the buddy challenge, the event log and the user
 * profile. The achievement and buddy managers are looked up at each call and skipped when there is
 * no instance, so the other reports of that call still go out.
 */
#include "game/round/bingo_board_reports.h"

#include "game/analytics/event_logger.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/progression/achievement_manager.h"
#include "game/social/buddy_challenge_manager.h"

namespace com::ostrevan::round::reports {

using analytics::EventLogger;
using progression::AchievementManager;
using social::BuddyChallengeManager;
using Trait = social::ChallengeContext::ChallengeTrait;

namespace {
data::Location locationOf(const data::LocationContext* room) {
  // A round without a room is logged under NONE, so callers may pass null.
  return room ? room->location() : data::Location::NONE;
}

void challenge(Trait trait) {
  if (auto* buddy = BuddyChallengeManager::instance()) buddy->tryCompleteChallenge(trait, 1);
}
}  // namespace

void achievement(const std::string& trait, const data::LocationContext* room) {
  if (auto* achievements = AchievementManager::instance()) achievements->tryCompleteAchievement(trait, room);
}

void bingoLine(int winLine, int boardIndex, const data::LocationContext* room) {
  EventLogger::instance().logBingoLine(winLine, boardIndex, locationOf(room));
  challenge(Trait::BINGO);
  if (auto* achievements = AchievementManager::instance()) achievements->tryFullCompleteAchievement("bingo", room);
}

void linesWonOnCard(int linesWon, int boardIndex, const data::LocationContext* room) {
  auto& log = EventLogger::instance();
  // Each case adds only what that one line brings. A card reported with 1, then 2, then 3 gets the
  // card count, the double and the triple in turn, so a skipped count loses its reward. Other
  // counts add nothing.
  switch (linesWon) {
    case 1:
      data::UserInfo::instance().collections.cardsWon += 1;
      break;
    case 2:
      achievement("doublebingo", room);
      challenge(Trait::DOUBLE_BINGO);
      log.logDoubleBingo(boardIndex, locationOf(room));
      break;
    case 3:
      achievement("triplebingo", room);
      challenge(Trait::TRIPLE_BINGO);
      log.logTripleBingo(boardIndex, locationOf(room));
      break;
    case 4:
      achievement("doublebingo", room);
      challenge(Trait::DOUBLE_BINGO);
      log.logMegaBingo(boardIndex, locationOf(room));
      break;
    default:
      break;
  }
}

}  // namespace com::ostrevan::round::reports
