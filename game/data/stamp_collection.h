#pragma once
// The player's stamp progress as the profile saves it ("stamps"): one compact record per room
// in the saved list "sp", mirrored by a dictionary keyed by the room's location index that the
// game reads and writes, and the legacy capacity increase "x". The collectibles feature adds
// the threshold rules.

#include <map>
#include <optional>
#include <vector>

namespace com::ostrevan::data {

struct StampProgressContext {
  enum class StampRank : int { NONE = 0, RED = 1, BLUE = 2, GREEN = 3, ORANGE = 4, PURPLE = 5, BRONZE = 6, SILVER = 7, GOLD = 8 };

  int id = 0;
  int d = 0;
  // Per rank: [pieces collected in total, completion index].
  std::vector<int> r{0, 0};
  std::vector<int> b{0, 0};
  std::vector<int> g{0, 0};
  std::vector<int> o{0, 0};
  std::vector<int> p{0, 0};
  std::vector<int> bs{0, 0};
  std::vector<int> ss{0, 0};
  std::vector<int> gs{0, 0};

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("d", d);
    v("r", r);
    v("b", b);
    v("g", g);
    v("o", o);
    v("p", p);
    v("bs", bs);
    v("ss", ss);
    v("gs", gs);
  }

  int locationIndex() const { return id; }
  int turnInCount() const { return d; }
  /// Stores the count, then has the profile recompute the bonus capacity and announce COLLECTIONS.
  void setTurnInCount(int count);
  /// Turned in at least once.
  bool done() const { return d > 0; }
  /// Ranks whose completion index is past the turn-in count: the stamps that count toward the
  /// next turn-in (0 to 8).
  int collectionCount() const {
    int n = 0;
    for (const auto* rank : {&r, &b, &g, &o, &p, &bs, &ss, &gs})
      if (rank->size() > 1 && (*rank)[1] > d) ++n;
    return n;
  }
  bool operator==(const StampProgressContext&) const = default;
};

class StampCollection {
 public:
  std::vector<StampProgressContext> sp;
  /// Hourly-bonus capacity increase carried over from the legacy stamp counters; -1 = not converted.
  int x = -1;

  template <class V>
  void fields(V& v) {
    v("sp", sp);
    v("x", x);
  }

  int maxCollectIncrease() const { return x; }
  void setMaxCollectIncrease(int value) { x = value; }
  const std::vector<StampProgressContext>& Sp() const { return sp; }
  void setSp(std::vector<StampProgressContext> list);

  /// Location index -> progress, built from "sp" on first use.
  std::map<int, StampProgressContext>& stampProgress();
  StampProgressContext& getOrCreateContextByLocationIndex(int locationIndex);
  /// Rewrites "sp" from the dictionary (before the profile writes its JSON).
  void saveProgress();
  /// Rebuilds the dictionary from "sp"; the first entry of an id wins (after a restore).
  void loadProgress();

  bool operator==(const StampCollection& o) const { return sp == o.sp && x == o.x; }

 private:
  std::optional<std::map<int, StampProgressContext>> _progress;
};

}  // namespace com::ostrevan::data
