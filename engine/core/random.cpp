/*
 * Keeps one replaceable source behind every draw: a Mersenne twister by default, or a scripted
 * queue. Seeding, installing a source and scripting each swap the object in the slot, which
 * destroys the previous one.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
class Twister : public Random::Source {
 public:
  explicit Twister(std::uint64_t seed) : _gen(seed) {}
  float value() override {
    // 2^24 + 1 equally spaced values so that both 0 and 1 can come out.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return static_cast<float>(d(_gen)) / static_cast<float>(1u << 24);
  }
  int range(int min, int max) override {
    if (max <= min) return min;
    // The distribution includes both ends, so max - 1 keeps max itself out: range(0, 3) yields 0,
    // 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(_gen);
  }

 private:
  std::mt19937_64 _gen;
};

std::unique_ptr<Random::Source>& slot() {
  static std::unique_ptr<Random::Source> s = std::make_unique<Twister>(std::random_device{}());
  return s;
}
}  // namespace

float Random::Scripted::value() {
  if (values.empty()) return 0.0f;
  float v = values.front();
  values.pop_front();
  return v;
}

// Scripted values are clamped into the range: for range(1, 7), 9 gives 6 and 0 gives 1. An empty
// range consumes nothing.
int Random::Scripted::range(int min, int max) {
  if (ints.empty() || max <= min) return min;
  int v = ints.front();
  ints.pop_front();
  if (v < min) return min;
  if (v >= max) return max - 1;
  return v;
}

void Random::seed(std::uint64_t s) { slot() = std::make_unique<Twister>(s); }
void Random::setSource(std::unique_ptr<Source> source) {
  slot() = source ? std::move(source) : std::make_unique<Twister>(std::random_device{}());
}
Random::Scripted& Random::script() {
  auto s = std::make_unique<Scripted>();
  auto& ref = *s;
  slot() = std::move(s);
  return ref;
}
Random::Source& Random::source() { return *slot(); }

}  // namespace engine
