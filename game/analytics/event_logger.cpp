/*
 * Turns game happenings into tagged entries with a readable sentence and text values, appended in
 * call order to a list in memory. The log methods format their arguments and hand the entry to
 * add(), which drops it while the log is not initialised; the cache-clear entry goes straight to
 * the list. One instance is shared through instance() and created on first use. Some entries also
 * read the current balances from the user's data at the moment of the call.
 */
#include "game/analytics/event_logger.h"

#include <memory>

#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::analytics {

namespace {
std::unique_ptr<EventLogger>& slot() {
  static std::unique_ptr<EventLogger> s;
  return s;
}
}  // namespace

// The reference is good only until reset(), so callers should fetch it anew instead of keeping it.
EventLogger& EventLogger::instance() {
  if (!slot()) slot() = std::make_unique<EventLogger>();
  return *slot();
}

// The next instance starts initialised, so an earlier setInitialized(false) does not carry over.
void EventLogger::reset() { slot().reset(); }

// Entries that arrive while uninitialised are lost, not held back for later.
void EventLogger::add(Entry entry) {
  if (!_initialized) return;
  _entries.push_back(std::move(entry));
}

namespace {
// Replaces a single occurrence and returns the text unchanged when the placeholder is absent.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

void EventLogger::logCacheClear() {
  // Pushes directly instead of calling add(), which is what lets it through before initialisation.
  _entries.push_back({"cache_clear", "NO LOCAL SAVE FOUND: USER CLEARED CACHE or RE-INSTALLED", {}});
}

void EventLogger::logVipTierUp(data::VIPTier newTier) {
  // A tier without a name leaves the sentence ending in nothing, but the numeric tier value is
  // still recorded.
  add({"tier_up", "User reached VIP tier " + data::VipExtensions::toString(newTier).value_or(""),
       {{"tier", std::to_string(static_cast<int>(newTier))},
        {"vip_points", std::to_string(data::UserInfo::instance().vipPoints)}}});
}

void EventLogger::logVipPointsGained(int amountGained) {
  add({"gained_vip_points", "User gained VIP points", {{"amount", std::to_string(amountGained)}}});
}

void EventLogger::logLevelChain(int newLevel, int startLevel) {
  // The start level fills {0} and the new level {1}, the reverse of the parameter order:
  // logLevelChain(7, 4) reads "from 4 to 7".
  std::string text = replaceFirst("User had a chain of levels from {0} to {1}", "{0}", std::to_string(startLevel));
  add({"level_up_chain", replaceFirst(text, "{1}", std::to_string(newLevel)),
       {{"new_level", std::to_string(newLevel)}, {"start_level", std::to_string(startLevel)}}});
}

void EventLogger::logTicketCollect(int tickets, int collectIncreases) {
  add({"hourly_ticket_collect",
       replaceFirst("User collected {0} tickets from the hourly collect!", "{0}", std::to_string(tickets)),
       {{"tickets", std::to_string(tickets)}, {"collect_increases", std::to_string(collectIncreases)}}});
}

void EventLogger::logGainedAvatar(int index) {
  add({"avatar_gained", "User gained Avatar #" + std::to_string(index), {{"index", std::to_string(index)}}});
}

void EventLogger::logGainedDaubber(int index) {
  add({"daub_gained", "User gained Daub #" + std::to_string(index), {{"index", std::to_string(index)}}});
}

void EventLogger::logGainedBacker(int index) {
  add({"backer_gained", "User gained Backer #" + std::to_string(index), {{"index", std::to_string(index)}}});
}

// Records balances as they stand now, so call it after any rewards or payments have been applied.
// The "keys" value is taken from the unlocks field.
void EventLogger::logCurrencyCheckpoint() {
  auto& u = data::UserInfo::instance();
  add({"checkpoint", "Checkpoint from logging in or returning to lobby after game/roundresults.",
       {{"tickets", std::to_string(u.tickets)},
        {"coins", std::to_string(u.coins)},
        {"powerups", std::to_string(u.powerups)},
        {"keys", std::to_string(u.unlocks)}}});
}

// Like logVipTierUp, it writes the tier's name into the sentence and its number into the values.
void EventLogger::logVipTierReset(data::VIPTier tierAfterReset) {
  add({"vip_tier_reset",
       "User vip tier reset to " + data::VipExtensions::toString(tierAfterReset).value_or(""),
       {{"tier", std::to_string(static_cast<int>(tierAfterReset))}}});
}

// Both hashes are stored as given; the comparison has already been made by the caller.
void EventLogger::logDownloadVerificationFailed(const std::string& fileURL, const std::string& headerMD5,
                                                const std::string& fileMD5) {
  add({"download_verification_fail",
       "Error: File failed MD5 hash verification. Skipped saving to cache so they can try again later..",
       {{"url", fileURL}, {"headerMD5", headerMD5}, {"fileMD5", fileMD5}}});
}

void EventLogger::logUserProfileJSONError(const std::string& serverProfile) {
  add({"checkpoint", "!!JSON error encountered in the User Profile sent from the server!!",
       {{"serverProfile", serverProfile}}});
}

namespace {
std::string roomName(data::Location location) { return data::LocationContextExtensions::toString(location); }
// Boards count from 0 in code and from 1 in the text, so board 0 reads as card "1".
std::string cardNumber(int board) { return std::to_string(board + 1); }
}  // namespace

void EventLogger::logStartingRound(data::Location location, int betPerCard, int cardsPlayed, bool maxBoost) {
  // The sentence shows the cost as a positive number while the "tickets" value holds the change in
  // balance: 5 per card on 4 cards reads "Paid 20" and stores "-20".
  int paid = betPerCard * cardsPlayed;
  add({"round_starting",
       "Paid " + std::to_string(paid) + " tickets to play a round in " + roomName(location),
       {{"betPerCard", std::to_string(betPerCard)},
        {"cardsPlayed", std::to_string(cardsPlayed)},
        {"maxBoost", maxBoost ? "true" : "false"},
        {"tickets", std::to_string(-paid)}}});
}

void EventLogger::logLocationDownload(data::Location location) {
  add({"location_download", "User downloaded " + roomName(location), {{"location", roomName(location)}}});
}

void EventLogger::logBingoLine(int winLine, int board, data::Location location) {
  // The position in this array is the line value, so the order must follow the card's numbering: 1
  // is CORNERS, 7 is VERTICAL_1 and 14 is INSTA.
  static const char* const names[] = {"NONE",         "CORNERS",      "HORIZONTAL_1", "HORIZONTAL_2",
                                      "HORIZONTAL_3", "HORIZONTAL_4", "HORIZONTAL_5", "VERTICAL_1",
                                      "VERTICAL_2",   "VERTICAL_3",   "VERTICAL_4",   "VERTICAL_5",
                                      "DIAGONAL_1",   "DIAGONAL_2",   "INSTA"};
  // Values outside 0 to 14 are written as plain numbers, which keeps the array access in range.
  std::string line = winLine >= 0 && winLine <= 14 ? names[winLine] : std::to_string(winLine);
  // The values stay empty here, as they do for the double, triple and mega entries; line, board
  // and room appear only in the sentence.
  add({"bingo_line", "User won a " + line + " BINGO on board " + cardNumber(board) + " in " + roomName(location), {}});
}

void EventLogger::logDoubleBingo(int board, data::Location location) {
  add({"double_bingo", "User got a DOUBLE BINGO on board " + cardNumber(board) + " in " + roomName(location), {}});
}

void EventLogger::logTripleBingo(int board, data::Location location) {
  add({"triple_bingo", "User got a TRIPLE BINGO on board " + cardNumber(board) + " in " + roomName(location), {}});
}

void EventLogger::logMegaBingo(int board, data::Location location) {
  add({"mega_bingo", "User got a MEGA BINGO on board " + cardNumber(board) + " in " + roomName(location), {}});
}

void EventLogger::logViewUIScreen(const std::string& screenId) {
  add({"view_ui_screen", "User viewed the " + screenId + " screen!", {}});
}

void EventLogger::logAppFocus(bool focused) {
  // The std::string wrapper is needed because two character pointers cannot be joined with +.
  add({"focus", std::string("User app ") + (focused ? "gained" : "lost") + " focus", {}});
}

void EventLogger::logGameRefund(int refundedTickets) {
  add({"game_refund",
       "User was REFUNDED " + std::to_string(refundedTickets) + " " + ui::Utils::pluralize("ticket", refundedTickets) +
           " for not daubbing anything and quitting.",
       {{"tickets", std::to_string(data::UserInfo::instance().tickets)},
        {"delta_tickets", std::to_string(refundedTickets)}}});
}

void EventLogger::logSendSupportMessage(bool sentSuccessfully) {
  add({"support_message", "User sent a support message!", {{"success", sentSuccessfully ? "true" : "false"}}});
}

void EventLogger::logAbandonGame() { add({"abandon_game", "User abandoned the round.", {}}); }

}  // namespace com::ostrevan::analytics
