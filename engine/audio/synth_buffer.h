#pragma once
// A buffer that procedural sounds are rendered into before they become a clip: mono or
// interleaved stereo at kMixRate. Writes past the end are dropped; in a loop buffer they wrap
// to the start instead, so notes that ring over the loop point continue seamlessly when the
// clip repeats.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sample_block.h"

namespace engine {

// Whole frames in `seconds` at kMixRate.
int framesIn(float seconds);

// Channel gains: equal power, with the centre at the mono level in each channel. Worked out
// once per note, not per sample.
struct Pan {
  float left = 1.0f;
  float right = 1.0f;
};

class SynthBuffer {
 public:
  SynthBuffer(float seconds, int channels = 1, bool loop = false);

  int frames() const { return frames_; }
  int channels() const { return channels_; }
  bool isLoop() const { return loop_; }
  float seconds() const { return static_cast<float>(frames_) / kMixRate; }

  // Channel gains of a position from -1 (left) to 1 (right); see Pan.
  static Pan pan(float position);

  // Adds `v` to one channel of a frame (all channels of a mono buffer's single one).
  void add(int frame, int channel, float v);
  // Adds a mono value to every channel, placed by `pan` in a stereo buffer.
  void addPanned(int frame, float v, Pan pan = {}) {
    const int f = wrap(frame);
    if (f < 0) return;
    if (channels_ == 1) {
      samples_[static_cast<size_t>(f)] += v;
      return;
    }
    samples_[2 * static_cast<size_t>(f)] += v * pan.left;
    samples_[2 * static_cast<size_t>(f) + 1] += v * pan.right;
  }
  // Frames of a sound starting at `frame` that land in the buffer, at most `count`: the rest
  // would be dropped (or, in a loop buffer, overlap the sound's own start).
  int span(int frame, int count) const;
  float at(int frame, int channel = 0) const;

  // Echoes: each sample also returns `delaySeconds` later at `feedback` times its level
  // (repeating). In a loop buffer the echoes wrap around.
  void echo(float delaySeconds, float feedback);
  // Scales so the loudest sample reaches `peak` (a silent buffer stays silent).
  void normalize(float peak = 0.9f);
  // Soft clipping: scales to a peak of 1, then bends the curve by tanh(drive·x), so quieter
  // parts come up against the peaks (punchier shots and blasts). Drive about 1–5.
  void saturate(float drive);
  // Fades the last `seconds` to silence, so a one-shot ends without a click.
  void fadeOut(float seconds);
  float peak() const;
  // Makes the first `loopSeconds` a seamless loop: what was rendered after that point (render
  // a little longer than the loop) is crossfaded into the start, then cut off. Suits sounds
  // that run on continuously (engines, wind) rather than note-based loops.
  void closeLoop(float loopSeconds);

  // The finished sound as a compact clip (16-bit steps of its peak; see AudioClip).
  AudioClip toClip(std::string name) &&;

 private:
  // The buffer frame a write lands on, or -1 when it is dropped.
  int wrap(int frame) const {
    if (frame >= 0 && frame < frames_) return frame;
    return loop_ ? wrapSlow(frame) : -1;
  }
  int wrapSlow(int frame) const;

  int frames_;
  int channels_;
  bool loop_;
  SampleBlock samples_;
};

}  // namespace engine
