#pragma once
// The stamp pieces one bingo round has won, one count per stamp rank (RED 1 to GOLD 8, kept at
// rank - 1), and the two flags of the stamp book's post-round work. Saved inside the round's
// earnings under "gameInProgress".

#include <vector>

namespace com::ostrevan::collectibles {

class StampEarningsContext {
 public:
  static constexpr int RANKS = 8;

  std::vector<int> _stamps = std::vector<int>(RANKS, 0);
  bool _pendingTurnIn = false;
  bool _pendingTicketCollect = false;

  template <class V>
  void fields(V& v) {
    v("_stamps", _stamps);
    v("_pendingTurnIn", _pendingTurnIn);
    v("_pendingTicketCollect", _pendingTicketCollect);
  }

  /// Adds pieces of a rank; a rank outside 1 to 8 (or past a shortened list) is refused with a
  /// log, so a bad stored rank never writes outside the counts. False when refused.
  bool addStamps(int rank, int amount);
  /// The count of a rank; 0 for a rank outside the list.
  int getStamps(int rank) const;
  int totalStamps() const;
  /// Every count to 0; the flags and the number of entries stay.
  void reset();

  bool operator==(const StampEarningsContext&) const = default;
};

}  // namespace com::ostrevan::collectibles
