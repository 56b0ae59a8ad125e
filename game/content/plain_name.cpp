#include "game/content/plain_name.h"

#include <system_error>

#include "engine/core/log.h"
#include "platform/crypto/md5.h"

namespace com::ostrevan::content {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxNameBytes = 200;

bool plainChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

// Absolute and normal, following links for the part of the path that exists, so that a link
// inside the root that points elsewhere is seen for what it is.
fs::path settled(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  fs::path canon = fs::weakly_canonical(abs, ec);
  if (ec) return abs.lexically_normal();
  return canon;
}
}  // namespace

bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (!plainChar(c)) return false;
  return true;
}

bool liesInside(const fs::path& root, const fs::path& path) {
  const fs::path r = settled(root);
  const fs::path p = settled(path);
  if (r.empty() || p.empty()) return false;
  // Both are absolute and normal, so the relative path starts with ".." exactly when `path`
  // leaves the root; "." (or nothing) means it is the root itself.
  const fs::path rel = p.lexically_relative(r);
  if (rel.empty() || rel == ".") return false;
  const fs::path first = *rel.begin();
  return first != ".." && !first.empty();
}

std::optional<fs::path> resolveInside(const fs::path& root, std::string_view name, std::string_view what) {
  if (!isPlainName(name)) {
    engine::Log::warning("Refused {} name \"{}\": not a plain file name", what, name);
    return std::nullopt;
  }
  const fs::path candidate = root / fs::path(std::string(name));
  std::error_code ec;
  // A link in the folder is never ours (we write plain files), and one that points nowhere
  // yet would otherwise pass the check below and be followed later.
  if (fs::is_symlink(fs::symlink_status(candidate, ec))) {
    engine::Log::warning("Refused {} name \"{}\": it is a link", what, name);
    return std::nullopt;
  }
  fs::path joined = settled(candidate);
  if (!liesInside(root, joined)) {
    engine::Log::warning("Refused {} name \"{}\": it resolves outside {}", what, name, root.string());
    return std::nullopt;
  }
  return joined;
}

std::string fileNameForUrl(std::string_view url) { return "u" + platform::crypto::md5Hex(url); }

}  // namespace com::ostrevan::content
