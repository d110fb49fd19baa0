#pragma once
// A one-voice player of clips, mixed by the AudioMixer while its object is active and it is
// enabled. play() starts the clip from its beginning and cuts whatever the source was playing;
// sounds on different sources overlap. Setters take effect on the next mixed buffer, also for
// what is playing already (a volume change is heard at once).
//
// Content fields: clip (a clip name, see AudioClipRef), volume (0..1), pitch (playback rate,
// 1 = as recorded), loop, playOnAwake (play whenever the source becomes enabled), bus
// ("Effects", the default, or "Music": ducked under loud effects).
//
// Thread safety: the main thread calls the methods; the mixer may run on the audio device's
// thread. Both sides hold the mixer's lock while they touch a source's voice.
#include <cstdint>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
 public:
  AudioSource();
  // Copies carry the settings only: a copy starts silent and joins the mixer when enabled.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  void onEnable() override;
  void onDisable() override;

  AudioClipRef clip() const { return clip_; }
  // A different clip stops what was playing (and rewinds); the same clip changes nothing.
  void setClip(AudioClipRef clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);    // at least 0
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool value) { playOnAwake_ = value; }
  AudioBus bus() const { return bus_; }
  void setBus(AudioBus bus);

  // Plays the clip from its start. Does nothing without a clip or while the source is not
  // active and enabled.
  void play();
  // Stops and rewinds.
  void stop();
  // True from play() until stop(), a clip change, or the end of a clip that does not loop.
  bool isPlaying() const;
  // The play position in seconds of the clip (0 when stopped).
  float time() const;
  // Moves the play position; clamped to the clip.
  void setTime(float seconds);

 private:
  friend class AudioMixer;
  friend struct AudioSourceFields;

  AudioMixer* mixer_;
  // Settings, written by the main thread only (under the lock) and read by the mixer.
  AudioClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  AudioBus bus_ = AudioBus::Effects;
  // Voice state, advanced by the mixer.
  bool playing_ = false;
  double position_ = 0.0;  // frames into the clip
  int32_t mixerIndex_ = -1;  // place in the mixer's list, -1 while not mixed
};

}  // namespace engine
