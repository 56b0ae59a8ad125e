/*
 * Draws reward amounts from the engine's generator and loads the tuning table over its defaults.
 * The upper bound passed to the generator is exclusive.
 */
#include "game/data/settings_context.h"

#include "engine/core/random.h"
#include "game/data/builtin_files.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::data {

int SettingsContext::chestCoinOdds() const { return engine::Random::range(200, 300); }

int SettingsContext::chestSecondaryCoinOdds() const { return engine::Random::range(50, 100); }

int SettingsContext::chestTicketOddsByLocation(const LocationContext& location) const {
  const auto& costs = location.cardTicketCosts();
  if (costs.empty() || costs[0] <= 0) return 0;
  // The added 1 makes the full cost reachable: a cost of 4 draws 1 to 4.
  return engine::Random::range(1, costs[0] + 1);
}

int SettingsContext::chestXpOddsByLocation(const LocationContext& location) const {
  const int xp = location.xpPerDaub();
  if (xp <= 0) return 0;
  // With 3 experience per daub this draws 30 to 59.
  return engine::Random::range(10 * xp, 20 * xp);
}

int SettingsContext::levelUpTickets() const { return levelUpTicketsSpecifiedLevel(UserInfo::instance().level); }

SettingsContext SettingsContext::loadBuiltIn() {
  SettingsContext settings;
  auto text = builtinFile("settings.json");
  // A missing file is not logged; the table returned still holds its member initialisers.
  if (!text) return settings;
  if (auto error = platform::json::readInto(settings, *text); !error.empty())
    ui::Utils::logError("Tuning table unreadable, defaults kept: ", error);
  return settings;
}

}  // namespace com::ostrevan::data
