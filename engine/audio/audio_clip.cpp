/*
 * Holds a clip's samples and, for a deferred clip, the one-time step that makes them. Every
 * accessor that needs samples passes through build(), which runs the stored function under a mutex
 * and moves the result into this clip's mutable fields. The ready_ flag publishes those fields to
 * other threads.
 */
#include "engine/audio/audio_clip.h"

#include <mutex>

namespace engine {

struct AudioClip::Deferred {
  std::mutex mutex;
  std::function<AudioClip()> make;
};

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
  frames_ = static_cast<int>(samples_.size() / channels_);
  samples_.resize(static_cast<size_t>(frames_) * channels_);
}

// Truncation comes before toSteps(), so a dropped partial frame never takes part in the
// conversion.
AudioClip AudioClip::compact(std::string name, int channels, SampleBlock samples) {
  AudioClip clip(std::move(name), channels, {});
  clip.frames_ = static_cast<int>(samples.size() / clip.channels_);
  samples.truncate(static_cast<size_t>(clip.frames_) * clip.channels_);
  clip.step_ = samples.toSteps();
  clip.compact_ = std::move(samples);
  return clip;
}

AudioClip::AudioClip(std::string name, std::function<AudioClip()> make)
    : name_(std::move(name)), ready_(false), deferred_(std::make_unique<Deferred>()) {
  deferred_->make = std::move(make);
}

AudioClip::AudioClip(AudioClip&& other) noexcept { *this = std::move(other); }

// Only clips no other thread can see yet are moved (a library's clips stay where they are made).
AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
  name_ = std::move(other.name_);
  channels_ = other.channels_;
  frames_ = other.frames_;
  samples_ = std::move(other.samples_);
  compact_ = std::move(other.compact_);
  step_ = other.step_;
  ready_.store(other.ready_.load(std::memory_order_acquire), std::memory_order_release);
  deferred_ = std::move(other.deferred_);
  // The moved-from clip gives up its samples, so it must not report its old length.
  other.frames_ = 0;
  return *this;
}

AudioClip::~AudioClip() = default;

void AudioClip::build() const {
  if (ready()) return;
  std::lock_guard lock(deferred_->mutex);
  // Another thread may have made the clip while this one waited for the mutex.
  if (ready()) return;
  AudioClip made = deferred_->make();
  deferred_->make = nullptr;
  // Going through channels() first builds a result that is itself deferred, before its samples are
  // moved out.
  channels_ = made.channels();
  frames_ = made.frames();
  samples_ = std::move(made.samples_);
  compact_ = std::move(made.compact_);
  step_ = made.step_;
  // This store must stay last: a thread that sees true through ready() then also sees every field
  // written above.
  ready_.store(true, std::memory_order_release);
}

}  // namespace engine
