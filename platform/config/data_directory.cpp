#include "platform/config/data_directory.h"

#include <system_error>

namespace platform {

namespace {
std::filesystem::path& slot() {
  static std::filesystem::path p;
  return p;
}

std::filesystem::path normalised(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  if (ec) abs = p;
  // weakly_canonical resolves symbolic links of the parts that exist, so a link inside the
  // folder cannot point a path outside it unnoticed.
  std::filesystem::path canon = std::filesystem::weakly_canonical(abs, ec);
  return (ec ? abs : canon).lexically_normal();
}
}  // namespace

const std::filesystem::path& DataDirectory::path() { return slot(); }

bool DataDirectory::set(const std::filesystem::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return false;
  slot() = normalised(dir);
  return true;
}

void DataDirectory::reset() { slot().clear(); }

std::filesystem::path DataDirectory::file(std::string_view name) { return slot() / std::filesystem::path(name); }

bool DataDirectory::contains(const std::filesystem::path& p) {
  if (slot().empty()) return false;
  const std::filesystem::path target = normalised(p);
  auto base = slot().begin(), baseEnd = slot().end();
  auto it = target.begin(), end = target.end();
  for (; base != baseEnd; ++base, ++it) {
    if (base->empty()) continue;  // a trailing separator
    if (it == end || *it != *base) return false;
  }
  return it != end;  // strictly inside, not the folder itself
}

}  // namespace platform
