#pragma once
// Names that arrive from outside (the content manifest, the inside of a package) become file
// names only when they are plain: letters, digits, space, "_", "-" and "."; no separator, no
// "..", no leading "." (so no hidden files and no way up the tree). Every path built from such a
// name is resolved again and checked to lie inside its root, so a name that slips past the rule
// (a symbolic link inside the folder, say) still cannot reach outside.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace com::ostrevan::content {

/// Whether `name` may be used as the name of a file of ours (see above). Empty names, and names
/// longer than 200 bytes (longer than some file systems allow), are not plain.
bool isPlainName(std::string_view name);

/// `root` joined with `name`, made absolute and normal, when `name` is plain and the result lies
/// strictly inside `root`; none otherwise (the refusal is logged with `what` saying whose name
/// it was, e.g. "room").
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root, std::string_view name,
                                                   std::string_view what = "file");

/// Whether `path`, made absolute and normal, lies strictly inside `root` (also made absolute and
/// normal). Symbolic links are followed as far as they exist.
bool liesInside(const std::filesystem::path& root, const std::filesystem::path& path);

/// A file name for content known only by its address: "u" followed by the address's MD5, so
/// different addresses give different names and any address gives a plain one.
std::string fileNameForUrl(std::string_view url);

}  // namespace com::ostrevan::content
