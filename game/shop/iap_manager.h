#pragma once
// The purchase manager: created once when the lobby starts, it holds a store purchase that
// arrived before the game was ready until the post-login chain can grant it. The product
// catalogue, the store and the purchase flow come with the shop.

#include <functional>
#include <optional>
#include <string>

namespace com::ostrevan::shop {

class IAPManager {
 public:
  /// Creates the manager once (later calls do nothing) and initialises it.
  static void create();
  /// None before `create`; the restart drops it.
  static IAPManager* instance();
  static void dropInstance();

  /// The product of a purchase the store delivered before the game was ready, if any.
  std::optional<std::string> pendingPurchaseRestore;
  /// Grants the pending purchase, confirms it and clears it; the callback runs when done.
  void processPendingPurchase(std::function<void()> onPurchaseRestoreComplete);
};

}  // namespace com::ostrevan::shop
