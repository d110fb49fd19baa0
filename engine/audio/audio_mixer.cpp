/*
 * Sums the attached sources into stereo output. mix() works in chunks under the lock: mixSource()
 * adds each source to the effects or music bus, and dynamics_ then joins the two buses in the
 * output buffer. mixFrames() is a template over the sample reader, so float and compact clips
 * share one resampling loop. Attaching and detaching edit the list that mix() walks, which is why
 * they need the same lock.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"

namespace engine {

// Room for 64 sources up front, so attaching that many never reallocates the list while the lock
// is held.
AudioMixer::AudioMixer() { sources_.reserve(64); }

AudioMixer& AudioMixer::main() {
  static AudioMixer mixer;
  return mixer;
}

int AudioMixer::sourceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(sources_.size());
}

// Called with the lock held.
void AudioMixer::attach(AudioSource& source) {
  if (source.mixerIndex_ >= 0) return;
  source.mixerIndex_ = static_cast<int32_t>(sources_.size());
  sources_.push_back(&source);
}

// Called with the lock held.
void AudioMixer::detach(AudioSource& source) {
  int32_t i = source.mixerIndex_;
  if (i < 0) return;
  // The last source fills the gap, so removal takes constant time but changes the order: detaching
  // slot 0 of three moves slot 2 there. When the source is itself the last one, its index is
  // rewritten here, so the -1 below must come afterwards.
  AudioSource* last = sources_.back();
  sources_[i] = last;
  last->mixerIndex_ = i;
  sources_.pop_back();
  source.mixerIndex_ = -1;
}

void AudioMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  {
    std::lock_guard lock(mutex_);
    // The effects bus is summed in `out` itself, the music bus beside it.
    for (int done = 0; done < frames; done += kChunkFrames) {
      const int n = std::min(kChunkFrames, frames - done);
      float* effects = out + done * kChannels;
      std::fill(effects, effects + n * kChannels, 0.0f);
      std::fill(music_.begin(), music_.begin() + n * kChannels, 0.0f);
      for (AudioSource* s : sources_) mixSource(*s, s->bus_ == AudioBus::Music ? music_.data() : effects, n);
      dynamics_.process(effects, music_.data(), effects, n);
    }
  }
  duckGain_.store(dynamics_.duckGain(), std::memory_order_relaxed);
  limiterGain_.store(dynamics_.limiterGain(), std::memory_order_relaxed);
  framesMixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

// Adds one source into `out`, reading the clip at `pitch` clip frames per output frame with
// linear interpolation. Mono clips feed both channels at full level.
void AudioMixer::mixSource(AudioSource& s, float* out, int frames) {
  if (!s.playing_) return;
  const AudioClip* clip = s.clip_.get();
  if (clip && !clip->ready()) {
    if (!makesClips_) return;  // held at its start until the library's worker has made the clip
    // The clip is made on the mixing thread with the lock held, so the source already sounds in
    // this chunk.
    clip->build();
  }
  const int n = clip ? clip->frames() : 0;
  // No clip, or an empty one, ends the source here; mixFrames() relies on n being above zero for
  // its fmod and its reads.
  if (n == 0) {
    s.playing_ = false;
    s.position_ = 0.0;
    return;
  }
  if (clip->isCompact()) {
    const int16_t* steps = clip->compactSamples();
    const float step = clip->compactStep();
    mixFrames(s, out, frames, n, clip->channels() == 2, [steps, step](int i) { return steps[i] * step; });
  } else {
    const float* data = clip->samples();
    mixFrames(s, out, frames, n, clip->channels() == 2, [data](int i) { return data[i]; });
  }
}

template <class Read>
void AudioMixer::mixFrames(AudioSource& s, float* out, int frames, int n, bool stereo, Read data) {
  const bool loop = s.loop_;
  const float volume = std::clamp(s.volume_, 0.0f, 1.0f);
  // A negative pitch counts as 0, which holds the position still: the source repeats one point of
  // the clip and does not end.
  const double step = std::max(0.0f, s.pitch_);
  double pos = s.position_;
  if (pos < 0.0) pos = 0.0;
  if (pos >= n) {
    if (!loop) {
      s.playing_ = false;
      s.position_ = 0.0;
      return;
    }
    pos = std::fmod(pos, static_cast<double>(n));
  }
  for (int i = 0; i < frames; ++i) {
    const int i0 = static_cast<int>(pos);
    // The fraction weights the next frame: at position 2.25 the output is three quarters of frame
    // 2 and one quarter of frame 3.
    const float f = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    if (i1 >= n) i1 = loop ? 0 : i0;  // a looping clip blends into its start
    float l, r;
    if (stereo) {
      const float l0 = data(2 * i0), l1 = data(2 * i1), r0 = data(2 * i0 + 1), r1 = data(2 * i1 + 1);
      l = l0 + (l1 - l0) * f;
      r = r0 + (r1 - r0) * f;
    } else {
      const float m0 = data(i0), m1 = data(i1);
      l = r = m0 + (m1 - m0) * f;
    }
    out[2 * i] += l * volume;
    out[2 * i + 1] += r * volume;
    pos += step;
    if (pos >= n) {
      if (!loop) {
        s.playing_ = false;
        s.position_ = 0.0;
        return;
      }
      // The overshoot is kept so the loop stays in time: with 4 frames and a pitch of 1.5,
      // position 3 steps to 4.5 and wraps to 0.5. fmod also covers a step longer than the whole
      // clip.
      pos = std::fmod(pos, static_cast<double>(n));
    }
  }
  // Saved once per chunk, so the next chunk carries on from the same fractional position.
  s.position_ = pos;
}

}  // namespace engine
