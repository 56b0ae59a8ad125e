#pragma once
// The engine's one random generator. Game rules draw from it so that a seeded round is
// reproducible, and tests replace it with a scripted source to hit exact boundaries.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace engine {

class Random {
 public:
  /// A source of raw draws; the default is a seeded Mersenne twister.
  struct Source {
    virtual ~Source() = default;
    /// A float in [0, 1], both ends included.
    virtual float value() = 0;
    /// An integer in [min, max); min when max <= min.
    virtual int range(int min, int max) = 0;
    /// A float in [min, max], both ends included.
    virtual float range(float min, float max) { return min + (max - min) * value(); }
  };

  /// Draws scripted values in order; once a queue is empty it falls back to `fallback`
  /// (the low end: 0 and min) so a test that scripts too few values still terminates.
  struct Scripted : Source {
    std::deque<float> values;
    std::deque<int> ints;
    float value() override;
    int range(int min, int max) override;
  };

  static float value() { return source().value(); }
  static int range(int min, int max) { return source().range(min, max); }
  static float range(float min, float max) { return source().range(min, max); }

  static void seed(std::uint64_t seed);
  static void setSource(std::unique_ptr<Source> source);
  /// Installs a scripted source and returns it for the test to fill.
  static Scripted& script();
  static Source& source();
};

}  // namespace engine
