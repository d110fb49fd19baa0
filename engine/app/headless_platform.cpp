// The headless platform: no window, no sound device, no drawing. Frames take a fixed time, so
// a run with a given seed and script repeats exactly. Screenshots are not possible here. The
// null renderer plans each frame without GL, so the run still reports the draw calls a window
// would make (and a change that breaks batching shows in headless runs too).
#include "engine/app/application.h"
#include "engine/render/renderer.h"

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
  void present(World& world) override { renderer_->render(world); }
  RenderStats renderStats() const override { return renderer_->stats(); }
  bool isHeadless() const override { return true; }

 private:
  float frameTime_ = 1.0f / 60.0f;
  std::unique_ptr<Renderer> renderer_ = makeNullRenderer();
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
