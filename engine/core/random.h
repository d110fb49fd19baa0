#pragma once
// The seeded random source of the world. Headless runs seed it from --seed, so a run with a
// given seed and script repeats exactly.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A real number in [minInclusive, maxInclusive], both ends reachable.
  float range(float minInclusive, float maxInclusive);
  // A real number in [0, 1].
  float value();
  uint32_t nextU32();

 private:
  uint32_t s_[4];
};

}  // namespace engine
