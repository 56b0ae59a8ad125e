/*
 * Creates uniquely named temporary folders and deletes them on destruction.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/config/data_directory.h"

namespace testsupport {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  _path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps filesystem errors from throwing out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

TempDataDirectory::TempDataDirectory() : TempDir("bingo-data") { platform::DataDirectory::set(path()); }
// Runs before the base destructor deletes the folder.
TempDataDirectory::~TempDataDirectory() { platform::DataDirectory::reset(); }

}  // namespace testsupport
