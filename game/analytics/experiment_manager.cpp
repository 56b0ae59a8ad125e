/*
 * Answers every query with false and clears the caller's value, so no earlier text is mistaken for
 * a result.
 */
#include "game/analytics/experiment_manager.h"

namespace com::ostrevan::analytics {

bool ExperimentManager::GetExperimentValue(const std::string& name) { (void)name;
  return false; }

bool ExperimentManager::GetExperimentValue(const std::string& name, std::string& value) {
  (void)name;
  value.clear();
  return false;
}

}  // namespace com::ostrevan::analytics
