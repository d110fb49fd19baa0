#pragma once
// Oscillators for procedural sounds. Frequencies in Hz at kMixRate, amplitude 1. Inline: the
// music renders millions of samples through them at start-up.
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

inline constexpr float kTwoPi = 6.28318530718f;

enum class Waveform { Sine, Triangle, Saw, Square };

// The frequency of a MIDI note number (69 = A4 = 440 Hz; 60 = middle C).
float noteHz(float midiNote);

// sin(2π·phase) for a phase in [0, 1), within 4e-6: a series on the folded quarter wave.
inline float sineOfPhase(float phase) {
  float x = phase < 0.5f ? phase : phase - 1.0f;  // [-0.5, 0.5)
  if (x > 0.25f) x = 0.5f - x;
  else if (x < -0.25f) x = -0.5f - x;
  const float y = kTwoPi * x;
  const float y2 = y * y;
  return y * (1.0f - y2 / 6.0f * (1.0f - y2 / 20.0f * (1.0f - y2 / 42.0f * (1.0f - y2 / 72.0f))));
}

// A running oscillator; its frequency may change every sample (sweeps, vibrato). Saw and
// square are band-limited at their edges (polyBLEP), so high notes do not alias harshly.
class Oscillator {
 public:
  explicit Oscillator(Waveform waveform = Waveform::Sine, float startPhase = 0.0f)
      : waveform_(waveform), phase_(startPhase) {}

  // The next sample at `hz`; `pulseWidth` (0..1) shapes the square wave.
  float next(float hz, float pulseWidth = 0.5f) {
    const float dt = std::fabs(hz) * (1.0f / kMixRate);
    const float t = phase_;
    float v;
    switch (waveform_) {
      case Waveform::Sine: v = sineOfPhase(t); break;
      case Waveform::Triangle: v = 1.0f - 4.0f * std::fabs(t - 0.5f); break;
      case Waveform::Saw: v = 2.0f * t - 1.0f - polyBlep(t, dt); break;
      default: {
        float t2 = t + (1.0f - pulseWidth);
        if (t2 >= 1.0f) t2 -= 1.0f;
        v = (t < pulseWidth ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(t2, dt);
        break;
      }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    return v;
  }
  float phase() const { return phase_; }

 private:
  // Smooths a unit step at phase t (0..1) for a phase increment dt.
  static float polyBlep(float t, float dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }

  Waveform waveform_;
  float phase_;  // 0..1
};

}  // namespace engine
