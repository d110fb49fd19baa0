// The headless platform: no window, no sound device, no drawing. Frames take a fixed time, so
// a run with a given seed and script repeats exactly. Screenshots are not possible here.
#include "engine/app/application.h"

namespace engine {
namespace {

class HeadlessPlatform final : public Platform {
 public:
  bool open(const AppOptions& options) override {
    frameTime_ = options.frameTime;
    return true;
  }
  bool pollEvents() override { return true; }
  float frameSeconds() override { return frameTime_; }
  void present(World&) override {}
  bool isHeadless() const override { return true; }

 private:
  float frameTime_ = 1.0f / 60.0f;
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
