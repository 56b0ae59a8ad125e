/*
 * Keeps a grid of optional records in memory and moves it to and from a single preference string.
 * Changes made through setData stay in memory until save writes the whole grid, and load replaces
 * the grid only when the stored text reads completely. Both accessors pass through inRange first,
 * because card counts start at 1 while bet indexes start at 0.
 */
#include "game/round/games_generated_save_context.h"

#include "game/ui/utils.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::round {

using platform::json::Json;

bool GamesGeneratedSaveContext::inRange(int cards_, int bet_) {
  return cards_ >= 1 && cards_ <= CARD_COUNTS && bet_ >= 0 && bet_ < BET_LEVELS;
}

void GamesGeneratedSaveContext::setData(int cards_, int bet_, std::optional<GameGeneratedSaveContext> save_) {
  if (!inRange(cards_, bet_)) {
    ui::Utils::log("GamesGeneratedSaveContext: no entry for " + std::to_string(cards_) + " cards at bet index " +
                   std::to_string(bet_));
    return;
  }
  // Card count 1 lives in row 0, so 4 cards at bet index 3 land in _data[3][3].
  _data[static_cast<std::size_t>(cards_ - 1)][static_cast<std::size_t>(bet_)] = save_;
}

std::optional<GameGeneratedSaveContext> GamesGeneratedSaveContext::getData(int cards_, int bet_) const {
  if (!inRange(cards_, bet_)) return std::nullopt;
  return _data[static_cast<std::size_t>(cards_ - 1)][static_cast<std::size_t>(bet_)];
}

std::string GamesGeneratedSaveContext::toJson() const {
  Json grid = Json::array();
  for (const auto& row : _data) {
    Json r = Json::array();
    for (const auto& entry : row)
      r.push_back(entry ? Json{{"eS", entry->eS}, {"eC", entry->eC}} : Json(nullptr));
    grid.push_back(std::move(r));
  }
  return Json{{"_data", std::move(grid)}}.dump();
}

bool GamesGeneratedSaveContext::readJson(const std::string& text) {
  std::string error;
  auto parsed = platform::json::parse(text, &error);
  if (!parsed || !parsed->is_object()) return false;
  auto it = parsed->find("_data");
  if (it == parsed->end()) return true;  // nothing stored: the grid stays
  const Json& grid = *it;
  if (!grid.is_array() || grid.size() != CARD_COUNTS) return false;
  // Entries are gathered in a separate grid, so a bad one halfway through leaves _data untouched.
  // A null entry stays empty here and so clears whatever memory held for that pairing.
  decltype(_data) read{};
  for (std::size_t c = 0; c < CARD_COUNTS; ++c) {
    const Json& row = grid[c];
    if (!row.is_array() || row.size() != BET_LEVELS) return false;
    for (std::size_t b = 0; b < BET_LEVELS; ++b) {
      const Json& entry = row[b];
      if (entry.is_null()) continue;
      if (!entry.is_object()) return false;
      auto s = entry.find("eS");
      auto e = entry.find("eC");
      // A record needs both numbers as integers; one missing or fractional value rejects the whole
      // text, not just this entry.
      if (s == entry.end() || e == entry.end() || !s->is_number_integer() || !e->is_number_integer()) return false;
      read[c][b] = GameGeneratedSaveContext(s->get<int>(), e->get<int>());
    }
  }
  _data = read;
  return true;
}

void GamesGeneratedSaveContext::load() {
  auto& prefs = platform::PreferenceStore::instance();
  if (!prefs.hasKey(PLAYER_PREF_KEY)) return;
  if (!readJson(prefs.getString(PLAYER_PREF_KEY)))
    ui::Utils::log("GamesGeneratedSaveContext: the stored memory does not read; keeping the empty grid");
}

void GamesGeneratedSaveContext::save() const {
  platform::PreferenceStore::instance().setString(PLAYER_PREF_KEY, toJson());
}

}  // namespace com::ostrevan::round
