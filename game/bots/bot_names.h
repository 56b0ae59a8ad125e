#pragma once
// The display names of the simulated opponents: 185 groups, one per built-in avatar, laid end
// to end so that a bot is identified by its name index. Saved leaderboards hold name indices,
// so the order and the size of every group are part of what saved data means and never change.

#include <string>
#include <vector>

namespace com::ostrevan::bots {

class BotNames {
 public:
  /// Groups of the table; group g holds the names of bots that wear built-in avatar g.
  static const std::vector<std::vector<std::string>>& groups();
  /// The number of names in all groups (7,027).
  static int totalNames();

  struct Entry {
    const std::string* name = nullptr;  // null when the index names no entry
    int group = 0;
    int position = 0;
  };
  /// Resolves a flat name index; an index below 0 or past the last name gives no entry.
  static Entry at(int nameIndex);

  /// A name counts as a guest name when it contains "Guest" (case-sensitive).
  static bool isGuestName(const std::string& name);
};

}  // namespace com::ostrevan::bots
