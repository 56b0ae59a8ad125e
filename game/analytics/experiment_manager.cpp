#include "game/analytics/experiment_manager.h"

namespace com::ostrevan::analytics {

bool ExperimentManager::GetExperimentValue(const std::string& name) { (void)name;
  return false; }

}  // namespace com::ostrevan::analytics
