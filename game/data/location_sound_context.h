#pragma once
// A room's sounds: the caller's voice for every ball and the round's calls, and the room's
// background music. The state machine holds the set of the room being played.

#include <string>
#include <vector>

namespace com::ostrevan::data {

class LocationSoundContext {
 public:
  /// The package the set was loaded from.
  std::string bundleName;
};

}  // namespace com::ostrevan::data
