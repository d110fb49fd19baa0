#include "engine/audio/audio_clip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
  frames_ = static_cast<int>(samples_.size() / channels_);
  samples_.resize(static_cast<size_t>(frames_) * channels_);
}

}  // namespace engine
