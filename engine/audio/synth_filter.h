#pragma once
// Filters for procedural sounds, one sample at a time. Cutoffs in Hz at kMixRate.
namespace engine {

// A gentle 6 dB/octave low-pass; highPass() gives the matching high-pass of the same input.
class OnePole {
 public:
  explicit OnePole(float cutoffHz = 1000.0f) { setCutoff(cutoffHz); }
  void setCutoff(float hz);
  float lowPass(float x) {
    state_ += a_ * (x - state_);
    return state_;
  }
  float highPass(float x) { return x - lowPass(x); }

 private:
  float a_ = 1.0f;
  float state_ = 0.0f;
};

// A 12 dB/octave resonant filter (the usual biquad forms). The cutoff may be moved while it
// runs (sweeps); the state is kept.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad(Kind kind, float hz, float q = 0.7071f) : kind_(kind) { set(hz, q); }
  void set(float hz, float q = 0.7071f);
  float process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  Kind kind_;
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace engine
