#pragma once
// The round's earnings summary (popup ROUND_EARNINGS) and the post-round popups after it, whose
// last one saves the profile, deletes the round's saved record and returns to the lobby. Until
// the summary and the chain are laid out, a round that asks for them goes straight to where
// the chain ends; what the round earned was already paid into the profile as it was won.

namespace com::ostrevan::round {
class RoundEarningsContext;
}

namespace com::ostrevan::progression {

class RoundEarningsPopup {
 public:
  /// True: the chain has taken over the way back to the lobby.
  static bool open(const round::RoundEarningsContext& earnings);
  /// The chain's last step: save (with an upload), delete "gameInProgress", back to the lobby.
  static void finishPostRoundChain();
};

}  // namespace com::ostrevan::progression
