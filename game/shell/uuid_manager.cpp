/*
 * Publishes one component through a global pointer between awake() and onDestroy() and reads the
 * device identifier into it. init() allows a single attempt, whether or not it succeeds, so after
 * a failure only retry() reads again.
 */
#include "game/shell/uuid_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/shell/device_unique_identifier.h"

namespace com::ostrevan::system {

namespace {
UUIDManager* g_instance = nullptr;
}

UUIDManager* UUIDManager::instance() { return g_instance; }

void UUIDManager::awake() {
  g_instance = this;
  engine::dontDestroyOnLoad(gameObject());
}

void UUIDManager::onDestroy() {
  // An older instance destroyed late must not clear the pointer of a newer one that has already
  // taken its place.
  if (g_instance == this) g_instance = nullptr;
}

void UUIDManager::init() {
  if (_read) return;
  _read = true;
  initAndroid();
}

void UUIDManager::retry() {
  _read = false;
  init();
}

void UUIDManager::initAndroid() {
  auto id = DeviceUniqueIdentifier::read();
  if (!id) return;
  _device = *id;
  engine::Log::info("Using android id - {}", _device);
  _initialized = true;
}

void UUIDManager::set(const std::string&, const std::string&, bool) {}
std::string UUIDManager::get(const std::string&, const std::string&) { return {}; }
std::string UUIDManager::getOld(const std::string&, const std::string&) { return {}; }
void UUIDManager::remove(const std::string&) {}

}  // namespace com::ostrevan::system
