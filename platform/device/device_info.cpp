/*
 * Gathers facts about the machine from system files, uname, sysconf, the environment and the
 * clock, and works out an identifier for it. The identifier is the override if one is set, else a
 * keyed hash of the machine id, else random digits kept in the data directory. One static State
 * holds the override, the remembered identifier and the paths to look in; nothing locks it, so
 * calls that touch it must not overlap between threads. The other queries keep nothing between
 * calls and fall back to a plainer or empty answer when a source is missing.
 */
#include "platform/device/device_info.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "platform/config/data_directory.h"

namespace platform {

namespace {

// Mixed into the machine id so that the identifier means nothing outside this game, and the
// machine id cannot be recovered from it. Not a secret: it only separates applications.
constexpr char kAppKey[] = "com.wimodazzle.bingo/device-id/v1";
constexpr char kIdFile[] = "device-id";

// `read` turns true only once `id` is non-empty, and the override is held apart from `id`, so
// setting one does not disturb the other.
struct State {
  bool read = false;
  std::string id;
  std::optional<std::string> override;
  std::vector<std::filesystem::path> machineIdFiles{"/etc/machine-id", "/var/lib/dbus/machine-id"};
};
State& state() {
  static State s;
  return s;
}

// High half of the byte first, so 0xa7 becomes "a7" and n bytes give 2n digits.
std::string hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0xf];
  }
  return out;
}

bool isHex(const std::string& s, std::size_t len) {
  return s.size() == len && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// A file that cannot be opened gives an empty string, which callers treat like an empty file.
// Trailing white space goes too, so a "\r" or padding does not spoil the length check in isHex().
std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The first file holding 32 hex digits that are not all zeros wins. Lower-casing comes before the
// hash, since the same id in another case would otherwise give another identifier.
std::optional<std::string> machineId() {
  for (const auto& f : state().machineIdFiles) {
    std::string id = firstLine(f);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    if (isHex(id, 32) && id != std::string(32, '0')) return id;
  }
  return std::nullopt;
}

// The application key is the HMAC key and the machine id the message; `sizeof - 1` leaves out the
// terminating NUL. The first 8 of the 32 hash bytes make the 16 digits. Changing the key, the case
// or the length changes the identifier of every machine that has a machine id.
std::string fromMachineId(const std::string& mid) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), kAppKey, static_cast<int>(sizeof kAppKey - 1),
            reinterpret_cast<const unsigned char*>(mid.data()), mid.size(), mac, &len) ||
      len < 8)
    return {};
  return hex(mac, 8);
}

// Random digits kept in the data directory, written whole (temporary file, then rename).
std::string keptRandomId() {
  if (!DataDirectory::isSet()) return {};
  const auto file = DataDirectory::file(kIdFile);
  std::string kept = firstLine(file);
  if (isHex(kept, 16)) return kept;
  unsigned char bytes[8];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  const std::string id = hex(bytes, sizeof bytes);
  auto tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << id << "\n";
    // Flushing before the rename makes a failed write, such as on a full disk, show up here, while
    // the old file is still in place.
    if (!out.flush()) return {};
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  // An identifier that could not be stored is not handed out, because the next start would
  // generate a different one.
  if (ec) {
    engine::Log::error("cannot keep the device identifier in {}: {}", file.string(), ec.message());
    return {};
  }
  return id;
}

}  // namespace

// The reference points into the shared state: copy the string if it must outlive a later reset()
// or override.
const std::string& DeviceInfo::deviceId() {
  State& s = state();
  if (s.override) return *s.override;
  if (!s.read) {
    if (auto mid = machineId()) s.id = fromMachineId(*mid);
    if (s.id.empty()) s.id = keptRandomId();
    s.read = !s.id.empty();  // try again later when nothing could be had yet
  }
  return s.id;
}

std::string DeviceInfo::setDeviceIdOverride(const std::string& id) {
  if (id.empty() || id.size() > 64) return "a device identifier has 1 to 64 characters";
  if (!std::all_of(id.begin(), id.end(),
                   [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; }))
    return "a device identifier holds only letters, digits, '-', '_' and '.'";
  // Reached only by a valid id; a rejected one leaves any earlier override in force.
  state().override = id;
  return {};
}

void DeviceInfo::reset(std::optional<std::vector<std::filesystem::path>> machineIdFiles) {
  State& s = state();
  s = State{};
  // State{} has already put the system's paths back. A list that is given but has no entries
  // leaves no machine id to find, which forces the random identifier.
  if (machineIdFiles) s.machineIdFiles = *machineIdFiles;
}

std::string DeviceInfo::deviceModel() {
  std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
  std::string product = firstLine("/sys/class/dmi/id/product_name");
  // With only one of the two names present, that one stands alone without a stray space.
  std::string model = vendor.empty() ? product : (product.empty() ? vendor : vendor + " " + product);
  if (!model.empty()) return model;
  utsname u{};
  if (uname(&u) == 0) return std::string(u.machine) + " PC";
  return "PC";
}

std::string DeviceInfo::operatingSystem() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=". One matching pair of quotes is removed; the size test
    // keeps a lone quote from counting as both ends. An empty value falls through to uname.
    std::string v = line.substr(12);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty()) return v;
  }
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
  return "Linux";
}

std::uint64_t DeviceInfo::physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for an unknown value, reported here as 0. Widening before the product matters
  // where long has 32 bits: 2097152 pages of 4096 bytes are 8 GiB.
  return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

std::optional<std::uint64_t> DeviceInfo::freeDiskSpaceBytes(const std::filesystem::path& dir) {
  const std::filesystem::path where = dir.empty() ? DataDirectory::path() : dir;
  if (where.empty()) return std::nullopt;
  struct statvfs st {};
  if (statvfs(where.c_str(), &st) != 0) return std::nullopt;
  // f_bavail leaves out blocks reserved for root, and it counts in units of f_frsize, not f_bsize.
  return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

std::string DeviceInfo::languageName(const std::string& locale) {
  // Must precede the table lookup, where "C.UTF-8" would shrink to "c" and end as "Unknown".
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return "English";
  std::string code;
  // Stops at the first non-letter, so "pt_BR.UTF-8" gives "pt". Three-letter codes such as "deu"
  // are kept whole and match no entry.
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::pair<const char*, const char*> names[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
      {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
      {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
      {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  for (const auto& [c, name] : names)
    if (code == c) return name;
  return "Unknown";
}

std::string DeviceInfo::systemLanguage() {
  // The first variable that is set and not empty decides, even if its language is unknown:
  // LC_ALL=C with LANG=de_DE gives "English".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return languageName(v);
  return "English";
}

engine::TimeSpan DeviceInfo::utcOffset() {
  // One clock reading serves both sides; a second would add the time between them to the offset.
  const engine::DateTime utc = engine::DateTime::utcNow();
  return utc.toLocalTime() - utc;
}

}  // namespace platform
