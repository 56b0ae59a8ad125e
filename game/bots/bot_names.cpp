/*
 * Loads the grouped bot names from a built-in JSON file and turns a flat name index into a group
 * and a position. Every lookup goes through table(), so the first one triggers the load.
 */
#include "game/bots/bot_names.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/data/builtin_files.h"

namespace com::ostrevan::bots {

namespace {
struct Table {
  std::vector<std::vector<std::string>> groups;
  std::vector<int> starts;  // name index of each group's first name
  int total = 0;
};

Table load() {
  Table t;
  auto text = com::ostrevan::data::builtinFile("bot_names.json");
  if (text) {
    // With exceptions turned off, malformed JSON yields a discarded value that is not an object,
    // so the table stays empty and at() finds no entry.
    auto j = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (j.is_object() && j.contains("groups") && j["groups"].is_array()) {
      for (const auto& g : j["groups"]) {
        std::vector<std::string> names;
        if (g.is_array())
          for (const auto& n : g)
            if (n.is_string()) names.push_back(n.get<std::string>());
        // A group that is not an array is still added, as an empty one, so later groups keep their
        // numbers.
        t.groups.push_back(std::move(names));
      }
    }
  }
  for (const auto& g : t.groups) {
    t.starts.push_back(t.total);
    t.total += static_cast<int>(g.size());
  }
  return t;
}

// Built whole on first use and never changed afterwards.
const Table& table() {
  static const Table t = load();
  return t;
}
}  // namespace

const std::vector<std::vector<std::string>>& BotNames::groups() { return table().groups; }
int BotNames::totalNames() { return table().total; }

BotNames::Entry BotNames::at(int nameIndex) {
  const Table& t = table();
  if (nameIndex < 0 || nameIndex >= t.total) return {};
  // Groups are few; a binary search over their starts finds the group.
  auto it = std::upper_bound(t.starts.begin(), t.starts.end(), nameIndex);
  // The last group starting at or before the index owns it. With sizes 3, 0 and 2 the starts are
  // 0, 3 and 3; index 3 gives group 2, position 0, passing over the empty group.
  int g = static_cast<int>(it - t.starts.begin()) - 1;
  int p = nameIndex - t.starts[static_cast<std::size_t>(g)];
  return {&t.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)], g, p};
}

bool BotNames::isGuestName(const std::string& name) { return name.find("Guest") != std::string::npos; }

}  // namespace com::ostrevan::bots
