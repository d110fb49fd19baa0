#pragma once
// The sound output: an SDL audio device (kMixRate, stereo, float) whose callback pulls
// buffers from a mixer on SDL's audio thread. Where the default driver cannot open a device
// (no sound card) it falls back to SDL's dummy driver, which consumes samples in real time
// and plays nothing. Headless runs open no device; the mixer works without one.
#include <SDL.h>

#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  explicit AudioDevice(AudioMixer& mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device and starts the callback; `bufferFrames` is the callback's buffer size
  // (1024 frames ≈ 23 ms). True when a device (possibly the dummy one) is running.
  bool open(int bufferFrames = 1024);
  // Stops the callback and releases the device and SDL's audio subsystem.
  void close();
  bool isOpen() const { return device_ != 0; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...), "" while closed.
  const std::string& driver() const { return driver_; }
  // Frames per callback buffer that SDL granted.
  int bufferFrames() const { return bufferFrames_; }

 private:
  static void SDLCALL callback(void* user, Uint8* stream, int bytes);
  bool openDevice(int bufferFrames);

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
  std::string driver_;
  int bufferFrames_ = 0;
  bool subsystemInit_ = false;  // SDL_InitSubSystem succeeded: quit it on close
  bool driverInit_ = false;     // the dummy driver was started by hand: SDL_AudioQuit on close
};

}  // namespace engine
