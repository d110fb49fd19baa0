/*
 * Connects a mixer to an SDL audio device, whose callback has the mixer fill each buffer. open()
 * tries the default driver first and then the dummy one, and the two init flags record which SDL
 * call close() must use to undo it.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

AudioDevice::~AudioDevice() { close(); }

void SDLCALL AudioDevice::callback(void* user, Uint8* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(user);
  // A buffer of 8192 bytes holds 1024 stereo frames, at two floats of 4 bytes each.
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

bool AudioDevice::openDevice(int bufferFrames) {
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays simple.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  bufferFrames_ = have.samples;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  return true;
}

bool AudioDevice::open(int bufferFrames) {
  if (isOpen()) return true;
  subsystemInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystemInit_ && openDevice(bufferFrames)) {
    // SDL opens a device paused, so the callback first runs after this call.
    SDL_PauseAudioDevice(device_, 0);
    logInfo("audio: ", driver_, " device, ", bufferFrames_, " frames per buffer");
    return true;
  }
  logWarning("audio: no device (", SDL_GetError(), "); using the dummy driver");
  SDL_AudioQuit();
  const bool dummyUp = SDL_AudioInit("dummy") == 0;
  // If the subsystem did start, its SDL_QuitSubSystem also shuts down the dummy driver, so at most
  // one of the two flags is ever set.
  driverInit_ = dummyUp && !subsystemInit_;
  if (!dummyUp || !openDevice(bufferFrames)) {
    logError("audio: the dummy driver failed too (", SDL_GetError(), ")");
    close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  // The device goes first, so no callback can still be using the mixer when the rest is torn down.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
  }
  if (subsystemInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  else if (driverInit_) SDL_AudioQuit();
  subsystemInit_ = false;
  driverInit_ = false;
  driver_.clear();
  bufferFrames_ = 0;
}

}  // namespace engine
