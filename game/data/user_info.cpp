#include "game/data/user_info.h"

#include <cctype>

#include "platform/prefs/preference_store.h"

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

float UserInfo::winRatio() const {
  return static_cast<float>(collections.bingosWon) / static_cast<float>(collections.cardsPlayed);
}

bool UserInfo::hasRecentlyPurchasedKey(const std::string& key) const {
  auto& prefs = platform::PreferenceStore::instance();
  if (!prefs.hasKey(key)) return false;
  std::string text = prefs.getString(key);
  if (text.size() < 5) return false;
  auto two = [&](std::size_t at) {
    if (!std::isdigit(static_cast<unsigned char>(text[at])) || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
      return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  int month = two(0), day = two(3);
  if (month < 0 || day < 0) return false;
  engine::DateTime now = engine::DateTime::now();
  return month == now.month() && now.day() - day < 4;
}

int UserInfo::gainXp(int amount, bool /*allowMultiplier*/) {
  experience += amount;
  return amount;
}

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
