/*
 * Owns the single purchase manager and connects it to the shell through feature hooks, so the
 * shell can create it, query it and drop it without including this class. The hooks are installed
 * during static initialisation and look the manager up at each call, since it may not exist yet or
 * may have been dropped.
 */
#include "game/shop/iap_manager.h"

#include <memory>

#include "game/shell/feature_hooks.h"

namespace com::ostrevan::shop {

namespace {
std::unique_ptr<IAPManager>& slot() {
  static std::unique_ptr<IAPManager> s;
  return s;
}

const bool kShellHooks = [] {
  auto& hooks = system::FeatureHooks::instance();
  hooks.createPurchaseManager = [] { IAPManager::create(); };
  hooks.hasPendingPurchaseRestore = [] {
    IAPManager* manager = IAPManager::instance();
    return manager && manager->pendingPurchaseRestore.has_value();
  };
  // Without a manager the callback still runs, otherwise a caller waiting for it would never go
  // on.
  hooks.processPendingPurchase = [](system::FeatureHooks::Done done) {
    if (IAPManager* manager = IAPManager::instance())
      manager->processPendingPurchase(std::move(done));
    else if (done)
      done();
  };
  hooks.restartTeardown.push_back([] { IAPManager::dropInstance(); });
  return true;
}();
}  // namespace

void IAPManager::create() {
  if (!slot()) slot() = std::make_unique<IAPManager>();
}

IAPManager* IAPManager::instance() { return slot().get(); }
void IAPManager::dropInstance() { slot().reset(); }

void IAPManager::processPendingPurchase(std::function<void()> onPurchaseRestoreComplete) {
  // No store is connected yet, so nothing can be granted; the pending entry is settled.
  pendingPurchaseRestore.reset();
  if (onPurchaseRestoreComplete) onPurchaseRestoreComplete();
}

}  // namespace com::ostrevan::shop
