/*
 * Keeps one process-wide ProfileServices in a function-local static, built on first use; reset
 * assigns over that same object.
 */
#include "game/data/profile_services.h"

namespace com::ostrevan::data {

namespace {
ProfileServices& storage() {
  static ProfileServices services;
  return services;
}
}  // namespace

ProfileServices& ProfileServices::instance() { return storage(); }

void ProfileServices::reset() { storage() = ProfileServices{}; }

}  // namespace com::ostrevan::data
