#include "engine/audio/synth_buffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int framesIn(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kMixRate))); }

SynthBuffer::SynthBuffer(float seconds, int channels, bool loop)
    : frames_(std::max(1, framesIn(seconds))),
      channels_(channels == 2 ? 2 : 1),
      loop_(loop),
      samples_(static_cast<size_t>(frames_) * channels_) {}

int SynthBuffer::wrapSlow(int frame) const {
  frame %= frames_;
  return frame < 0 ? frame + frames_ : frame;
}

void SynthBuffer::add(int frame, int channel, float v) {
  const int f = wrap(frame);
  if (f < 0) return;
  samples_[static_cast<size_t>(f) * channels_ + std::min(channel, channels_ - 1)] += v;
}

Pan SynthBuffer::pan(float position) {
  const float angle = (std::clamp(position, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  return {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};
}

int SynthBuffer::span(int frame, int count) const {
  if (loop_) return std::clamp(count, 0, frames_);
  return std::clamp(std::min(count, frames_ - frame), 0, frames_);
}

float SynthBuffer::at(int frame, int channel) const {
  const int f = wrap(frame);
  if (f < 0) return 0.0f;
  return samples_[static_cast<size_t>(f) * channels_ + std::min(channel, channels_ - 1)];
}

void SynthBuffer::echo(float delaySeconds, float feedback) {
  const int d = framesIn(delaySeconds);
  feedback = std::clamp(feedback, -0.95f, 0.95f);
  if (d <= 0 || d >= frames_ || feedback == 0.0f) return;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(d) * channels_;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(samples_.size());
  // y[i] = x[i] + feedback · y[i - delay]. In a loop buffer the delay reaches back over the
  // loop point; passes repeat until the echoes that wrapped around have died away.
  int passes = 1;
  if (loop_) {
    const double generations = std::log(1e-3) / std::log(std::fabs(feedback));
    passes = 1 + static_cast<int>(std::ceil(generations * d / frames_));
  }
  if (!loop_) {
    // In place: y[i - delay] is already final when y[i] is made.
    for (std::ptrdiff_t i = step; i < n; ++i) samples_[i] += feedback * samples_[i - step];
    return;
  }
  // The passes as one stream: pass p's sample i is y[p·n + i] = x[i] + feedback · y[p·n + i - delay],
  // where y before the stream's start is x. The input x is read from the buffer until the
  // last pass overwrites it, so only the last `delay` values of y are kept (a ring), not a copy
  // of the whole buffer.
  std::vector<float> ring(static_cast<size_t>(step));
  for (std::ptrdiff_t i = 0; i < step; ++i) ring[static_cast<size_t>(i)] = samples_[n - step + i];
  size_t at = 0;  // the ring slot holding y[k - delay], overwritten by y[k]
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass + 1 == passes;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const float y = samples_[i] + feedback * ring[at];
      ring[at] = y;
      if (++at == ring.size()) at = 0;
      if (last) samples_[i] = y;
    }
  }
}

void SynthBuffer::normalize(float peakLevel) {
  const float p = peak();
  if (p <= 0.0f) return;
  const float g = peakLevel / p;
  for (float& s : samples_) s *= g;
}

void SynthBuffer::saturate(float drive) {
  normalize(1.0f);
  if (drive <= 0.0f) return;
  const float g = 1.0f / std::tanh(drive);
  for (float& s : samples_) s = std::tanh(drive * s) * g;
}

void SynthBuffer::fadeOut(float seconds) {
  const int n = std::min(frames_, framesIn(seconds));
  for (int i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    const size_t f = static_cast<size_t>(frames_ - 1 - i);
    for (int c = 0; c < channels_; ++c) samples_[f * channels_ + c] *= g;
  }
}

float SynthBuffer::peak() const {
  float p = 0.0f;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

void SynthBuffer::closeLoop(float loopSeconds) {
  const int loopFrames = std::clamp(framesIn(loopSeconds), 1, frames_);
  const int fade = std::min(frames_ - loopFrames, loopFrames);
  for (int i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    for (int c = 0; c < channels_; ++c) {
      float& head = samples_[static_cast<size_t>(i) * channels_ + c];
      head = head * w + samples_[static_cast<size_t>(loopFrames + i) * channels_ + c] * (1.0f - w);
    }
  }
  frames_ = loopFrames;
  samples_.truncate(static_cast<size_t>(frames_) * channels_);
  loop_ = true;
}

AudioClip SynthBuffer::toClip(std::string name) && {
  return AudioClip::compact(std::move(name), channels_, std::move(samples_));
}

}  // namespace engine
