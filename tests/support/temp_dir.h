#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it when
// the object goes. Tests that write files (the data directory, stores, downloads) use one.

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "bingo-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

/// Sets the data directory to a fresh temporary folder for the object's lifetime.
class TempDataDirectory : public TempDir {
 public:
  TempDataDirectory();
  ~TempDataDirectory();
};

}  // namespace testsupport
