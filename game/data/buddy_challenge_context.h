#pragma once
// The buddy challenge's saved state, held by the profile's multiplayer statistics
// ("multiStats"/"_buddyContext"). The social feature drives it; the records and their compact
// saved keys live here so that every profile keeps them whole.

#include <optional>
#include <string>
#include <vector>

#include "game/collectibles/cosmetic_colors.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::data {

/// One entry of a buddy challenge: the local player or the simulated buddy.
struct BuddyBingoPlayer {
  std::string _u;
  VIPTier _t = VIPTier::BRONZE;
  int _a = 0;
  int _d = 0;
  int _b = 0;
  collectibles::AvatarColor _ac = collectibles::AvatarColor::NONE;
  collectibles::DaubColor _dc = collectibles::DaubColor::RED;
  collectibles::BackerColor _bc = collectibles::BackerColor::NONE;
  collectibles::PremiumColor _pac = collectibles::PremiumColor::NONE;
  collectibles::PremiumColor _pdc = collectibles::PremiumColor::NONE;
  collectibles::PremiumColor _pbc = collectibles::PremiumColor::NONE;
  float _p = 0;
  float _pp = 0;
  /// EmojiSelector::EmojiType; -1 = none.
  int _le = -1;
  int _s = 0;
  std::string _rbi;
  int _ci = -1;
  /// BuddyPersonality::PersonalityType; DEFAULT_BUDDY = 3.
  int _pt = 3;

  template <class V>
  void fields(V& v) {
    v("_u", _u);
    v("_t", _t);
    v("_a", _a);
    v("_d", _d);
    v("_b", _b);
    v("_ac", _ac);
    v("_dc", _dc);
    v("_bc", _bc);
    v("_pac", _pac);
    v("_pdc", _pdc);
    v("_pbc", _pbc);
    v("_p", _p);
    v("_pp", _pp);
    v("_le", _le);
    v("_s", _s);
    v("_rbi", _rbi);
    v("_ci", _ci);
    v("_pt", _pt);
  }
  bool operator==(const BuddyBingoPlayer&) const = default;
};

struct UpdatePoint {
  double u = 0;
  int p = 0;
  bool se = false;

  template <class V>
  void fields(V& v) {
    v("u", u);
    v("p", p);
    v("se", se);
  }
  bool operator==(const UpdatePoint&) const = default;
};

/// The buddy's progress schedule for the current challenge.
struct BuddyPlayContext {
  UpdatePoint emptyPoint;
  std::vector<UpdatePoint> _up;

  template <class V>
  void fields(V& v) {
    v("emptyPoint", emptyPoint);
    v("_up", _up);
  }
  bool operator==(const BuddyPlayContext&) const = default;
};

struct BuddyChallengeContext {
  enum class RewardState : int { NONE = 0, PENDING = 1, COLLECTED = 2 };
  static constexpr int CHALLENGE_EXPIRATION_DAYS = 2;
  static constexpr int BUDDY_RESET_DAYS = 1;
  static constexpr int NOT_SET = -1;

  double _bUtc = 0;
  double _utc = 0;
  std::optional<BuddyBingoPlayer> _u;
  std::optional<BuddyBingoPlayer> _b;
  BuddyPlayContext _bpc;
  RewardState _r = RewardState::NONE;
  int _rs = 0;
  bool _m = false;

  template <class V>
  void fields(V& v) {
    v("_bUtc", _bUtc);
    v("_utc", _utc);
    v("_u", _u);
    v("_b", _b);
    v("_bpc", _bpc);
    v("_r", _r);
    v("_rs", _rs);
    v("_m", _m);
  }
  bool operator==(const BuddyChallengeContext&) const = default;
};

}  // namespace com::ostrevan::data
