#pragma once
// The software mixer: sums every playing AudioSource into an interleaved stereo float buffer
// at kMixRate. mix() is called by the audio device's callback, or directly where there is no
// device (tests, benchmarks). It allocates nothing and holds one lock while it runs; the
// sources' methods take the same lock, so a change is either fully before or after a buffer.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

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
  // scaled by its volume, clamped to [-1, 1]; advances the sources by `frames` output frames.
  void mix(float* out, int frames);

  // Sources currently mixed (enabled on active objects).
  int sourceCount() const;
  // Output frames produced since the mixer was made (any thread).
  uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

 private:
  friend class AudioSource;

  void attach(AudioSource& source);
  void detach(AudioSource& source);
  static void mixSource(AudioSource& source, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<AudioSource*> sources_;
  std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace engine
