#include "game/round/powerup_draw.h"

#include "game/ui/utils.h"

namespace com::ostrevan::round {

int PowerupDraw::pick(const std::vector<float>& weights, bool daubUsed) {
  int drawn = ui::Utils::weightedRandom(weights);
  if (!daubUsed) return drawn;
  for (int i = 0; drawn == DOUBLE_DAUB && i < MAX_REDRAWS; ++i) drawn = ui::Utils::weightedRandom(weights);
  if (drawn != DOUBLE_DAUB) return drawn;
  // The weights keep choosing the double daub: draw among the others, and with nothing else
  // weighted offer the single daub, which may still come.
  std::vector<float> rest = weights;
  if (static_cast<int>(rest.size()) > DOUBLE_DAUB) rest[DOUBLE_DAUB] = 0.0f;
  float total = 0.0f;
  for (float w : rest) total += w > 0.0f ? w : 0.0f;
  if (total <= 0.0f) return DAUB;
  drawn = ui::Utils::weightedRandom(rest);
  return drawn == DOUBLE_DAUB ? DAUB : drawn;
}

}  // namespace com::ostrevan::round
