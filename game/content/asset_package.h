#pragma once
// Our asset package: a zip archive of PNG images, OGG or WAV sounds and JSON records, with an
// index. Data only, never code. The index, "index.json" at the top of the archive, lists every
// asset once:
//
//   {"format": 1, "assets": [{"name": "Background.prefab", "file": "Background.prefab.png",
//                             "type": "png", "size": 12345}, ...]}
//
// An asset's name is its file's name without the last extension, and its type is that
// extension. Every entry of the archive must have a plain file name (no folders, no "..", no
// absolute names): an archive holding anything else is refused whole, since a packer of ours
// never writes one. Sizes are checked before anything is read, so a crafted archive cannot make
// the game inflate gigabytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrevan::content {

class AssetPackage {
 public:
  static constexpr const char* INDEX_ENTRY = "index.json";
  static constexpr int FORMAT = 1;
  /// Largest asset the game inflates, and largest archive it opens.
  static constexpr std::uint64_t MAX_ASSET_BYTES = 64ull * 1024 * 1024;
  static constexpr std::uint64_t MAX_INDEX_BYTES = 1024 * 1024;
  static constexpr std::size_t MAX_ENTRIES = 4096;

  struct Entry {
    std::string name;  // asset name
    std::string file;  // entry in the archive
    std::string type;  // "png", "ogg", "wav" or "json"
    std::uint64_t size = 0;
  };

  /// Opens the package file; none (with `error` set) when it is missing, not a zip, lacks a
  /// readable index, or holds an entry whose name is not plain.
  static std::unique_ptr<AssetPackage> open(const std::filesystem::path& file, std::string* error = nullptr);
  ~AssetPackage();
  AssetPackage(const AssetPackage&) = delete;
  AssetPackage& operator=(const AssetPackage&) = delete;

  const std::filesystem::path& file() const { return _file; }
  const std::vector<Entry>& entries() const { return _entries; }
  /// The index entry of an asset; nullptr when the package has none of that name.
  const Entry* find(std::string_view assetName) const;
  /// The asset's bytes; none when missing or unreadable.
  std::optional<std::string> read(std::string_view assetName) const;

  /// The type a file name gives its asset ("png" for "a.png"), empty when not one of ours.
  static std::string typeOfFile(std::string_view fileName);
  /// The asset name of a file: its name without the last extension.
  static std::string assetNameOfFile(std::string_view fileName);

  /// Writes a package of the files (archive entry name to bytes) with its index; false (with
  /// `error`) when a name is not plain or of an unknown type, or the archive cannot be written.
  /// The package is written beside `out` first and then moved in place.
  static bool write(const std::filesystem::path& out, const std::map<std::string, std::string>& files,
                    std::string* error = nullptr);
  /// Packs every file of our types found directly in `folder` (others are skipped and named in
  /// `skipped`); false with `error` when the folder cannot be read or nothing is packable.
  static bool packFolder(const std::filesystem::path& folder, const std::filesystem::path& out,
                         std::string* error = nullptr, std::vector<std::string>* skipped = nullptr);

 private:
  AssetPackage() = default;
  std::filesystem::path _file;
  void* _zip = nullptr;  // zip_t*
  std::vector<Entry> _entries;
  std::map<std::string, std::size_t, std::less<>> _byName;
  std::map<std::string, std::uint64_t, std::less<>> _zipIndex;  // entry file to libzip index
};

}  // namespace com::ostrevan::content
