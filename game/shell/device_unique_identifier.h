#pragma once
// Where the device identifier comes from: the platform's device facts (which honour the
// command line's --device-id). Tests replace the source to play a device whose identifier
// cannot be read, or reads empty.

#include <functional>
#include <optional>
#include <string>

namespace com::ostrevan::system {

class DeviceUniqueIdentifier {
 public:
  /// Nothing when the identifier cannot be read.
  using Source = std::function<std::optional<std::string>()>;

  /// Reads the identifier once; never throws.
  static std::optional<std::string> read();
  /// Replaces the source (an empty function restores the platform's).
  static void setSource(Source source);
};

}  // namespace com::ostrevan::system
