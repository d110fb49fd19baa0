// The headless platform: no window, no sound device, no drawing. Frames take a fixed time, so
// a run with a given seed and script repeats exactly. Screenshots are not possible here. The
// null renderer plans each frame without GL, so the run still reports the draw calls a window
// would make (and a change that breaks batching shows in headless runs too). With --audio-out
// the main mixer renders each frame's share of sound into a WAV file, as a device would play it.
#include <signal.h>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

volatile sig_atomic_t stopSignalled = 0;

extern "C" void onStopSignal(int) { stopSignalled = 1; }

class HeadlessPlatform final : public Platform {
 public:
  ~HeadlessPlatform() override {
    if (wav_.isOpen() && !wav_.close()) logError("audio capture: ", wav_.error());
  }
  bool open(const AppOptions& options) override {
    frameTime_ = options.frameTime;
    // Ctrl-C or a TERM ends the run as its last frame would, so the save's queued writes are
    // committed on the way out; a second one ends it at once.
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
    if (!options.audioOut.empty()) {
      if (!wav_.open(options.audioOut, AudioMixer::kChannels)) {
        logError("audio capture: ", wav_.error());
        return false;
      }
      // A frame's share of samples, rounded up; made once, the capture allocates no more.
      buffer_.resize(static_cast<size_t>(frameTime_ * kMixRate + 2) * AudioMixer::kChannels);
      logInfo("audio capture: ", options.audioOut);
    }
    return true;
  }
  bool pollEvents() override { return stopSignalled == 0; }
  float frameSeconds() override { return frameTime_; }
  void present(World& world) override {
    renderer_->render(world);
    if (wav_.isOpen()) capture();
  }
  RenderStats renderStats() const override { return renderer_->stats(); }
  bool isHeadless() const override { return true; }

 private:
  // The frames this game frame adds, carrying the fraction, so the file keeps time exactly.
  void capture() {
    owed_ += static_cast<double>(frameTime_) * kMixRate;
    const int frames = static_cast<int>(owed_);
    owed_ -= frames;
    AudioMixer::main().mix(buffer_.data(), frames);
    wav_.write(buffer_.data(), frames);
  }

  float frameTime_ = 1.0f / 60.0f;
  std::unique_ptr<Renderer> renderer_ = makeNullRenderer();
  WavWriter wav_;
  std::vector<float> buffer_;
  double owed_ = 0.0;
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
