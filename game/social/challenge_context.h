#pragma once
// The goals of buddy challenges, which the round, the stamp collection and the chest opening
// report with amounts.

namespace com::ostrevan::social {

class ChallengeContext {
 public:
  enum class ChallengeTrait : int {
    NONE = -1,
    BINGO = 0,
    DAUB = 1,
    CARD = 2,
    DOUBLE_BINGO = 3,
    TRIPLE_BINGO = 4,
    DAUB_B = 5,
    DAUB_I = 6,
    DAUB_N = 7,
    DAUB_G = 8,
    DAUB_O = 9,
    ROUND = 10,
    ANY_PATTERN = 11,
    COLLECT_STAMP = 12,
    COLLECT_EPIC_STAMP = 13,
    OPEN_CHEST = 14,
    OPEN_EPIC_CHEST = 15,
  };
};

}  // namespace com::ostrevan::social
