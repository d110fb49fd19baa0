#pragma once
// A sound in memory: PCM float samples at the mixer rate, mono or interleaved stereo.
// Clips are made by code (see synth_buffer.h) and never change once made, so the mixer's
// thread reads their samples without a lock. A clip must outlive every source that plays it;
// clips of the AudioClipLibrary live for the whole program.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every clip and the output run at this rate (frames per second).
inline constexpr int kMixRate = 44100;

class AudioClip {
 public:
  // `samples` holds frames × channels values, interleaved; channels is 1 or 2 (anything else
  // is read as mono). A trailing partial frame is dropped.
  AudioClip(std::string name, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frames() const { return frames_; }
  // Seconds at the mixer rate.
  float length() const { return static_cast<float>(frames_) / kMixRate; }
  const float* samples() const { return samples_.data(); }
  // Hands the samples over (to rebuild the clip under another name, say).
  std::vector<float> releaseSamples() && { frames_ = 0; return std::move(samples_); }

 private:
  std::string name_;
  int channels_ = 1;
  int frames_ = 0;
  std::vector<float> samples_;
};

}  // namespace engine
