#pragma once
// The software mixer: sums every playing AudioSource into an interleaved stereo float buffer
// at kMixRate, on two buses (effects and music, by each source's bus), then runs the output
// stage (MixDynamics: music ducked under loud effects, peak limiter, soft clip). mix() is called
// by the audio device's callback, or directly where there is no device (tests, benchmarks, a
// headless capture), from one thread at a time. It allocates nothing and holds one lock while
// it runs; the sources' methods take the same lock, so a change is either fully before or after
// a buffer.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/mix_dynamics.h"

namespace engine {

class AudioSource;

class AudioMixer {
 public:
  static constexpr int kChannels = 2;

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer every AudioSource plays through.
  static AudioMixer& main();

  // Writes frames × 2 samples (left, right, left, ...): the sum of every playing source, each
  // scaled by its volume, through the output stage, so no sample goes beyond
  // MixDynamics::kCeiling (-1 dBFS); advances the sources by `frames` output frames.
  void mix(float* out, int frames);

  // Sources currently mixed (enabled on active objects).
  int sourceCount() const;
  // Output frames produced since the mixer was made (any thread).
  uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
  // The output stage's gains after the last buffer (1 = untouched; any thread).
  float musicDuckGain() const { return duckGain_.load(std::memory_order_relaxed); }
  float limiterGain() const { return limiterGain_.load(std::memory_order_relaxed); }

  // Whether mix() makes a deferred clip a playing source meets: on (the default) for a mixer
  // pulled on the main thread, as a headless capture is, where a late start would change what
  // is heard. Off for a device's thread, which must never wait: the source then holds at its
  // start until the clip is ready. Set before mixing starts.
  void setMakesClips(bool on) { makesClips_ = on; }

 private:
  friend class AudioSource;

  void attach(AudioSource& source);
  void detach(AudioSource& source);
  void mixSource(AudioSource& source, float* out, int frames);
  template <class Read>
  void mixFrames(AudioSource& source, float* out, int frames, int clipFrames, bool stereo, Read read);

  // Frames per pass through the buses: any buffer size is mixed in pieces of at most this.
  static constexpr int kChunkFrames = 256;

  mutable std::mutex mutex_;
  bool makesClips_ = true;
  std::vector<AudioSource*> sources_;
  std::atomic<uint64_t> framesMixed_{0};
  MixDynamics dynamics_;
  std::array<float, kChunkFrames * kChannels> music_{};
  std::atomic<float> duckGain_{1.0f};
  std::atomic<float> limiterGain_{1.0f};
};

}  // namespace engine
