/*
 * Counts a round's stamp pieces, with rank r at index r - 1.
 */
#include "game/collectibles/stamp_earnings_context.h"

#include <numeric>

#include "engine/core/log.h"

namespace com::ostrevan::collectibles {

bool StampEarningsContext::addStamps(int rank, int amount) {
  // Checked against the stored length rather than RANKS, because the list can be shorter than
  // eight.
  if (rank < 1 || rank > static_cast<int>(_stamps.size())) {
    engine::Log::error("Stamp pieces of rank {} cannot be counted; they are dropped.", rank);
    return false;
  }
  _stamps[static_cast<std::size_t>(rank - 1)] += amount;
  return true;
}

int StampEarningsContext::getStamps(int rank) const {
  if (rank < 1 || rank > static_cast<int>(_stamps.size())) return 0;
  return _stamps[static_cast<std::size_t>(rank - 1)];
}

int StampEarningsContext::totalStamps() const { return std::accumulate(_stamps.begin(), _stamps.end(), 0); }

void StampEarningsContext::reset() {
  // Zeroed in place: clearing the vector would make addStamps refuse every rank.
  for (int& count : _stamps) count = 0;
}

}  // namespace com::ostrevan::collectibles
