/*
 * Works frame by frame: the effects' loudness sets the music's gain, the two buses are summed, and
 * the sum passes the limiter and then the soft clip. Both inputs of a frame are read before its
 * output is written, which is what lets `out` be `effects`.
 */
#include "engine/audio/mix_dynamics.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// The one-pole coefficient that covers ~63 % of the way in `seconds`.
float perFrame(float seconds) { return 1.0f - std::exp(-1.0f / (seconds * kMixRate)); }

constexpr int kTargetEvery = 32;                 // frames between duck targets (a log each)
constexpr int32_t kHoldFrames = kMixRate / 100;  // 10 ms: longer than a low note's period

}  // namespace

const float MixDynamics::kCeiling = dbToGain(kCeilingDb);
const float MixDynamics::kLimit = dbToGain(kLimitDb);

// A release ratio applied once per frame adds equal dB each time: at 15 dB per second, music
// ducked by 6 dB is back in 0.4 s.
MixDynamics::MixDynamics()
    : envelopeRise_(perFrame(0.03f)),
      duckAttack_(perFrame(0.02f)),
      duckRelease_(dbToGain(kDuckReleaseDbPerSecond / kMixRate)),
      limiterRelease_(dbToGain(kLimiterReleaseDbPerSecond / kMixRate)) {}

float MixDynamics::softClip(float x) {
  const float a = std::fabs(x);
  if (a <= kLimit) return x;
  // The curve leaves kLimit with slope 1, so the join has no kink; tanh stays within 1, so y stays
  // within kCeiling.
  const float room = kCeiling - kLimit;
  const float y = kLimit + room * std::tanh((a - kLimit) / room);
  return x < 0.0f ? -y : y;
}

void MixDynamics::process(const float* effects, const float* music, float* out, int frames) {
  const float depth = dbToGain(-kDuckDepthDb);
  for (int i = 0; i < frames; ++i) {
    const float el = effects[2 * i], er = effects[2 * i + 1];
    envelope_ += (0.5f * (el * el + er * er) - envelope_) * envelopeRise_;
    if (envelope_ < 1e-12f) envelope_ = 0.0f;  // silence would decay into slow denormals
    if (--untilTarget_ <= 0) {
      untilTarget_ = kTargetEvery;
      // The envelope is a power, hence 10 · log10. At 0.01 (-20 dB) it is 4 dB over, amount is 0.5
      // and the target about 0.75.
      const float over = envelope_ > 0.0f ? 10.0f * std::log10(envelope_) - kDuckThresholdDb : -1.0f;
      const float amount = std::clamp(over / kDuckRangeDb, 0.0f, 1.0f);
      duckTarget_ = 1.0f + (depth - 1.0f) * amount;
    }
    if (duckTarget_ < duck_) duck_ += (duckTarget_ - duck_) * duckAttack_;
    else if (duck_ < duckTarget_) duck_ = std::min(duckTarget_, duck_ * duckRelease_);

    float l = el + music[2 * i] * duck_;
    float r = er + music[2 * i + 1] * duck_;
    if (hold_ > 0) --hold_;
    else if (gain_ < 1.0f) gain_ = std::min(1.0f, gain_ * limiterRelease_);
    // One gain from the louder channel serves both, so the stereo balance holds.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * gain_ > kLimit) {
      // Always lower than the old gain: a peak of 2 gives about 0.42.
      gain_ = kLimit / peak;
      hold_ = kHoldFrames;
    }
    if (gain_ < 1.0f) {
      l *= gain_;
      r *= gain_;
    }
    out[2 * i] = softClip(l);
    out[2 * i + 1] = softClip(r);
  }
}

}  // namespace engine
