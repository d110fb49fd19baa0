#pragma once
// Amplitude envelopes for procedural sounds; times in seconds.
#include <cmath>

namespace engine {

// Exponential fall from 1 at t = 0; 1/e after `tau` seconds.
inline float expDecay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

// A linear rise over `attack` seconds followed by an exponential fall with time constant `tau`:
// the shape of a struck or plucked sound without a click at its start.
inline float strike(float t, float attack, float tau) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// strike() sample by sample at kMixRate, one multiply per sample instead of an exp.
class Strike {
 public:
  Strike(float attackSeconds, float tau);
  float next() {
    if (i_ < attackFrames_) return static_cast<float>(++i_) / static_cast<float>(attackFrames_);
    const float v = level_;
    level_ *= k_;
    return v;
  }

 private:
  int attackFrames_;
  int i_ = 0;
  float level_ = 1.0f;
  float k_;
};

// Attack, decay to a sustain level while the note is held, then a linear release.
struct Adsr {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.7f;  // level, 0..1
  float release = 0.2f;

  // The level `t` seconds after the note began, for a note held `held` seconds.
  float at(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    if (t >= held) {
      return t >= held + release ? 0.0f : sustainPart(held) * (1.0f - (t - held) / release);
    }
    return sustainPart(t);
  }
  // Seconds until the note is silent.
  float length(float held) const { return held + release; }

 private:
  float sustainPart(float t) const {
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
    return sustain;
  }
};

}  // namespace engine
