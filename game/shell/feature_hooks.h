#pragma once
// What the shell asks of the feature subsystems (round, progression, collectibles, shop, live
// events, social, analytics). The shell never includes a feature's header: each feature fills
// in its hooks when it starts (call down, signal up), and an empty hook means the neutral
// answer: no purchase pending, no live events, nothing to log, no popup to open.
//
// Every popup-opening hook returns false when it opened nothing, so that a step waiting for
// the popup's close can move on by itself.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace com::ostrevan::server {
class EventMessageResponse;
}
namespace com::ostrevan::round {
class RoundEarningsContext;
}
namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::system {

struct FeatureHooks {
  using Done = std::function<void()>;
  using Earnings = com::ostrevan::round::RoundEarningsContext;

  // ---- Shop: the purchase manager -----------------------------------------------------
  std::function<void()> createPurchaseManager;
  /// A store purchase that arrived before the game was ready.
  std::function<bool()> hasPendingPurchaseRestore;
  std::function<void(Done)> processPendingPurchase;

  // ---- Live events --------------------------------------------------------------------
  /// The login's event step: stores the server's events and merges them into the live table;
  /// without a reply (the request failed) the saved events are merged as they are.
  std::function<void(const com::ostrevan::server::EventMessageResponse* reply)> mergeLiveEvents;
  std::function<void()> resetExpiredProgress;
  /// Opens the promotion popup with the carousel events; false when there are none.
  std::function<bool(Done onClose)> openPromoPopup;

  // ---- Social -------------------------------------------------------------------------
  std::function<void()> refreshMailbox;
  std::function<bool(const Earnings&, Done onClose)> openLeaderboardPopup;

  // ---- Progression --------------------------------------------------------------------
  std::function<bool(const Earnings&)> openAchievementsPopup;
  std::function<bool(const Earnings&)> openRoundEarningsPopup;
  /// Lifts the full-screen normal/VIP transition (1.5 s); nothing when none is shown.
  std::function<void()> hideVipTransition;
  /// Shows the full-screen VIP transition; `onCovered` runs once it covers the screen.
  std::function<void(Done onCovered)> showVipTransition;

  // ---- Collectibles -------------------------------------------------------------------
  std::function<bool()> hasNewUnlockedAvatar;
  std::function<bool()> hasNewUnlockedDaub;

  // ---- Round --------------------------------------------------------------------------
  /// The round controller's object, or nullptr when no round exists.
  std::function<engine::GameObject*()> roundControllerObject;
  /// A round controller exists and its round is over (GAME_OVER).
  std::function<bool()> roundIsOver;
  /// Deactivates the round controller (before its object is destroyed).
  std::function<void()> deactivateRound;
  /// The player gives the round up from the settings: logged, and the round goes to GAME_OVER.
  std::function<void()> abandonRound;
  std::function<void(bool)> showVipRoundBackground;
  /// Opens the waiting room; `onReady` runs when the round can start.
  std::function<void(Done onReady)> openWaitingRoom;
  std::function<void(const com::ostrevan::data::LocationContext&, int cards, int betPerCard, bool maxBet)> initRound;
  /// Opens the card selection for a room tapped in the lobby; `onLocationDownloadComplete`
  /// redraws the tile once a room that needed a download has it.
  std::function<void(std::shared_ptr<com::ostrevan::data::LocationContext>, Done onLocationDownloadComplete)>
      openCardSelect;

  // ---- Analytics ----------------------------------------------------------------------
  std::function<void(const std::string&, const std::map<std::string, std::string>&)> logEvent;
  std::function<void(const std::string& screen)> logViewUIScreen;
  std::function<void(bool focused)> logAppFocus;
  std::function<void()> handleDeepLinkAction;
  /// After the version step: the experiment manager takes the download record's experiments.
  std::function<void()> takeExperimentsFromDownloads;
  /// The tracking-permission prompt and status (never needed on this platform).
  std::function<bool(Done onClose)> openTrackingPrompt;
  std::function<void()> syncTrackingStatus;

  // ---- Restart ------------------------------------------------------------------------
  /// Run by the restart's tear-down: each drops the feature's process-wide instances and
  /// destroys its objects that survive scene loads.
  std::vector<std::function<void()>> restartTeardown;

  static FeatureHooks& instance();
};

}  // namespace com::ostrevan::system
