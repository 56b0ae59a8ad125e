/*
 * Reads and writes the game's zip packages through libzip. open checks the archive's directory and
 * its index before it hands out a package, and fills the maps that find and read use afterwards.
 * read inflates from the archive handle, which stays open until the package is destroyed.
 * packFolder collects a folder's files in memory and passes them to write, which builds the index
 * from their names. Failures come back as none or false, with a text when the caller passed
 * `error`.
 */
#include "game/content/asset_package.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include "game/content/plain_name.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::content {

namespace fs = std::filesystem;
using platform::json::Json;

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

zip_t* zipOf(void* z) { return static_cast<zip_t*>(z); }

// Reads a whole entry whose inflated size was checked against `limit` beforehand; the count
// read is checked again, since the size in the directory is the archive's own word.
std::optional<std::string> readEntry(zip_t* zip, zip_uint64_t index, std::uint64_t size, std::uint64_t limit) {
  if (size > limit) return std::nullopt;
  zip_file_t* f = zip_fopen_index(zip, index, 0);
  if (!f) return std::nullopt;
  std::string out(static_cast<std::size_t>(size), '\0');
  zip_int64_t got = size ? zip_fread(f, out.data(), size) : 0;
  char extra = 0;
  // One byte is asked for past the stated size: an entry stated as 10 bytes that still has an 11th
  // is refused by `more`, and one that yields only 8 by the count in `got`.
  const bool more = zip_fread(f, &extra, 1) > 0;
  zip_fclose(f);
  if (got < 0 || static_cast<std::uint64_t>(got) != size || more) return std::nullopt;
  return out;
}

bool knownType(const std::string& t) { return t == "png" || t == "ogg" || t == "wav" || t == "json"; }

}  // namespace

// "A.PNG" gives "png", while "a.exe", "a" and ".png" give an empty type: a dot at the very start
// does not begin an extension.
std::string AssetPackage::typeOfFile(std::string_view fileName) {
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(fileName.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return knownType(ext) ? ext : std::string();
}

std::string AssetPackage::assetNameOfFile(std::string_view fileName) {
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

std::unique_ptr<AssetPackage> AssetPackage::open(const fs::path& file, std::string* error) {
  std::error_code ec;
  const auto fileSize = fs::file_size(file, ec);
  if (ec) {
    setError(error, "no package file " + file.string());
    return nullptr;
  }
  // Four times the asset limit, so 256 MiB, measured on the archive as it lies on disk.
  if (fileSize > MAX_ASSET_BYTES * 4) {
    setError(error, "package file too large");
    return nullptr;
  }
  int zerr = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!zip) {
    setError(error, "not a package archive: " + file.string());
    return nullptr;
  }
  std::unique_ptr<AssetPackage> pkg(new AssetPackage());
  pkg->_file = file;
  // From here the package owns the handle, so every early return below closes it through the
  // destructor.
  pkg->_zip = zip;

  const zip_int64_t count = zip_get_num_entries(zip, 0);
  // The index counts as an entry too, which leaves room for 4095 assets.
  if (count < 0 || static_cast<std::uint64_t>(count) > MAX_ENTRIES) {
    setError(error, "package has too many entries");
    return nullptr;
  }
  std::map<std::string, zip_uint64_t, std::less<>> sizes;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      setError(error, "unreadable package entry");
      return nullptr;
    }
    const std::string name = st.name;
    // "../x", "/etc/x", "a/b" and the like never come from our packer: the archive is not ours.
    if (!isPlainName(name)) {
      setError(error, "package entry with a name that is not plain: \"" + name + "\"");
      return nullptr;
    }
    // Entries are looked up by name from here on, so a name may stand for one entry only.
    if (!pkg->_zipIndex.emplace(name, static_cast<std::uint64_t>(i)).second) {
      setError(error, "package entry listed twice: " + name);
      return nullptr;
    }
    sizes[name] = st.size;
  }

  auto indexAt = pkg->_zipIndex.find(INDEX_ENTRY);
  if (indexAt == pkg->_zipIndex.end()) {
    setError(error, "package without an index");
    return nullptr;
  }
  auto indexText = readEntry(zip, indexAt->second, sizes[INDEX_ENTRY], MAX_INDEX_BYTES);
  if (!indexText) {
    setError(error, "package index unreadable or too large");
    return nullptr;
  }
  auto index = platform::json::parse(*indexText);
  if (!index || !index->is_object() || !index->contains("assets") || !(*index)["assets"].is_array()) {
    setError(error, "package index is not an asset list");
    return nullptr;
  }
  for (const Json& a : (*index)["assets"]) {
    if (!a.is_object() || !a.contains("name") || !a.contains("file") || !a["name"].is_string() ||
        !a["file"].is_string()) {
      setError(error, "package index entry without name or file");
      return nullptr;
    }
    Entry e;
    e.name = a["name"].get<std::string>();
    e.file = a["file"].get<std::string>();
    // A type given in the index is taken as written and has to be lower case to be known: "PNG"
    // gets the package refused, while a missing type is derived from the file name.
    e.type = a.contains("type") && a["type"].is_string() ? a["type"].get<std::string>() : typeOfFile(e.file);
    auto z = sizes.find(e.file);
    if (z == sizes.end() || !knownType(e.type) || e.name.empty()) {
      setError(error, "package index names an asset it does not hold: " + e.name);
      return nullptr;
    }
    // The size comes from the archive's directory, not from the "size" field of the index, since
    // read compares the inflated bytes with it.
    e.size = z->second;
    // "a.json" and "a.png" both have the asset name "a"; write lists them in that order, so "a" is
    // then the record.
    if (pkg->_byName.count(e.name)) continue;  // the first of a name wins, as in the packer
    // A position is stored because pointers would break when the vector grows. It is taken before
    // the push, while `e.name` has not been moved away.
    pkg->_byName.emplace(e.name, pkg->_entries.size());
    pkg->_entries.push_back(std::move(e));
  }
  return pkg;
}

AssetPackage::~AssetPackage() {
  // The archive was opened read-only, so there is nothing to write back and discarding it is
  // enough.
  if (_zip) zip_discard(zipOf(_zip));
}

const AssetPackage::Entry* AssetPackage::find(std::string_view assetName) const {
  auto it = _byName.find(assetName);
  return it == _byName.end() ? nullptr : &_entries[it->second];
}

std::optional<std::string> AssetPackage::read(std::string_view assetName) const {
  const Entry* e = find(assetName);
  if (!e) return std::nullopt;
  auto z = _zipIndex.find(e->file);
  if (z == _zipIndex.end()) return std::nullopt;
  return readEntry(zipOf(_zip), z->second, e->size, MAX_ASSET_BYTES);
}

bool AssetPackage::write(const fs::path& out, const std::map<std::string, std::string>& files, std::string* error) {
  Json assets = Json::array();
  for (const auto& [file, bytes] : files) {
    // write adds the index itself, so a file of that name would collide with it.
    if (!isPlainName(file) || file == INDEX_ENTRY) {
      setError(error, "not a plain file name: \"" + file + "\"");
      return false;
    }
    const std::string type = typeOfFile(file);
    if (type.empty()) {
      setError(error, "not an image, sound or record: " + file);
      return false;
    }
    assets.push_back({{"name", assetNameOfFile(file)}, {"file", file}, {"type", type}, {"size", bytes.size()}});
  }
  const std::string index = Json{{"format", FORMAT}, {"assets", assets}}.dump(2);

  std::error_code ec;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  fs::path temp = out;
  // The temporary file lies in the folder of `out`, so the rename stays within one file system;
  // the random suffix keeps two writers of the same package apart.
  temp += ".writing-" + std::to_string(std::random_device{}());
  int zerr = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
  if (!zip) {
    setError(error, "cannot create " + temp.string());
    return false;
  }
  auto add = [&](const std::string& name, const std::string& bytes) {
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src) return false;
    if (zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      // libzip takes over the source only when the add succeeds; after a failure it has to be
      // freed here.
      zip_source_free(src);
      return false;
    }
    return true;
  };
  bool ok = add(INDEX_ENTRY, index);
  for (const auto& [file, bytes] : files) ok = ok && add(file, bytes);
  // The buffers are read when the archive is closed; they outlive this call.
  if (!ok || zip_close(zip) != 0) {
    zip_discard(zip);  // a failed close leaves the archive open
    fs::remove(temp, ec);
    setError(error, "cannot write the package " + out.string());
    return false;
  }
  fs::rename(temp, out, ec);
  if (ec) {
    fs::remove(temp, ec);
    setError(error, "cannot move the package into " + out.string());
    return false;
  }
  return true;
}

bool AssetPackage::packFolder(const fs::path& folder, const fs::path& out, std::string* error,
                              std::vector<std::string>* skipped) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    setError(error, "not a folder: " + folder.string());
    return false;
  }
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || typeOfFile(name).empty() || !isPlainName(name) || name == INDEX_ENTRY) {
      if (skipped) skipped->push_back(name);
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end of file, so it is reported
    // here rather than packed as empty.
    if (!in.good() && !in.eof()) {
      setError(error, "cannot read " + entry.path().string());
      return false;
    }
    // read refuses assets above this limit, so packing one would make a package whose asset cannot
    // be loaded.
    if (bytes.size() > MAX_ASSET_BYTES) {
      setError(error, "too large for a package: " + name);
      return false;
    }
    files.emplace(name, std::move(bytes));
  }
  // A folder that cannot be opened yields no entries, so this is tested before the empty check,
  // which would otherwise report the wrong cause.
  if (ec) {
    setError(error, "cannot read the folder " + folder.string());
    return false;
  }
  if (files.empty()) {
    setError(error, "nothing to pack in " + folder.string());
    return false;
  }
  return write(out, files, error);
}

}  // namespace com::ostrevan::content
