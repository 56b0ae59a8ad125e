#pragma once
// Facts about this machine that a phone's operating system would hand the game: the
// installation's identifier, the device model and operating-system name, memory and free
// disk space, the system language and the offset from UTC.
//
// The identifier is 16 lower-case hex digits, stable for this machine: an application-specific
// keyed hash (HMAC-SHA256) of /etc/machine-id, so the raw machine identifier never leaves the
// machine; where there is none, random digits generated once and kept in the data directory.
// `--device-id ID` replaces it (tests, several players on one machine).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"

namespace platform {

class DeviceInfo {
 public:
  /// The identifier; empty when none can be derived nor kept (no machine id, no data directory).
  /// Read once per process and then remembered.
  static const std::string& deviceId();
  /// Replaces the identifier. Returns why `id` cannot be one (1-64 letters, digits, '-', '_'
  /// or '.', since it goes into server addresses as it is), empty when accepted.
  static std::string setDeviceIdOverride(const std::string& id);
  /// Forgets the remembered identifier and any override, and reads machine ids from
  /// `machineIdFiles` from now on (tests); empty restores the system's files.
  static void reset(std::optional<std::vector<std::filesystem::path>> machineIdFiles = std::nullopt);

  /// "<vendor> <product>" from the firmware's tables, else "<cpu architecture> PC".
  static std::string deviceModel();
  /// The distribution's name and version ("Debian GNU/Linux 12 (bookworm)"), else "Linux <release>".
  static std::string operatingSystem();
  static std::uint64_t physicalMemoryBytes();
  static int systemMemorySizeMB() { return static_cast<int>(physicalMemoryBytes() / (1024 * 1024)); }
  /// Bytes free for this user where `dir` lives (the data directory when empty); empty when unknown.
  static std::optional<std::uint64_t> freeDiskSpaceBytes(const std::filesystem::path& dir = {});
  /// The English name of the system language from LC_ALL / LC_MESSAGES / LANG ("English";
  /// the C and POSIX locales count as English); "Unknown" for a language not in the table.
  static std::string systemLanguage();
  /// The English name of an ISO 639 language code or locale ("de_DE.UTF-8" gives "German").
  static std::string languageName(const std::string& locale);
  /// The local time's current offset from UTC (follows the engine's wall clock and TZ).
  static engine::TimeSpan utcOffset();
};

}  // namespace platform
