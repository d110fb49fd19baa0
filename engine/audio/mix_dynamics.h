#pragma once
// The mixer's output stage, run on every buffer after the sources are summed per bus:
//
//   music ──× duck gain ──┐
//   effects ──────────────┴─ sum ── peak limiter ── soft clip ── out
//            └─ envelope ─┘ (sidechain)
//
// Ducking: while the effects bus is louder than kDuckThresholdDb (RMS over ~30 ms) the music
// goes down by up to kDuckDepthDb, fast (tens of ms), and comes back at kDuckReleaseDbPerSecond,
// so gunfire and blasts cut through without the music pumping under every click.
// Limiter: an instant-attack peak limiter with a short hold and a release at a steady rate in
// dB keeps every sample at or below kLimit; no look-ahead, so it adds no latency and what stays
// under kLimit passes bit for bit. The soft clip above kLimit is the last guard and never goes
// past kCeiling. Both releases end exactly at unity gain, in a bounded time.
// State carries across buffers; one thread calls process() at a time.
#include <cstdint>

namespace engine {

class MixDynamics {
 public:
  static constexpr float kCeilingDb = -1.0f;
  static constexpr float kLimitDb = -1.5f;
  static const float kCeiling;  // linear, 10^(kCeilingDb / 20)
  static const float kLimit;
  static constexpr float kDuckThresholdDb = -24.0f;  // effects RMS where ducking begins
  static constexpr float kDuckRangeDb = 8.0f;        // ... and reaches full depth this far above
  static constexpr float kDuckDepthDb = 6.0f;
  static constexpr float kDuckReleaseDbPerSecond = 15.0f;
  static constexpr float kLimiterReleaseDbPerSecond = 40.0f;

  MixDynamics();

  // out[i] = limit(effects[i] + duck · music[i]) for frames × 2 interleaved samples. `out` may
  // be `effects`.
  void process(const float* effects, const float* music, float* out, int frames);

  // The gains applied to the last frame (1 = untouched), for tests and meters.
  float duckGain() const { return duck_; }
  float limiterGain() const { return gain_; }

  // The soft clip alone: unchanged up to kLimit, then bending towards kCeiling.
  static float softClip(float x);

 private:
  // Sidechain: the effects bus's mean square over ~30 ms (loud and long, not just a sharp
  // click) and the duck gain that follows its target.
  float envelope_ = 0.0f;
  float duck_ = 1.0f;
  float duckTarget_ = 1.0f;
  int untilTarget_ = 0;  // frames until the duck target is worked out again
  // Limiter.
  float gain_ = 1.0f;
  int32_t hold_ = 0;  // frames the gain stays down before it releases
  // Per-frame coefficients at the mixer rate.
  float envelopeRise_, duckAttack_, duckRelease_, limiterRelease_;  // releases: gain ratios
};

}  // namespace engine
