/*
 * Turns cutoffs into the coefficients the per-sample code uses, leaving the running state alone so
 * that sweeps continue smoothly.
 */
#include "engine/audio/synth_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_oscillator.h"

namespace engine {

void OnePole::setCutoff(float hz) {
  // Stays below half the sample rate, the highest frequency samples can carry.
  hz = std::clamp(hz, 1.0f, 0.45f * kMixRate);
  a_ = 1.0f - std::exp(-kTwoPi * hz / kMixRate);
}

void Biquad::set(float hz, float q) {
  hz = std::clamp(hz, 10.0f, 0.45f * kMixRate);
  // Keeps the division for alpha away from zero.
  q = std::max(q, 0.05f);
  const float w = kTwoPi * hz / kMixRate;
  const float cw = std::cos(w);
  const float alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
  switch (kind_) {
    case Kind::LowPass:
      b0 = b2 = (1.0f - cw) * 0.5f;
      b1 = 1.0f - cw;
      break;
    case Kind::HighPass:
      b0 = b2 = (1.0f + cw) * 0.5f;
      b1 = -(1.0f + cw);
      break;
    case Kind::BandPass:  // peak gain 1 at the centre
      b0 = alpha;
      b1 = 0.0f;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares process() a division per sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cw / a0;
  a2_ = (1.0f - alpha) / a0;
}

}  // namespace engine
