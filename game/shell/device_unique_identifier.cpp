/*
 * Answers from the replaceable source when one is set, otherwise from the platform, and turns an
 * exception from either into no value.
 */
#include "game/shell/device_unique_identifier.h"

#include "platform/device/device_info.h"

namespace com::ostrevan::system {

namespace {
DeviceUniqueIdentifier::Source& source() {
  static DeviceUniqueIdentifier::Source s;
  return s;
}
}  // namespace

std::optional<std::string> DeviceUniqueIdentifier::read() {
  try {
    if (source()) return source()();
    const std::string& id = platform::DeviceInfo::deviceId();
    // An empty platform identifier counts as unreadable, whereas an empty string from a replaced
    // source is returned as it is.
    if (id.empty()) return std::nullopt;
    return id;
  } catch (...) {
    return std::nullopt;
  }
}

void DeviceUniqueIdentifier::setSource(Source s) { source() = std::move(s); }

}  // namespace com::ostrevan::system
