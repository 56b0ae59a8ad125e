#pragma once
// The game's sound effects by id. Every screen asks for its sounds here; which clip an id
// plays, the player's sound switches and the room voices are the sound player's business.

namespace com::ostrevan::ui {

class SoundManager {
 public:
  enum class Sound : int {
    ACHIEVEMENT = 0, AWARD = 1, LATE_BINGO = 2, NORMAL_BINGO = 3, BONUS = 4, CHEER = 5, CHEER_2 = 6, CHEST = 7,
    CLICK = 8, CLICK3 = 9, COIN = 10, COIN_GAIN = 11, COLLECT = 12, DAUB = 13, DAUB_COIN = 14, DAUB_STAMP = 15,
    DISAPPOINT = 16, ERROR = 17, GAIN_AVATAR = 18, GAIN_SOMETHING = 19, LEVEL_UP = 20, POP = 21,
    POSITIVE_HIT_2 = 22, POWERUP_CHEST = 23, POWERUP_COIN = 24, POWERUP_FREE_DAUB = 25, POWERUP_INSTAWIN = 26,
    POWERUP_READY = 27, POWERUP_STAMP = 28, SUCCESS_1 = 29, SUCCESS_2 = 30, SUCCESS_3 = 31, SUDDEN_DEATH = 32,
    SUPER_LEVEL = 33, STAMP_GAIN = 34, TWINKLE = 35, XP_GAIN = 36,
    COUNT_0 = 37, COUNT_1, COUNT_2, COUNT_3, COUNT_4, COUNT_5, COUNT_6, COUNT_7, COUNT_8, COUNT_9, COUNT_10,
    COUNT_11, COUNT_12, COUNT_13, COUNT_14, COUNT_15 = 52,
    FIREWORK_CRACKLE_1 = 53, FIREWORK_CRACKLE_2, FIREWORK_CRACKLE_3 = 55,
    FIREWORK_EXPLODE_1 = 56, FIREWORK_EXPLODE_2, FIREWORK_EXPLODE_3, FIREWORK_EXPLODE_4 = 59,
    FIREWORK_SHOOT_1 = 60, FIREWORK_SHOOT_2, FIREWORK_SHOOT_3, FIREWORK_SHOOT_4 = 63,
    DAUB_XP = 64, DAUB_TICKET = 65, POWERUP_TICKET = 66, STAMP_RESULTS = 67, WOOSH = 68, CLICK2 = 69, UNLOCK = 70,
    LOCK = 71, TICKET = 72, BOOK_OPEN = 73, BOOK_CLOSE = 74, FOUND = 75, SPIN = 76, RISE = 77, COUNT = 78,
    POSITIVE_HIT = 79, SCROLL = 80, WOOSH_REVERSE = 81, DAUB_STAMP_EPIC = 82, CHEST_EPIC = 83,
    POWERUP_CHEST_EPIC = 84, BOUNCE = 85, BET_LEVEL_1 = 86, BET_LEVEL_2, BET_LEVEL_3, BET_LEVEL_4 = 89,
    WIND_UP_1_SECOND = 90, IMPACT = 91, SPIN_UP_1_SECOND = 92, CORRECT = 93, WRONG = 94, GAIN_BACKER = 95,
    BACKER = 96,
  };

  /// Plays an effect once. Until the sound player is in, effects are silent.
  static void playSound(Sound id);
};

}  // namespace com::ostrevan::ui
