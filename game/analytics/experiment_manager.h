#pragma once
// Server-defined switches by name. The experiments arrive with the content manifest; until
// then none exists, so every switch is off.

#include <string>

namespace com::ostrevan::analytics {

class ExperimentManager {
 public:
  /// True when an experiment of that name exists and is active for the player.
  static bool GetExperimentValue(const std::string& name);
  /// The same, also handing out the experiment's value.
  static bool GetExperimentValue(const std::string& name, std::string& value);
};

}  // namespace com::ostrevan::analytics
