/*
 * The game-side half of a voice: settings, play state and position change here under the mixer's
 * mutex, the lock mix() holds while it runs. Enabling a source attaches it to the mixer and may
 * then start it; disabling or destroying it detaches it. play() only marks the voice as playing
 * and rewinds it, and the mixer advances the position from there.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/type_registry.h"

namespace engine {

// Content and scripts set the settings directly (scripts run headless, where no device
// thread mixes); game code goes through the setters.
struct AudioSourceFields {
  // A friend of AudioSource, so pointers to its private settings can be taken here.
  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("pitch", &AudioSource::pitch_);
    t.field("loop", &AudioSource::loop_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.field("bus", &AudioSource::bus_);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
  }
};

template <>
std::span<const char* const> enumNames<AudioBus>() {
  static constexpr const char* kNames[] = {"Effects", "Music"};
  return kNames;
}

REDOUBT_COMPONENT(AudioSource) { AudioSourceFields::reflect(t); }

AudioSource::AudioSource() : mixer_(&AudioMixer::main()) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      mixer_(other.mixer_),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      bus_(other.bus_) {}

AudioSource::~AudioSource() {
  // The lock keeps the mixer from being halfway through this voice while it is destroyed.
  std::lock_guard lock(mixer_->mutex_);
  mixer_->detach(*this);
}

void AudioSource::onEnable() {
  {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->attach(*this);
  }
  // Comes after attach(), because play() needs mixerIndex_ >= 0, and outside the lock's scope,
  // because play() locks the same non-recursive mutex.
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  std::lock_guard lock(mixer_->mutex_);
  playing_ = false;
  position_ = 0.0;
  mixer_->detach(*this);
}

void AudioSource::setClip(AudioClipRef clip) {
  std::lock_guard lock(mixer_->mutex_);
  if (clip == clip_) return;
  clip_ = clip;
  playing_ = false;
  position_ = 0.0;
}

void AudioSource::setVolume(float volume) {
  std::lock_guard lock(mixer_->mutex_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
  std::lock_guard lock(mixer_->mutex_);
  pitch_ = std::max(0.0f, pitch);
}

void AudioSource::setBus(AudioBus bus) {
  std::lock_guard lock(mixer_->mutex_);
  bus_ = bus;
}

void AudioSource::setLoop(bool loop) {
  std::lock_guard lock(mixer_->mutex_);
  loop_ = loop;
}

void AudioSource::play() {
  // A deferred clip plays once it is made (see AudioMixer::setMakesClips).
  const AudioClip* clip = clip_.get();
  std::lock_guard lock(mixer_->mutex_);
  position_ = 0.0;
  // A clip not yet made is accepted without asking its length; a ready one must have frames. When
  // refused, the source is still rewound and silenced.
  playing_ = clip && (!clip->ready() || clip->frames() > 0) && mixerIndex_ >= 0;
}

void AudioSource::stop() {
  std::lock_guard lock(mixer_->mutex_);
  playing_ = false;
  position_ = 0.0;
}

bool AudioSource::isPlaying() const {
  std::lock_guard lock(mixer_->mutex_);
  return playing_;
}

float AudioSource::time() const {
  std::lock_guard lock(mixer_->mutex_);
  return static_cast<float>(position_ / kMixRate);
}

void AudioSource::setTime(float seconds) {
  std::lock_guard lock(mixer_->mutex_);
  // The last valid frame: 99 for a clip of 100. No clip or an empty one gives 0, so the clamp's
  // upper bound never falls below its lower one.
  const double last = clip_ ? std::max(0, clip_->frames() - 1) : 0;
  position_ = std::clamp(static_cast<double>(seconds) * kMixRate, 0.0, last);
}

}  // namespace engine
