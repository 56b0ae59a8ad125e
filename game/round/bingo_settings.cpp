/*
 * Fills in the default lists of the round's tuning table, while the single-number defaults stand
 * beside their fields in the header. Some lists hold separate shares and others hold running
 * totals, so a change must keep the shape that its list already has.
 */
#include "game/round/bingo_settings.h"

namespace com::ostrevan::round {

// The shares in _oddsTotalBingos, _bingoDelayOdds and _powerupOdds add up to 1 in each list. Rows
// of _bingoOdds instead climb to 1, so one count's own chance is the difference from the entry
// before it: at ball 18 exactly one bingo has 0.84 - 0.49 = 0.35.
BingoSettings::BingoSettings()
    : _oddsTotalBingos{0.1f, 0.15f, 0.15f, 0.25f, 0.15f, 0.1f, 0.1f},
      _earlyForce{0.03f, 0.02f, 0.02f, 0.01f},
      _normalForce{0.35f, 0.25f, 0.2f, 0.1f},
      _forceWinThresholds{0.3f, 0.4f, 0.5f},
      // One row per ball from the 8th on: cumulative chances of 0, 1, 2, ... opponents' bingos.
      _bingoOdds{
          {0.95f, 1.0f},                        // ball 8
          {0.95f, 1.0f},
          {0.95f, 1.0f},
          {0.9f, 1.0f},
          {0.7f, 1.0f},
          {0.65f, 1.0f},
          {0.65f, 0.95f, 1.0f},                 // ball 14
          {0.65f, 0.93f, 1.0f},
          {0.6f, 0.9f, 1.0f},
          {0.55f, 0.88f, 1.0f},
          {0.49f, 0.84f, 0.97f, 1.0f},          // ball 18
          {0.45f, 0.81f, 0.95f, 1.0f},
          {0.35f, 0.73f, 0.93f, 1.0f},
          {0.33f, 0.7f, 0.92f, 1.0f},
          {0.3f, 0.63f, 0.89f, 0.98f, 1.0f},    // ball 22
          {0.26f, 0.59f, 0.86f, 0.96f, 1.0f},
          {0.2f, 0.53f, 0.79f, 0.93f, 1.0f},
          {0.19f, 0.5f, 0.76f, 0.92f, 1.0f},
          {0.18f, 0.48f, 0.75f, 0.91f, 1.0f},
          {0.17f, 0.45f, 0.73f, 0.9f, 1.0f},
          {0.15f, 0.44f, 0.71f, 0.89f, 1.0f},
          {0.15f, 0.42f, 0.7f, 0.88f, 1.0f},
          {0.15f, 0.4f, 0.68f, 0.85f, 1.0f},
          {0.08f, 0.29f, 0.56f, 0.81f, 1.0f},
          {0.03f, 0.18f, 0.41f, 0.73f, 1.0f},
          {0.0f, 0.11f, 0.32f, 0.67f, 1.0f},    // ball 33: at least one unless the draw is 0
          {0.0f, 0.11f, 0.32f, 0.67f, 1.0f},
          {0.0f, 0.11f, 0.32f, 0.67f, 1.0f},    // ball 35 and every later one
      },
      _bingoDelayOdds{0.1f, 0.2f, 0.15f, 0.15f, 0.1f, 0.15f, 0.1f, 0.03f, 0.02f},
      _powerupOdds{0.15f, 0.1f, 0.3f, 0.25f, 0.15f, 0.05f} {}

}  // namespace com::ostrevan::round
