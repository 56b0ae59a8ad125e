/*
 * Creates the process's one hook table on the first call.
 */
#include "game/shell/feature_hooks.h"

namespace com::ostrevan::system {

FeatureHooks& FeatureHooks::instance() {
  static FeatureHooks hooks;
  return hooks;
}

}  // namespace com::ostrevan::system
