#pragma once
// Where everything the game writes lives: the preference store, the file cache, links.log and
// the stand-ins' files. Start-up sets it to the folder the command line prepared; tests point
// it at a temporary folder.

#include <filesystem>
#include <string_view>

namespace platform {

class DataDirectory {
 public:
  /// The data directory; empty until start-up (or a test) sets it.
  static const std::filesystem::path& path();
  /// Sets the data directory and creates it when missing. False (and the path stays unset)
  /// when it cannot be created or is not a directory.
  static bool set(const std::filesystem::path& dir);
  static void reset();
  static bool isSet() { return !path().empty(); }
  /// A file directly inside the data directory (`name` is one of our own fixed names).
  static std::filesystem::path file(std::string_view name);
  /// True when `p`, made absolute and normalised, lies inside the data directory.
  static bool contains(const std::filesystem::path& p);
};

}  // namespace platform
