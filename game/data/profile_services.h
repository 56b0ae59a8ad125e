#pragma once
// What the profile asks of features that are not in the game yet: the managers whose state
// lives in the profile, the VIP tier-up popup, the legacy stamp count and the engine's frame
// rate. Each subsystem fills its slot when it starts; an empty slot does nothing, as a service
// that is not set up does.

#include <functional>
#include <optional>
#include <string>

#include "game/data/vip_tier.h"

namespace com::ostrevan::data {

struct ProfileServices {
  // ---- Managers started by the login finalisation ---------------------------------------
  std::function<void()> loadAchievements;
  std::function<void()> loadLeaderboards;
  std::function<void()> loadBuddyChallenge;
  std::function<void()> startPushMessages;

  // ---- Popups --------------------------------------------------------------------------
  /// VipTierUpPopup::queue for the tier reached.
  std::function<void(VIPTier tier)> queueVipTierUp;
  /// The engine's target frame rate (-1: the platform default).
  std::function<void(int framesPerSecond)> setTargetFrameRate;

  /// Where `sendEmail` writes to.
  std::string supportAddress = "support@ostrevan.com";

  // ---- Migrations ----------------------------------------------------------------------
  /// Completed legacy stamp collections; a failure is reported as none with its text.
  std::function<std::optional<int>(std::string& failure)> convertLegacyStampCollection;

  static ProfileServices& instance();
  /// Empties every slot (tests).
  static void reset();
};

}  // namespace com::ostrevan::data
