#pragma once
// The game's own event log: tagged entries with a description and values, queued and uploaded to
// the game server in batches. Until the upload arrives, entries are kept in memory, where tests
// read them.

#include <string>
#include <utility>
#include <vector>

#include "game/data/location.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::analytics {

class EventLogger {
 public:
  struct Entry {
    std::string tag;
    std::string description;
    std::vector<std::pair<std::string, std::string>> values;
  };

  static EventLogger& instance();
  /// Drops the instance (and its entries); the next use starts a new one.
  static void reset();

  bool initialized() const { return _initialized; }
  void setInitialized(bool on) { _initialized = on; }
  const std::vector<Entry>& entries() const { return _entries; }

  /// Recorded even before the log is initialised.
  void logCacheClear();
  void logVipTierUp(data::VIPTier newTier);
  void logVipPointsGained(int amountGained);
  void logVipTierReset(data::VIPTier tierAfterReset);
  void logLevelChain(int newLevel, int startLevel);
  void logTicketCollect(int tickets, int collectIncreases);
  void logGainedAvatar(int index);
  void logGainedDaubber(int index);
  void logGainedBacker(int index);
  void logCurrencyCheckpoint();
  void logDownloadVerificationFailed(const std::string& fileURL, const std::string& headerMD5,
                                     const std::string& fileMD5);
  void logUserProfileJSONError(const std::string& serverProfile);
  void logViewUIScreen(const std::string& screenId);
  void logAppFocus(bool focused);

  /// A room's package finished downloading from the card select.
  void logLocationDownload(data::Location location);

  // The round's entries. `winLine` is the card's line value, `board` the card's index.
  void logStartingRound(data::Location location, int betPerCard, int cardsPlayed, bool maxBoost);
  void logBingoLine(int winLine, int board, data::Location location);
  void logDoubleBingo(int board, data::Location location);
  void logTripleBingo(int board, data::Location location);
  void logMegaBingo(int board, data::Location location);
  /// A round that ended too early to count gave its tickets back.
  void logGameRefund(int refundedTickets);
  void logSendSupportMessage(bool sentSuccessfully);
  void logAbandonGame();

 private:
  void add(Entry entry);
  bool _initialized = true;
  std::vector<Entry> _entries;
};

}  // namespace com::ostrevan::analytics
