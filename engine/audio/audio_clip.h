#pragma once
// A sound in memory: PCM samples at the mixer rate, mono or interleaved stereo, held as floats
// or (compact clips, half the memory: the music loops are megabytes) as 16-bit steps of the
// clip's own peak, which keeps every sample within 1/65534 of the peak (about -96 dB).
// Clips are made by code (see synth_buffer.h) and never change once made, so the mixer's
// thread reads their samples without a lock. A clip must outlive every source that plays it;
// clips of the AudioClipLibrary live for the whole program.
//
// A deferred clip is made later by a function: on a worker (AudioClipLibrary) or on the first
// call that needs its samples or length, whichever comes first. Until then ready() is false; the
// mixer only asks ready() and holds a source on a clip that is not, so it never waits.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sample_block.h"

namespace engine {

// Every clip and the output run at this rate (frames per second).
inline constexpr int kMixRate = 44100;

class AudioClip {
 public:
  // `samples` holds frames × channels values, interleaved; channels is 1 or 2 (anything else
  // is read as mono). A trailing partial frame is dropped.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // The same, stored compact: the floats become steps where they lie (see SampleBlock).
  static AudioClip compact(std::string name, int channels, SampleBlock samples);
  // Made by `make` when first needed; the clip keeps `name` whatever `make` calls its own.
  AudioClip(std::string name, std::function<AudioClip()> make);
  AudioClip(AudioClip&& other) noexcept;
  AudioClip& operator=(AudioClip&& other) noexcept;
  ~AudioClip();

  const std::string& name() const { return name_; }
  // Whether the samples are made; any thread.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Makes a deferred clip now on this thread, or waits while another thread makes it.
  void build() const;

  // These make a deferred clip first (never call them from the mixer before ready()).
  int channels() const { return built().channels_; }
  int frames() const { return built().frames_; }
  // Seconds at the mixer rate.
  float length() const { return static_cast<float>(frames()) / kMixRate; }
  bool isCompact() const { return built().compact_.holdsSteps(); }
  // Float clips only (null for a compact one): the samples, interleaved.
  const float* samples() const { return isCompact() ? nullptr : samples_.data(); }
  // Compact clips only: the 16-bit steps and the size of a step.
  const int16_t* compactSamples() const { return built().compact_.steps(); }
  float compactStep() const { return built().step_; }
  // Sample `index` (frame × channels + channel) of either kind.
  float sample(size_t index) const {
    const AudioClip& c = built();
    return c.compact_.holdsSteps() ? static_cast<float>(c.compact_.steps()[index]) * c.step_ : c.samples_[index];
  }

 private:
  struct Deferred;
  const AudioClip& built() const {
    if (!ready()) build();
    return *this;
  }

  std::string name_;
  mutable int channels_ = 1;
  mutable int frames_ = 0;
  mutable std::vector<float> samples_;
  mutable SampleBlock compact_;
  mutable float step_ = 0.0f;
  mutable std::atomic<bool> ready_{true};
  std::unique_ptr<Deferred> deferred_;
};

}  // namespace engine
