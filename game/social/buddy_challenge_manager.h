#pragma once
// The simulated buddy challenge: features report progress on its goals. While no challenge
// is running, a report counts nothing.

#include "game/social/challenge_context.h"

namespace com::ostrevan::social {

class BuddyChallengeManager {
 public:
  /// The manager of the lobby scene; none while it does not exist.
  static BuddyChallengeManager* instance();
  BuddyChallengeManager();
  ~BuddyChallengeManager();
  BuddyChallengeManager(const BuddyChallengeManager&) = delete;
  BuddyChallengeManager& operator=(const BuddyChallengeManager&) = delete;

  /// Adds `amount` to the player's points when the current challenge has this trait.
  void tryCompleteChallenge(ChallengeContext::ChallengeTrait trait, int amount);
};

}  // namespace com::ostrevan::social
