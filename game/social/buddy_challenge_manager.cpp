/*
 * Makes the most recently constructed manager reachable through a global pointer, which callers
 * must test for null.
 */
#include "game/social/buddy_challenge_manager.h"

namespace com::ostrevan::social {

namespace {
BuddyChallengeManager* g_instance = nullptr;
}

BuddyChallengeManager* BuddyChallengeManager::instance() { return g_instance; }
BuddyChallengeManager::BuddyChallengeManager() { g_instance = this; }
BuddyChallengeManager::~BuddyChallengeManager() {
  // An older manager destroyed late leaves a newer one's pointer in place.
  if (g_instance == this) g_instance = nullptr;
}

void BuddyChallengeManager::tryCompleteChallenge(ChallengeContext::ChallengeTrait /*trait*/, int /*amount*/) {}

}  // namespace com::ostrevan::social
