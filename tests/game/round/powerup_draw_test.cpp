/*
 * Checks that the weighted powerup draw leaves out the double daub when told to, first over many
 * seeded draws and then with weights that allow a single answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/round/powerup_draw.h"

using com::ostrevan::round::PowerupDraw;

namespace {

TEST(PowerupDraw, ADoubleDaubIsNeverOfferedAfterADaubAndTheDrawAlwaysEnds) {
  engine::Random::seed(5);
  const std::vector<float> odds = {0.15f, 0.1f, 0.3f, 0.25f, 0.15f, 0.05f};
  bool sawDouble = false, sawDaub = false;
  // A weight of 0.1 out of 1.0 gives about 40 double daubs in 400 draws, so missing it by chance
  // is very unlikely.
  for (int i = 0; i < 400; ++i) {
    sawDouble |= PowerupDraw::pick(odds, false) == PowerupDraw::DOUBLE_DAUB;
    int drawn = PowerupDraw::pick(odds, true);
    EXPECT_NE(drawn, PowerupDraw::DOUBLE_DAUB);
    sawDaub |= drawn == PowerupDraw::DAUB;
  }
  EXPECT_TRUE(sawDouble) << "before any daub powerup the double daub comes";
  EXPECT_TRUE(sawDaub) << "the single daub can still come";

  // Weights that leave nothing but the double daub: a plain daub, not an endless loop.
  EXPECT_EQ(PowerupDraw::pick({0.0f, 1.0f, 0.0f}, true), PowerupDraw::DAUB);
  EXPECT_EQ(PowerupDraw::pick({0.0f, 1.0f, 0.0f}, false), PowerupDraw::DOUBLE_DAUB);
  EXPECT_EQ(PowerupDraw::pick({0.0f, 1.0f, 0.0f, 2.0f}, true), 3) << "only the double daub's weight is set aside";
  engine::Random::seed(1);
}

}  // namespace
