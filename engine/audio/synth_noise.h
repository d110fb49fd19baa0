#pragma once
// Seeded noise for procedural sounds: the same seed gives the same sound on every run.
#include <cstdint>

namespace engine {

class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 0x9e3779b9u) {}
  // White noise, uniform in [-1, 1).
  float white() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  // Uniform in [0, 1).
  float unit() { return 0.5f * (white() + 1.0f); }

 private:
  uint32_t state_;  // xorshift32, never 0
};

}  // namespace engine
