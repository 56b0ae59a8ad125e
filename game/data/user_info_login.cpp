// The login finalisation: once per start-up, when the lobby first starts, the profile counts
// the login, reports it, migrates what earlier versions left behind, greets a player just
// given a VIP tier, saves, and starts the managers whose state lives in the profile.

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "game/analytics/event_logger.h"
#include "game/data/vip_manager.h"
#include "game/data/profile_services.h"
#include "game/shell/error.h"
#include "game/shell/ftux.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::data {

using com::ostrevan::ui::Utils;

namespace {
ProfileServices& services() { return ProfileServices::instance(); }
const char* boolText(bool b) { return b ? "True" : "False"; }

constexpr const char* kGold = "<font=\"Dimbo Regular SDF\" material=\"Dimbo Gold Gradient\">";
// Closes the size tag that each greeting opens with, then opens the colour and bold tags that
// finalizeLogin() closes after the tier line. The pieces must be changed together to keep the
// markup balanced.
const std::string kVipTail = std::string("</size>\n<color=#00FFFF><b>");

/// The shown text in upper case; the markup inside <...> stays as it is.
std::string upperText(std::string s) {
  // Tracks whether the loop is between < and >, so "<b>Gold</b>" becomes "<b>GOLD</b>". The cast
  // to unsigned char is needed because toupper is undefined for negative values.
  bool inTag = false;
  for (auto& c : s) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}
}  // namespace

// Runs once per profile, guarded by a saved flag. It leaves _showVIPWelcome and _convertedVIP for
// finalizeLogin() to choose the greeting, so it has to run before that. With no VIP points there
// is nothing to convert and _convertedVIP is not set.
void UserInfo::convertLegacyToVIP() {
  if (hasUserFlag(UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP)) return;
  _showVIPWelcome = true;
  if (vipPoints > 0) {
    checkVipTierUp(false);
    _convertedVIP = true;
  }
  addUserFlag(UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP);
}

void UserInfo::finalizeLogin() {
  // Set before any work, so a second call, even one made from within this one, does not count
  // another login.
  if (_loggedIn) return;
  _loggedIn = true;
  auto& prefs = ::platform::PreferenceStore::instance();

  setVersion(applicationVersionNumber());
  // Must come before the events below, which recognise a first session by a count of exactly 1.
  setLogins(logins + 1);
  if (logins == 1)
    analytics::AnalyticsManager::LogEvent("NewUser", {});
  analytics::AnalyticsManager::LogEvent("Login", {{"Version", std::to_string(version)},
                {"FirstSession", boolText(logins == 1)},
                {"Purchaser", boolText(purchases > 0)},
                {"Level", std::to_string(level)},
                {"Tickets", std::to_string(tickets)},
                {"Coins", std::to_string(coins)},
                {"Powerups", std::to_string(powerups)},
                {"Keys", std::to_string(unlocks)}});

  // -1 marks stamps not yet converted. If the converter is absent or returns nothing the mark
  // stays, so a later login can try again.
  if (stamps.x == -1) {
    std::string failure;
    std::optional<int> converted;
    if (auto& f = services().convertLegacyStampCollection) converted = f(failure);
    if (converted) stamps.x = *converted;
    else if (!failure.empty()) engine::Log::error("Error converting legacy stamps: {}", failure);
  }

  updateMaxCollect();

  auto& c = collections;
  std::size_t saved = c.avatars ? c.avatars->size() : 0;
  // A saved list shorter than the old unlocked list, say 3 against 5, is rebuilt from the old one;
  // an absent list counts as 0.
  if (saved < c.unlockedAvatars.size())
    c.avatars = Utils::toStringList(Utils::convertLegacyAvatarCollection(c.unlockedAvatars, {}));
  // gainAvatar() and save() work on the dictionary, so it has to match the list just settled.
  c.setAvatarDictionary(Utils::toContentDictionary(c.avatars.value_or(std::vector<std::string>{})));

  c.convertLegacyBoostTimers();
  UserLoggedInEvent.invoke();

  // restore() leaves this key when it finds no saved profile. The time moves into the profile
  // here, before the save below writes it.
  if (prefs.hasKey(LAST_RESET_KEY)) {
    c.lastReset = prefs.getString(LAST_RESET_KEY);
    prefs.deleteKey(LAST_RESET_KEY);
  }

  // A player at level 6 or above with no tutorial flags is treated as having finished it; level 5
  // is not.
  if (level > 5 && c.ftuxFlags == 0)
    system::Ftux::markAllComplete();

  if (_showVIPWelcome) {
    std::string opening;
    if (!_convertedVIP)
      opening = std::string("<size=80%>Start collecting <sprite name=\"vip_small\"> ") + kGold +
                "VIP POINTS</font> by leveling up and making purchases!" + kVipTail + "YOUR STARTING VIP TIER IS..";
    else if (purchases <= 0)
      opening = std::string("<size=80%>Your past gameplay has been converted into <sprite name=\"vip_small\"> ") + kGold +
                "VIP POINTS</font> !" + kVipTail + "YOUR NEW VIP TIER IS..";
    else
      opening = std::string("<size=80%>Your past purchases and gameplay have been converted into <sprite name=\"vip_small\"> ") +
                kGold + "VIP POINTS</font> !" + kVipTail + "YOUR NEW VIP TIER IS..";
    opening += std::string("</b></color>\n ") + kGold + " VIP </font>";
    std::string tierName = upperText(VipExtensions::toColorTaggedString(vipTier).value_or(""));
    std::string sprite = VipExtensions::toSpriteTaggedString(vipTier).value_or("");
    std::string body = opening + tierName + " " + sprite;
    // At BRONZE or below, neither the message nor the lobby button flag is set.
    if (vipTier > VIPTier::BRONZE) {
      // Copied so that the callback queues the tier shown in the message, even if the profile's
      // tier changes before it runs.
      VIPTier tier = vipTier;
      system::Error::showMessage(
          std::string("<color=white>") + kGold + "WELCOME TO VIP</font></color>", body, "AWESOME!", "",
          [tier](system::Error*) {
            if (auto& queue = ProfileServices::instance().queueVipTierUp) queue(tier);
          },
          nullptr, true, 1.0f);
      addUserFlag(UserFlags::SHOW_VIP_LOBBY_BUTTON_NOTIF);
    }
  }

  // Stores and uploads the results of the steps above before the managers start.
  save(true);

  // Each service is an optional hook, and one that is not set is skipped.
  if (auto& f = services().loadAchievements) f();
  if (auto& f = services().loadLeaderboards) f();
  if (auto& f = services().loadBuddyChallenge) f();
  if (auto& f = services().startPushMessages) f();
  analytics::EventLogger::instance().logCurrencyCheckpoint();

  // Ensures every profile owns backer 1. Once added it is found at later logins, so it is not
  // added twice.
  if (std::find(c.unlockedBackers.begin(), c.unlockedBackers.end(), 1) == c.unlockedBackers.end()) {
    c.unlockedBackers.push_back(1);
    save(false);
  }
}

}  // namespace com::ostrevan::data
