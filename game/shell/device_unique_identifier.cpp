#include "game/shell/device_unique_identifier.h"

#include <cctype>
#include <fstream>

namespace com::ostrevan::system {

namespace {
DeviceUniqueIdentifier::Source& source() {
  static DeviceUniqueIdentifier::Source s;
  return s;
}
// The machine's own identifier, kept to letters and digits.
std::optional<std::string> readMachineId() {
  std::ifstream in("/etc/machine-id");
  std::string raw;
  if (!std::getline(in, raw)) return std::nullopt;
  std::string id;
  for (char c : raw)
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  if (id.empty()) return std::nullopt;
  return id;
}

std::string& overrideId() {
  static std::string id;
  return id;
}
}  // namespace

std::optional<std::string> DeviceUniqueIdentifier::read() {
  if (!overrideId().empty()) return overrideId();
  try {
    if (source()) return source()();
    return readMachineId();
  } catch (...) {
    return std::nullopt;
  }
}

void DeviceUniqueIdentifier::setSource(Source s) { source() = std::move(s); }
void DeviceUniqueIdentifier::setOverride(std::string id) { overrideId() = std::move(id); }

}  // namespace com::ostrevan::system
