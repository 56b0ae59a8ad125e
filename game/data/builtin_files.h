#pragma once
// The game's built-in data files (catalogues and tables authored under data/ as JSON),
// compiled into the executable so that the game needs no files beside it to start.

#include <optional>
#include <string_view>
#include <vector>

namespace com::ostrevan::data {

struct BuiltinFile {
  std::string_view name;  // file name under data/, e.g. "rooms.json"
  std::string_view text;
};

/// Every built-in file, sorted by name.
const std::vector<BuiltinFile>& builtinFiles();

/// The text of one built-in file, or nothing when there is no such file.
inline std::optional<std::string_view> builtinFile(std::string_view name) {
  for (const auto& f : builtinFiles())
    if (f.name == name) return f.text;
  return std::nullopt;
}

}  // namespace com::ostrevan::data
