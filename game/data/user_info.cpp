#include "game/data/user_info.h"

#include "engine/core/random.h"
#include "game/shell/uuid_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::data {

namespace {
std::unique_ptr<UserInfo>& slot() {
  static std::unique_ptr<UserInfo> s;
  return s;
}
}  // namespace

UserInfo& UserInfo::instance() {
  if (!slot()) slot() = std::make_unique<UserInfo>();
  return *slot();
}

void UserInfo::setInstance(std::unique_ptr<UserInfo> profile) { slot() = std::move(profile); }

const std::string& UserInfo::Name() {
  if (username.empty()) username = "Guest" + std::to_string(engine::Random::range(100, 5000));
  return username;
}

std::vector<std::string>& UserInfo::Tags() {
  if (!_tagsSplit) {
    _tagsSplit = true;
    std::size_t start = 0;
    while (!tags.empty() && start <= tags.size()) {
      std::size_t comma = tags.find(',', start);
      if (comma == std::string::npos) comma = tags.size();
      _tags.push_back(tags.substr(start, comma - start));
      start = comma + 1;
    }
  }
  return _tags;
}

engine::DateTime UserInfo::vipResetDateTime() { return ui::Utils::FromUnixTimeMilliseconds(vipReset, true); }

void UserInfo::save(bool) { ++_saveCalls; }

std::string UserInfo::Device() const {
  auto* uuid = system::UUIDManager::instance();
  return uuid ? uuid->device() : std::string();
}

void UserInfo::restore(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

void UserInfo::finalizeLogin() {
  if (_loggedIn) return;
  _loggedIn = true;
  ++logins;
  save(true);
}

}  // namespace com::ostrevan::data
